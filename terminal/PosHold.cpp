/*
 * Parks the till's open sale and brings it back later. Hold moves lines from jxc_lsxssp to
 * jxc_posxssp and writes a head marked "gd" in jxc_posxsd; Recall reverses this, and Delete drops
 * a hold for good. The sale keeps its number throughout, which is what joins head and lines. The
 * two form methods wrap this for the till: posGD collects the head from the window and starts a
 * fresh sale, and posJG switches the window to the number picked in the recall dialog.
 */
#include "terminal/PosHold.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "terminal/PosMainForm.h"
#include "terminal/Posxs_Jg.h"

namespace PosHold {

bool Hold(const Head& head) {
    // Number and cashier together select the open lines; lines under the same number but another
    // a_name stay where they are.
    const DBO::Params open{head.number, head.cashier};
    Comm::Transaction t;
    // Checked inside the transaction, so no head is ever written for a sale without lines.
    if (DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?"),
                        open)
            .toLongLong() == 0)
        return false;
    // Copying in id order keeps the lines in the sequence they were rung up.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, "
                       "a_name, pos_cbj, pos_zcb, pos_lsj, t_zp) "
                       "SELECT gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, ls_cbj, ls_zcb, "
                       "ls_lsj, t_zp FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ? ORDER BY id"),
        open);
    // The "gd" note is what marks the head as a hold: Recall, Delete and the start-up purge select
    // by it.
    DBO::InsertFieldValues(QStringLiteral("jxc_posxsd"), {{QStringLiteral("gl_djh"), head.number},
                                                          {QStringLiteral("hy_sn"), head.memberSn},
                                                          {QStringLiteral("pos_xsrq"), head.day},
                                                          {QStringLiteral("pos_yfje"), head.total},
                                                          {QStringLiteral("pos_sfje"), 0},
                                                          {QStringLiteral("pos_note"), QStringLiteral("gd")},
                                                          {QStringLiteral("a_name"), head.cashier},
                                                          {QStringLiteral("u_sn"), head.salesman},
                                                          {QStringLiteral("ck_sn"), head.warehouse}});
    // Comes after the copy, which reads these same rows.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?"), open);
    t.commit();
    return true;
}

Recalled Recall(const QString& number, const QString& cashier) {
    Comm::Transaction t;
    // Read again under the write lock: another till may have taken the hold since the list was read.
    const DBO::Rows held = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_sn FROM jxc_posxsd WHERE gl_djh = ? AND pos_note = 'gd' ORDER BY id LIMIT 1"),
        {number});
    // Leaves without a commit; `found` stays false to tell the caller the hold is gone.
    if (held.isEmpty()) return {};
    Recalled r;
    r.found = true;
    r.card = DBO::QueryValue(QStringLiteral("SELECT hy_bh FROM jxc_hyxx WHERE hy_sn = ? ORDER BY id LIMIT 1"),
                             {held.text(0, QStringLiteral("hy_sn"))});
    // The first bound value replaces the line's a_name with the recalling cashier. Tax fields
    // restart at 0 with the plain price as taxed price, and ls_dhdj is worked out from price and
    // rate: 10 at 0.8 gives 8. A NULL gift mark becomes an empty text.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxssp (gl_djh, ls_dj, ls_sl, ls_zje, g_sn, a_name, ls_dzl, ls_zhje, "
            "t_zp, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb, ls_dhdj) "
            "SELECT gl_djh, pos_dj, pos_sl, pos_zje, g_sn, ?, pos_dzl, pos_zje, COALESCE(t_zp, ''), "
            "pos_zje, 0, pos_dj, 0, pos_lsj, pos_sl, pos_cbj, pos_zcb, pos_dj * pos_dzl "
            "FROM jxc_posxssp WHERE gl_djh = ? ORDER BY id"),
        {cashier, number});
    // Selects by number alone, as the copy above does, so it removes exactly the lines that were
    // copied.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxssp WHERE gl_djh = ?"), {number});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxsd WHERE gl_djh = ? AND pos_note = 'gd'"), {number});
    t.commit();
    return r;
}

// A number that is no longer held matches no rows, and the call simply changes nothing.
void Delete(const QString& number) {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxssp WHERE gl_djh = ?"), {number});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxsd WHERE gl_djh = ? AND pos_note = 'gd'"), {number});
    t.commit();
}

}  // namespace PosHold

// ---- the till's hold and recall ----

void TF_PosMainForm::posGD() {
    PosHold::Head head;
    head.number = currentSaleNo;
    head.memberSn = currentMemberSn;
    // Taken from the total on display, not summed from the lines; text that is not a number would
    // be stored as 0.
    head.total = hjje->text().toDouble();
    head.cashier = Comm::adminName;
    head.salesman = Comm::CxComboKey(comUser, comUser->currentIndex());
    head.warehouse = warehouseKey();
    head.day = Comm::Clock::todayText();
    const bool held = PosHold::Hold(head);
    // Reloaded whether or not anything was held, and before the message, so the grid already
    // matches the table when the operator reads it.
    openGridViewData(currentSaleNo);
    if (!held) return;
    Prompt::Info(QStringLiteral("挂单成功！"));
    setInitValue();
}

void TF_PosMainForm::posJG() {
    // A recalled sale comes with its own number and the till works on one number at a time, so
    // open lines must be finished or held first.
    if (hasLines()) {
        Prompt::Info(QStringLiteral("系统处于销售状态，不能解挂！"));
        return;
    }
    TF_Posxs_Jg* jg = F_Posxs_Jg();
    // Cleared before showing, so a number left from an earlier visit is not taken for a new choice
    // when the operator just closes the window.
    jg->recalledNumber.clear();
    Modal::Show(*jg);
    const QString number = jg->recalledNumber;
    if (number.isEmpty()) return;
    jg->recalledNumber.clear();
    // The member field keeps what it shows unless the hold's member has a card; either way the lines
    // are priced again for the member applied.
    setInitValue(number);
    if (!jg->recalledCard.isEmpty()) {
        // The card goes into the field before setHyxx is called, and the totals are refreshed
        // last, once the member is applied.
        hy_bh->setText(jg->recalledCard);
        setHyxx();
    }
    updateBottomHjje();
}

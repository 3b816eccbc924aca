/*
 * Turns a member's ticked count-card lines into a finished sale that costs uses instead of money.
 * TypedCount checks what the operator enters, StockAllows settles the stock question beforehand,
 * Record does the writing in one transaction, and SendMessage reports the result afterwards. The
 * functions share no variables: the ticks and counts in jxc_hycs carry the state. Record therefore
 * reads and tests them itself instead of relying on an earlier answer.
 */
#include "frontdesk/CountCardUse.h"

#include <QStringList>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/MemberSms.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "platform/Prompt.h"

namespace CountCardUse {

namespace {

constexpr int kMostUses = 999;

}  // namespace

// Blanks around the number are dropped, so " 12 " gives 12, while empty text, "1.5" and "1000"
// give -1. The plus sign needs a test of its own because toInt reads "+5" as 5.
int TypedCount(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || t.startsWith(QLatin1Char('+')) || n < 0 || n > kMostUses) return -1;
    return n;
}

Used Record(const QString& memberSn, const QString& note) {
    Comm::Transaction tx;
    // Read here, inside the write: the ticks and uses as they stand for every workplace.
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, g_sn, COALESCE(hc_cs, 0) AS hc_cs, hc_sycs FROM jxc_hycs WHERE hy_sn = ? "
                       "AND COALESCE(hc_sele, 0) <> 0 AND COALESCE(hc_sycs, 0) > 0 ORDER BY id"),
        {memberSn});
    if (lines.isEmpty()) throw Comm::Refusal(QStringLiteral("请输入本次消费次数！"));
    Used u;
    for (int i = 0; i < lines.count(); ++i) {
        // hc_sycs is the count wanted and hc_cs the count left: 3 wanted with 2 left refuses the
        // whole consumption, not just this line.
        if (lines.integer(i, QStringLiteral("hc_sycs")) > lines.integer(i, QStringLiteral("hc_cs")))
            throw Comm::Refusal(QStringLiteral("消费次数大于剩余次数！"));
        u.uses += lines.integer(i, QStringLiteral("hc_sycs"));
    }
    // Tested again under the write lock: another workplace may have sold the goods since the question.
    if (!Comm::settings.issueAtZeroStock()) {
        const QString shortage = Comm::CountCardStockShortage(Comm::DefaultWarehouseSn(), memberSn);
        if (!shortage.isEmpty()) throw Comm::Refusal(shortage);
    }
    // Drawn after the tests, so a refused consumption ends before it asks for a number.
    u.number = Comm::NextDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    for (int i = 0; i < lines.count(); ++i) {
        const int n = lines.integer(i, QStringLiteral("hc_sycs"));
        // Prices, amounts and costs are all 0; only the count matters, and it goes into both ls_sl
        // and ls_cksl.
        DBO::InsertFieldValues(QStringLiteral("jxc_lsxssp"), {{"gl_djh", u.number},
                                                              {"g_sn", lines.text(i, QStringLiteral("g_sn"))},
                                                              {"ls_dj", 0.0},
                                                              {"ls_sl", n},
                                                              {"ls_dzl", 1},
                                                              {"ls_zje", 0.0},
                                                              {"a_name", Comm::adminName},
                                                              {"ls_zhje", 0.0},
                                                              {"ls_je", 0.0},
                                                              {"ls_tax", 0.0},
                                                              {"ls_taxdj", 0.0},
                                                              {"ls_taxje", 0.0},
                                                              {"ls_lsj", 0.0},
                                                              {"ls_cksl", n},
                                                              {"ls_cbj", 0.0},
                                                              {"ls_zcb", 0.0}});
        // The uses taken move relatively: another workplace's consumption of the same line counts too.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hycs SET hc_cs = COALESCE(hc_cs, 0) - ? WHERE id = ?"),
                         {n, lines.value(i, QStringLiteral("id"))});
    }
    // Every tick of the member goes, also those whose count was 0.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hycs SET hc_sycs = 0, hc_sele = 0 WHERE hy_sn = ? AND "
                                    "COALESCE(hc_sele, 0) <> 0"),
                     {memberSn});
    // The member's total falls by the sum over the lines: counts of 2 and 3 take 5 off hy_cs,
    // which keeps it in step with the deductions made line by line above.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_cs = COALESCE(hy_cs, 0) - ? WHERE hy_sn = ?"),
                     {u.uses, memberSn});
    // Fetched once, so the use counter and the sale's header name the same person.
    const QString staff = Comm::DefaultStaffSn();
    Comm::CountSaleUse(staff);
    const QString today = Comm::Clock::todayText();
    DBO::FieldValues header = {{"gl_djh", u.number},
                               {"kh_sn", memberSn},
                               {"hy_sn", memberSn},
                               {"ck_sn", Comm::DefaultWarehouseSn()},
                               {"u_sn", staff},
                               {"ls_xsrq", today},
                               {"ls_chkrq", today},
                               {"a_name", Comm::adminName},
                               {"ls_checker", Comm::adminName},
                               {"ls_note", note},
                               {"ls_status", 1},
                               {"ls_kmmc", QStringLiteral("现金")},
                               {"ls_fpno", QStringLiteral("")},
                               {"ls_zt", QStringLiteral("qtxs")},
                               {"pos_zffs", Comm::kCountCardTender},
                               {"pos_xfcs", u.uses}};
    // Written as explicit zeros, so these columns do not depend on the table's defaults.
    for (const char* zero : {"ls_yfje", "ls_sfje", "ls_yhje", "ls_th", "ls_qk", "ls_jsfs", "ls_dhbz", "ls_lr",
                             "ls_hkje", "ls_fpje", "pos_sdjf", "pos_xj", "pos_czk", "pos_yhk", "pos_djq",
                             "pos_wxje", "pos_zfbje", "pos_zlje", "pos_mlje"})
        header.push_back({QString::fromLatin1(zero), 0});
    DBO::InsertFieldValues(QStringLiteral("jxc_lsxsd"), header);
    // Has to follow the inserts, because id2 copies the id a row receives only when it is
    // inserted.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET id2 = id, ls_qxsl = 0 WHERE gl_djh = ?"),
                     {u.number});
    // Posting is given nothing but the number, so the lines and the header are written before it.
    Comm::PostCountCardUse(u.number);
    Comm::WriteLog(QStringLiteral("计次卡消费") + u.number + QStringLiteral("，共消费") +
                   QString::number(u.uses) + QStringLiteral("次"));
    // Stays the last step before returning: an exception thrown anywhere above leaves without
    // reaching the commit.
    tx.commit();
    return u;
}

// The shortage text is both the result and the message: empty means there is enough, otherwise it
// is shown as it stands.
bool StockAllows(const QString& memberSn) {
    const QString shortage = Comm::CountCardStockShortage(Comm::DefaultWarehouseSn(), memberSn);
    if (shortage.isEmpty()) return true;
    if (Comm::settings.issueAtZeroStock()) return Prompt::Ask(shortage);
    Prompt::Info(shortage);
    return false;
}

// Reads hy_cs from the database, so it has to run after Record has committed. With 12 uses before
// and 5 taken, the text names 5 taken and 7 left.
void SendMessage(const QString& memberSn, int uses) {
    const QString left = QString::number(
        DBO::QueryInt(QStringLiteral("SELECT COALESCE(hy_cs, 0) FROM jxc_hyxx WHERE hy_sn = ?"), {memberSn}));
    Comm::SendConsumptionSms(memberSn, QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("本次消费次数：") + QString::number(uses) +
                                 QStringLiteral("，剩余次数：") + left + QStringLiteral("。"));
}

}  // namespace CountCardUse

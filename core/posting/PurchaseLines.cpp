/*
 * Writes the lines of purchase receipts into jxc_jhsp. Adding settles the receipt number first and
 * then inserts under it, while updating finds its line by row id alone. Both take their figures
 * from one shared value list.
 */
#include "core/posting/PurchaseLines.h"

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Comm {

namespace {

const QString kLineTable = QStringLiteral("jxc_jhsp");
const QString kNumberColumn = QStringLiteral("j_sn");

// The order must match the column lists of both the INSERT and the UPDATE: values bind by
// position, so a swapped field would land in another column.
DBO::Params figureValues(const PurchaseLineFigures& f) {
    return {f.dj, f.sl, f.zje, f.je, f.tax, f.taxdj, f.taxje, f.dzl, f.rksl, f.remark};
}

}  // namespace

QString AddPurchaseLine(const QString& shown, const QString& prefix, const QString& dateText,
                        const QString& gSn, const PurchaseLineFigures& figures) {
    Transaction tx;
    QString number = shown;
    // Checked in the same transaction as the insert. The caller must carry on with the returned
    // number, which may differ from the shown one.
    if (DocNoTaken(kLineTable, kNumberColumn, shown))
        number = NumberForNewLines(kLineTable, kNumberColumn, prefix, shown, dateText);
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_jhsp (jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, "
                                    "jh_taxje, jh_dzl, jh_rksl, jh_bz, jh_qxsl, j_sn, g_sn, a_name) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                     figureValues(figures) + DBO::Params{number, gSn, adminName});
    tx.commit();
    return number;
}

void UpdatePurchaseLine(qint64 id, const PurchaseLineFigures& figures) {
    Transaction tx;
    // Receipt number, goods, operator and jh_qxsl stay as the insert set them.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET jh_dj = ?, jh_sl = ?, jh_zje = ?, jh_je = ?, "
                                    "jh_tax = ?, jh_taxdj = ?, jh_taxje = ?, jh_dzl = ?, jh_rksl = ?, "
                                    "jh_bz = ? WHERE id = ?"),
                     figureValues(figures) + DBO::Params{id});
    tx.commit();
}

}  // namespace Comm

/*
 * Builds the SQL pieces and callbacks the purchase and return goods pickers share. A picker
 * gathers conditions and their parameters, and FinishPickerList turns them into the list
 * statement. Direct adds go straight to the basket table, while edited lines pass through the
 * kind's own opener.
 */
#include "purchasing/PurchasePicker.h"

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPicker.h"
#include "kit/doc/LineMath.h"
#include "purchasing/PurchasePrice.h"

namespace Purchasing {

// The caller binds the supplier and then, with intoWarehouse, the warehouse, at the position this
// condition takes in the statement.
QString BoughtFromSupplier(bool intoWarehouse) {
    // Read once from the supplier's receipts, not probed per goods across every purchase line.
    return QStringLiteral(
               "a.g_sn IN (SELECT s.g_sn FROM jxc_jhd h JOIN jxc_jhsp s ON s.j_sn = h.j_sn WHERE h.ghs_sn = "
               "? "
               "AND h.j_status = 1%1)")
        .arg(intoWarehouse ? QStringLiteral(" AND h.ck_sn = ?") : QString());
}

void FinishPickerList(PickerList& list, const QString& stock, const QString& from, QStringList where,
                      const std::optional<QString>& classCode) {
    // Appended last, so the class value is bound after the parameters already in the list. Without
    // a class, the caller must supply at least one condition, or the WHERE is left empty.
    if (classCode) {
        where << QStringLiteral("a.gc_sn = ?");
        list.params << *classCode;
    }
    list.sql =
        QStringLiteral(
            "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, a.g_jj, "
            "%1 AS kc_sl, a.g_cgpl FROM %2 WHERE %3 order by a.g_cgpl desc, a.id")
            .arg(stock, from, where.join(QStringLiteral(" AND ")));
}

void AddToBasket(const QString& goodsSn, double qty) {
    // With no tax the two amounts and the two prices coincide: 3 at 2.50 stores 7.50 in ts_zje and
    // ts_je, and 2.50 in ts_dj and ts_taxdj.
    const double price = PurchasePrice(goodsSn);
    const double amount = LineMath::RoundedAmount(qty * price);
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ts_je, ts_tax, "
                       "ts_taxdj, ts_taxje, ts_note) VALUES (?, ?, ?, ?, 1, ?, ?, 0, ?, 0, '')"),
        {goodsSn, price, qty, amount, Comm::adminName, amount, price});
}

std::function<bool(QWidget*, const QString&, const QString&, qint64)> EditLineWith(LineOpener open) {
    // The parent must be a GoodsPicker, as the static_cast does not check it. The target is
    // checked, since it may be something other than a document window.
    return [open](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        auto* picker = static_cast<GoodsPicker*>(parent);
        auto* window = dynamic_cast<DocumentWindow*>(picker->target());
        if (!window) return false;
        return open(*window, mode, goodsSn, picker->kind, basketRowId);
    };
}

}  // namespace Purchasing

/*
 * Puts single rows into the goods ledger, with names taken from the goods and warehouse tables and
 * totals worked out from the caller's figures.
 */
#pragma once
// Goods-ledger rows written straight, for the statistics over the ledger.
#include <QString>

#include "core/database/DBO.h"

namespace LedgerRows {

// Callers fill this by position, so reordering fields silently shifts their numbers.
struct Row {
    const char* flag;
    const char* number;
    const char* date;
    const char* goods;
    const char* warehouse;
    double qty;
    double price;
    double amount;       // gl_je (also gl_zje)
    double cost = 0;     // gl_cbj; gl_zcb = qty * cost
    // Stock, value and average are stored as given; nothing is carried over from earlier rows.
    double stock = 0;    // gl_kc after the row
    double value = 0;    // gl_kczje after the row
    double average = 0;  // gl_pjjj
};

// An unknown goods or warehouse number makes the SELECT empty, so no row is written.
inline void Add(const Row& r) {
    const QString ck = QString::fromLatin1(r.warehouse);
    // Price binds before quantity, unlike in Row. A sale of 4 for 80 at cost 10 stores gl_zcb 40
    // and gl_lr 40.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
            "ck_sn, "
            "ck_name, ghs_sn, ghs_name, gl_dj, gl_sl, gl_je, gl_zje, gl_taxje, gl_cbj, gl_zcb, gl_lr, gl_kc, "
            "gl_kczje, gl_pjjj, gl_sqsl, gl_sqje, a_name, gl_checker, gl_chkrq) "
            "SELECT ?, ?, ?, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, c.ck_sn, c.ck_name, '100009', "
            "'绿野茶业有限公司', ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, 'admin', 'admin', ? "
            "FROM jxc_goods g, jxc_ckxx c WHERE g.g_sn = ? AND c.ck_sn = ?"),
        {QString::fromLatin1(r.flag), QString::fromLatin1(r.number), QString::fromLatin1(r.date), r.price,
         r.qty, r.amount, r.amount, r.cost, r.qty * r.cost, r.amount - r.qty * r.cost, r.stock, r.value,
         r.average, QString::fromLatin1(r.date).left(10), QString::fromLatin1(r.goods), ck});
}

}  // namespace LedgerRows

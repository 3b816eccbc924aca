/*
 * Fills the connected shop with generated goods, stock in three warehouses and, if asked, sales
 * with their lines. Rows come mostly from INSERT ... SELECT over a numbered series, so the same
 * shape gives the same shop. Stock and sale lines hold no looked-up keys: they compute the goods
 * number by the same formula as the goods insert, so those formulas must change together.
 */
#include "bench/support/SalesShop.h"

#include "core/database/DBO.h"

namespace SalesShop {

namespace {

// Counts from 0, unlike BenchShop::Numbers. The first row is unconditional, so an n of 0 still
// gives row 0.
QString numbers(int n) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        .arg(n - 1);
}

}  // namespace

void Fill(const Shape& s) {
    DBO::ExecSqlText(
        numbers(s.goods) +
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_sj, g_jj, "
                       "g_xspl, g_cgpl, g_jy) SELECT CAST(10000000 + i AS TEXT), 'G' || CAST(i AS "
                       "TEXT), 'SP', '1000', 'PC', i % 97, 2 + (i % 1000) * 0.5, 1 + (i % 1000) * "
                       "0.37, (i * 7) % 997, 0, 0 FROM n"));
    // Stock and sales below also use 100001, which is not added here.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', 'W2'), ('100003', "
                       "'W3')"));
    // Each warehouse keeps two goods in three; one in forty of those is out of stock.
    for (int w = 1; w <= 3; ++w)
        DBO::ExecSqlText(numbers(s.goods) +
                         QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) "
                                        "SELECT i % 40, 1, i % 40, 0, CAST(10000000 + i AS TEXT), '10000%1' "
                                        "FROM n WHERE (i + %1) % 3 <> 0")
                             .arg(w));
    if (s.lines <= 0) return;
    // A negative othersSales keeps every sale. With 100 members, member 7 and othersSales 50,
    // sales 0 to 49, 107, 207 and so on remain.
    const QString keep = s.othersSales < 0 ? QString()
                                           : QStringLiteral(" WHERE (i % %1 = %2 OR i < %3)")
                                                 .arg(s.members)
                                                 .arg(s.member)
                                                 .arg(s.othersSales);
    // Integer division: lines must be a multiple of kLinesPerSale for every line to have its sale.
    DBO::ExecSqlText(
        numbers(s.lines / kLinesPerSale) +
        QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, "
                       "ls_sfje, ls_status, ls_note) SELECT 'XS' || CAST(1000000 + i AS TEXT), "
                       "CAST(300000 + i % %1 AS TEXT), CAST(300000 + i % %1 AS TEXT), "
                       "'10000' || CAST(1 + i % 3 AS TEXT), '100001', '2024-03-01', 100, 100, 1, '' "
                       "FROM n")
            .arg(s.members) +
        keep);
    // Line i belongs to sale i / 10; a member's lines fall on about as many goods.
    const QString keepLines = s.othersSales < 0 ? QString()
                                                : QStringLiteral(" WHERE ((i / %1) % %2 = %3 OR i / %1 < %4)")
                                                      .arg(kLinesPerSale)
                                                      .arg(s.members)
                                                      .arg(s.member)
                                                      .arg(s.othersSales);
    DBO::ExecSqlText(
        numbers(s.lines) +
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, "
                       "ls_taxdj, ls_taxje, ls_dzl, ls_cksl, ls_qxsl, ls_bz, a_name) SELECT "
                       "'XS' || CAST(1000000 + i / %1 AS TEXT), CAST(10000000 + (i / %1 * 13 + i % "
                       "%1 * 5003) % %2 AS TEXT), 10, 1, 10, 10, 0, 10, 0, 1, 1, 0, '', 'admin' "
                       "FROM n")
            .arg(kLinesPerSale)
            .arg(s.goods) +
        keepLines);
}

}  // namespace SalesShop

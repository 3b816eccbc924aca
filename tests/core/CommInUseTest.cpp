/*
 * Pins down when goods, suppliers and customers count as in use, and what is removed when unused
 * goods are deleted. The in-use tests work through tables of cases: insert one row that names the
 * code, ask the lookup, then clear the tables so that the next case stands alone. The deletion
 * test gives two goods the same set of rows and deletes one of them, with the other as the
 * control. Rows that belong to the goods or partner itself, such as opening entries, must not
 * count as use.
 */
#include <gtest/gtest.h>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommInUse.h"
#include "tests/support/DbFixture.h"

namespace {

class CommInUseTest : public DbFixture {};

// Goods named by nothing but one pending line (or one record) of each kind: each is in use, and the
// number shown is that document's.
TEST_F(CommInUseTest, GoodsNamedByAnyDocumentKindOrLedgerRowIsInUse) {
    struct Case {
        const char* table;
        const char* numberColumn;
        const char* number;
    };
    // Most kinds are found by gl_djh, but the number to show may sit in another column: j_sn for
    // jxc_jhsp, hy_sn for the two member tables, and a_name for the basket, where the shop
    // assistant's name stands in for a document number.
    const Case cases[] = {
        {"jxc_jhsp", "j_sn", "CJ1"},        {"jxc_lsxssp", "gl_djh", "XS1"},  {"jxc_thsp", "gl_djh", "CT1"},
        {"jxc_rksp", "gl_djh", "RK1"},      {"jxc_xsthsp", "gl_djh", "XT1"},  {"jxc_cksp", "gl_djh", "CK1"},
        {"jxc_posxssp", "gl_djh", "PS1"},   {"jxc_posthsp", "gl_djh", "PT1"}, {"jxc_dbsp", "gl_djh", "DB1"},
        {"jxc_kcpdsp", "gl_djh", "PD1"},    {"jxc_bssp", "gl_djh", "BS1"},    {"jxc_bysp", "gl_djh", "BY1"},
        {"jxc_cfd", "gl_djh", "CF1"},       {"jxc_cfsp", "gl_djh", "CF2"},    {"jxc_kbd", "gl_djh", "KB1"},
        {"jxc_kbsp", "gl_djh", "KB2"},      {"jxc_dhzp", "gl_djh", "DH1"},    {"jxc_khjhsp", "gl_djh", "JH1"},
        {"jxc_hycsjl", "gl_djh", "JC1"},    {"jxc_hycs", "hy_sn", "200001"},  {"jxc_hyzp", "hy_sn", "200002"},
        {"jxc_tempspxf", "a_name", "店员"},  // in a basket: sold later, it needs its goods
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // Table and column names cannot be bound as SQL parameters, so they are put into the text,
        // while the number is bound.
        exec(QStringLiteral("INSERT INTO %1 (g_sn, %2) VALUES ('G1', ?)")
                 .arg(table, QLatin1String(c.numberColumn)),
             {QString::fromUtf8(c.number)});
        const auto use = Comm::GoodsInUse(QStringLiteral("G1"));
        // An assertion that stops the test is needed here, because the result is dereferenced on
        // the next lines.
        ASSERT_TRUE(use);
        EXPECT_EQ(use->number, QString::fromUtf8(c.number));
        EXPECT_EQ(use->table, table);
        // Emptying the table leaves the next kind as the one row naming G1. Otherwise an earlier
        // row could answer for it and hide a table that the lookup does not search.
        exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
    // The goods ledger: an opening row is the goods' own, any other row is business.
    exec("INSERT INTO jxc_goodslist (g_sn, gl_flag, gl_djh) VALUES ('G1', 'qc', '')");
    EXPECT_FALSE(Comm::GoodsInUse(QStringLiteral("G1")));
    exec("INSERT INTO jxc_goodslist (g_sn, gl_flag, gl_djh) VALUES ('G1', 'db', 'DB9')");
    // The opening row is still there, so the lookup has to pass over it and report DB9 from the
    // row flagged db.
    EXPECT_EQ(Comm::GoodsInUse(QStringLiteral("G1"))->number, QStringLiteral("DB9"));
}

// Goods in use by nothing go with every row of their own; the next goods given the code starts clean.
TEST_F(CommInUseTest, DeletedGoodsLeaveNoRowsForTheNextGoodsOfTheCode) {
    // Tables holding rows that belong to the goods themselves. Each is filled for G1 and G2 and
    // later checked for both, so a further table of this sort is covered by adding its name here.
    const QStringList own = {"jxc_goodslist",  "jxc_kcsp",        "jxc_dxdz", "jxc_tm",
                             "jxc_goodsprice", "jxc_goodsremind", "jxc_tx",   "jxc_ghsbj",
                             "jxc_khbj",       "jxc_sptjb",       "jxc_tkc"};
    exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('G1', '旧'), ('G2', '别的')");
    for (const QString& t : own)
        for (const char* sn : {"G1", "G2"})
            exec(QStringLiteral("INSERT INTO %1 (g_sn) VALUES (?)").arg(t), {sn});
    // A ledger row with another flag would count as business, so these are made opening rows to
    // match goods that are not in use.
    exec("UPDATE jxc_goodslist SET gl_flag = 'qc'");
    {
        // The rows go inside one transaction, which is committed before the counts below are read.
        Comm::Transaction tx;
        Comm::DeleteGoodsRows(QStringLiteral("G1"));
        tx.commit();
    }
    for (const QString& t : QStringList{"jxc_goods"} + own) {
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE g_sn = 'G1'").arg(t)), 0)
            << t.toStdString();
        // G2 must keep its row in each table, which catches a delete that lacks its condition on
        // the goods code.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE g_sn = 'G2'").arg(t)), 1)
            << t.toStdString();
    }
}

TEST_F(CommInUseTest, PartnersNamedByAnyDocumentLedgerRowOrGoodsAreInUse) {
    struct Case {
        const char* sql;  // names partner 100009
        bool supplier;
        bool inUse;
    };
    // The supplier flag picks the lookup and inUse is the expected answer. The same number 100009
    // serves both sides, so in the shared payables tables it is k_type, ghs or kh, that tells a
    // supplier's row from a customer's. For example, XS0 with type kh does not make supplier
    // 100009 in use, and FK0 with type ghs does not make customer 100009 in use.
    const Case cases[] = {
        {"INSERT INTO jxc_jhd (j_sn, ghs_sn, j_status) VALUES ('CJ1', '100009', 0)", true, true},
        {"INSERT INTO jxc_thd (gl_djh, ghs_sn, th_status) VALUES ('CT1', '100009', 0)", true, true},
        {"INSERT INTO jxc_rkd (gl_djh, ghs_sn, rk_status) VALUES ('RK1', '100009', 0)", true, true},
        {"INSERT INTO jxc_goods (g_sn, g_name, ghs_sn) VALUES ('G1', '默认供货商的', '100009')", true, true},
        {"INSERT INTO jxc_goodslist (g_sn, gl_flag, gl_djh, ghs_sn) VALUES ('G1', 'cj', 'CJ2', '100009')",
         true, true},
        // a return's payable row stays business after its document is gone
        {"INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_djtxt) "
         "VALUES ('CT2', '100009', 'ghs', 'CT', '采购退货单')",
         true, true},
        {"INSERT INTO jxc_fpdjb (gl_djh, fp_ghskh, fp_type) VALUES ('CJ3', '100009', 'ghs')", true, true},
        // the supplier's own opening payable and its payments go with it
        {"INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_djtxt) "
         "VALUES ('YF1', '100009', 'ghs', 'YF', '期初应付款'), ('FK1', '100009', 'ghs', 'FK', '付款单')",
         true, false},
        {"INSERT INTO jxc_xjyh (gl_djh, ghs_sn, xj_rq, xj_je) VALUES ('FK1', '100009', '2030-01-01', -5)",
         true, false},
        // a customer's number on another side's row means nothing
        {"INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type) VALUES ('XS0', '100009', 'kh')", true, false},
        {"INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ls_status) VALUES ('XS1', '100009', 0)", false, true},
        {"INSERT INTO jxc_posxsd (gl_djh, kh_sn) VALUES ('PS1', '100009')", false, true},
        {"INSERT INTO jxc_xsthd (gl_djh, kh_sn, th_status) VALUES ('XT1', '100009', 0)", false, true},
        {"INSERT INTO jxc_posthd (gl_djh, kh_sn) VALUES ('PT1', '100009')", false, true},
        {"INSERT INTO jxc_ckd (gl_djh, kh_sn, ck_status) VALUES ('CK1', '100009', 0)", false, true},
        {"INSERT INTO jxc_ysyfk_dj (gl_djh, k_ghskh, k_type, k_djlx) VALUES ('YS1', '100009', 'kh', 'YS')",
         false, true},
        {"INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type) VALUES ('FK0', '100009', 'ghs')", false, false},
    };
    const QString sn = QStringLiteral("100009");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        exec(QString::fromUtf8(c.sql));
        const auto used = c.supplier ? Comm::SupplierInUse(sn) : Comm::CustomerInUse(sn);
        EXPECT_EQ(used.has_value(), c.inUse);
        exec("DELETE FROM jxc_goods WHERE g_sn = 'G1'");
        // Together with the goods row removed above, this list must name each table the cases
        // insert into. A row left behind would make a later case that expects no use fail, or let
        // one that expects use pass for the wrong reason.
        for (const char* t :
             {"jxc_jhd", "jxc_thd", "jxc_rkd", "jxc_goodslist", "jxc_ysyfk", "jxc_ysyfk_dj", "jxc_fpdjb",
              "jxc_xjyh", "jxc_lsxsd", "jxc_posxsd", "jxc_xsthd", "jxc_posthd", "jxc_ckd"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}

}  // namespace

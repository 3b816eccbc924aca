#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "finance/Yfkgl.h"
#include "finance/Yskgl.h"
#include "kit/SqlRowModel.h"
#include "tests/finance/PartnerFixture.h"
#include "tests/reports/MemberBusiness.h"

namespace partner_ledger_test {

// Supplier ledgers around March 2024 (the period 03-01 .. 03-20):
//   华联 300001: 02-01 +100, 02-15 +50 and -30 (the last of that day: opening 120), 03-01 receipt +1000 -300
//   百货 300002: nothing before; 03-05 +40, 03-08 -90 (closing -50)
//   远方 300003: 01-10 +60 only
//   零号 300004: 02-20 +10 and -10 (opening 0); 03-06 +25
//   结清 300005: 02-25 +70; 03-10 -70 (closing 0)
class PartnerLedgerTest : public PartnerFixture {
protected:
    void SetUp() override {
        PartnerFixture::SetUp();
        exec("UPDATE jxc_user SET u_cg = 1");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) VALUES "
            "('300003', '远方', 'YF', 0, '-1'), ('300004', '零号', 'LH', 0, '-1'), "
            "('300005', '结清', 'JQ', 0, '-1')");
        row("300001", "YF24020110001", "2024-02-01", 100, 0, "100001");
        row("300001", "YF24021510001", "2024-02-15", 50, 0, "100002");
        row("300001", "FK24021510001", "2024-02-15", 0, 30, "100001");
        row("300001", kReceipt, "2024-03-01", 1000, 300, "100002");
        row("300002", "YF24030510001", "2024-03-05", 40, 0, "100001");
        row("300002", "FK24030810001", "2024-03-08", 0, 90, "100001");
        row("300003", "YF24011010001", "2024-01-10", 60, 0, "100001");
        row("300004", "YF24022010001", "2024-02-20", 10, 0, "100001");
        row("300004", "FK24022010001", "2024-02-20", 0, 10, "100001");
        row("300004", "YF24030610001", "2024-03-06", 25, 0, "100001");
        row("300005", "YF24022510001", "2024-02-25", 70, 0, "100001");
        row("300005", "FK24031010001", "2024-03-10", 0, 70, "100001");
        for (const char* s : {"300001", "300002", "300003", "300004", "300005"})
            Comm::RecomputeLedger(s, "ghs", "2000-01-01");
    }
    static void row(const QString& party, const QString& no, const QString& date, double owed, double paid,
                    const QString& staff, const QString& side = "ghs") {
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
            "k_type, "
            "k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) VALUES (?, ?, '现金', ?, ?, 0, 0, 0, 1, ?, ?, "
            "'', "
            "'', ?, 'admin', ?)",
            {no, date, owed, paid, side, no.left(2), staff, party});
    }
    // Each shown row as party|number|opening|closing.
    static QStringList shown(const ListWindow& w, int page) {
        QStringList out;
        const SqlRowModel* m = w.pageModel(page);
        for (int r = 0; r < w.pageGrid(page)->totalRowCount(); ++r) {
            if (page == 0)
                out << m->text(r, "k_ghskh") + "|" + m->text(r, "gl_djh") + "|" +
                           Comm::NumText(m->value(r, "k_qcje").toDouble()) + "|" +
                           Comm::NumText(m->value(r, "k_ljje").toDouble());
            else
                out << m->text(r, "k_ghskh") + "|" + Comm::NumText(m->value(r, "qcje").toDouble()) + "|" +
                           Comm::NumText(m->value(r, "yfje").toDouble()) + "|" +
                           Comm::NumText(m->value(r, "sfje").toDouble()) + "|" +
                           Comm::NumText(m->value(r, "wfje").toDouble());
        }
        return out;
    }
};

TEST_F(PartnerLedgerTest, OpeningsAndClosingsInBothViewsWithTheirBoxesAndAStaffMember) {
    TF_Yfkgl* w = F_Yfkgl();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(w->windowTitle(), "应付款管理");
    EXPECT_TRUE(w->chkAll->isHidden());
    const QStringList detail{"300001||120|120",
                             "300001|" + kReceipt + "|0|820",
                             "300002|YF24030510001|0|40",
                             "300002|FK24030810001|0|-50",
                             "300003||60|60",
                             "300004||0|0",
                             "300004|YF24030610001|0|25",
                             "300005||70|70",
                             "300005|FK24031010001|0|0"};
    EXPECT_EQ(shown(*w, 0), detail);
    EXPECT_EQ(w->pageGrid(0)->footerText("k_ghskh"), "记录数：9");
    EXPECT_EQ(w->pageModel(0)->text(0, "k_djtxt"), "期初应付");
    EXPECT_EQ(w->pageModel(0)->text(0, "k_rq"), "2024-03-01");

    // The zero box: openings of 0 and the rows of parties closing on 0 leave.
    p.click("chkZero");
    EXPECT_EQ(shown(*w, 0), (QStringList{"300001||120|120", "300001|" + kReceipt + "|0|820",
                                         "300002|YF24030510001|0|40", "300002|FK24030810001|0|-50",
                                         "300003||60|60", "300004|YF24030610001|0|25", "300005||70|70"}));

    p.click("rHzb");
    EXPECT_TRUE(w->chkZero->isChecked());  // kept; the all-parties box shows, unticked
    EXPECT_FALSE(w->chkAll->isHidden());
    EXPECT_FALSE(w->chkAll->isChecked());
    EXPECT_EQ(shown(*w, 1),
              (QStringList{"300001|120|1000|300|820", "300002|0|40|90|-50", "300004|0|25|0|25"}));
    p.click("chkZero");
    EXPECT_EQ(shown(*w, 1), (QStringList{"300001|120|1000|300|820", "300002|0|40|90|-50", "300004|0|25|0|25",
                                         "300005|70|0|70|0"}));
    p.click("chkAll");  // 远方 has rows before the period only
    EXPECT_EQ(shown(*w, 1), (QStringList{"300001|120|1000|300|820", "300002|0|40|90|-50", "300003|60|0|0|60",
                                         "300004|0|25|0|25", "300005|70|0|70|0"}));
    EXPECT_EQ(w->pageGrid(1)->footerText("wfje"), "855.00");
    // A closing that is not 0 shows in red in both views.
    const auto colour = [w](int page, int row, const char* field) {
        const SqlRowModel* m = w->pageModel(page);
        return m->data(m->index(row, m->fields().indexOf(field)), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(1, 1, "wfje"), QColor(Qt::red));
    EXPECT_FALSE(colour(1, 4, "wfje").isValid());
    p.click("rMxb");
    EXPECT_EQ(colour(0, 3, "k_ljje"), QColor(Qt::red));
    EXPECT_TRUE(w->chkAll->isHidden());

    // A staff member: no openings in the detail; the summary's opening is taken on the last date the
    // staff member has a row of the party, from that date's last row of any staff.
    p.choose("comStaff", "钱付款");
    p.press(Qt::Key_F2);
    EXPECT_EQ(shown(*w, 0), (QStringList{"300001|" + kReceipt + "|0|820"}));
    p.click("rHzb");
    EXPECT_EQ(shown(*w, 1), (QStringList{"300001|120|1000|300|820"}));

    // A picked party narrows both views; the typed text alone does not decide.
    p.choose("comStaff", "所有经办人");
    p.type("tkey", "远");
    p.press(Qt::Key_F5);
    p.click("chkAll");
    EXPECT_EQ(shown(*w, 1), (QStringList{"300003|60|0|0|60"}));
    p.click("rMxb");
    EXPECT_EQ(shown(*w, 0), (QStringList{"300003||60|60"}));
}

// The filters, the view switch and both boxes side by side made the twins wider than a 1280-pixel
// screen, cutting off the buttons on the right.
TEST_F(PartnerLedgerTest, BothTwinsFitA1280PixelScreenInEitherView) {
    for (PartnerLedger* w :
         {static_cast<PartnerLedger*>(F_Yfkgl()), static_cast<PartnerLedger*>(F_Yskgl())}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->FormActivate();
        Person p(w);
        for (const char* view : {"rHzb", "rMxb"}) {
            p.click(view);
            EXPECT_LE(w->minimumSizeHint().width(), 1280) << view;
        }
    }
}

TEST_F(PartnerLedgerTest, TheLinesFollowTheRowAndDocumentsArePaidWhenTheDocumentTableSaysSo) {
    Comm::csBarunique = "1";
    Comm::csShdj = "1";
    exec(
        "INSERT INTO jxc_goodslist (gl_djh, gl_flag, g_sn, g_name, gl_sl, gl_zje, gl_kdrq, ck_sn) VALUES "
        "(?, 'cj', 'G1', '青禾茶', 10, 1000, '2024-03-01', '100001')",
        {kReceipt});
    TF_Yfkgl* w = F_Yfkgl();
    w->FormActivate();
    Person p(w);
    EXPECT_FALSE(p.find<QPushButton>("btn_Fukuan")->isHidden());
    DataGrid* lines = w->pageLinesGrid(0);
    w->pageGrid(0)->setCurrentRow(1);  // the receipt
    EXPECT_EQ(lines->totalRowCount(), 1);
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "单据详细信息：" + kReceipt + "  华联");
    p.clickCell("cxGrid1", 2, "gl_djh");
    EXPECT_EQ(lines->totalRowCount(), 0);  // a payable registration has no goods

    // Paid off in the document table (650 later) though the ledger row still shows it owing.
    w->pageGrid(0)->setCurrentRow(1);
    exec("UPDATE jxc_jhd SET j_hkje = 650");
    ui->info("该单据不欠款，不需要付款！");
    p.click("btn_Fukuan");
    EXPECT_TRUE(ui->finished());
    exec("UPDATE jxc_jhd SET j_hkje = 200");
    ui->modal("TF_Yfkgl_Fk", [](QDialog& d) {
        Person q(&d);
        q.type("tje", "100");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Fukuan");
    EXPECT_TRUE(ui->finished());
    // Audited at once: the payment joins the list, and the supplier's balance falls.
    EXPECT_TRUE(shown(*w, 0).contains("300001|FK24032010001|0|720"));
    EXPECT_EQ(num("SELECT j_hkje FROM jxc_jhd"), 300);

    // Only purchase documents are paid; only in the detail view.
    w->pageGrid(0)->setCurrentRow(0);
    ui->info("只能对采购单或采购退货单进行付款！");
    p.click("btn_Fukuan");
    p.click("rHzb");
    ui->info("付款只能在“明细表”进行！");
    p.click("btn_Fukuan");
    EXPECT_TRUE(ui->finished());
}

TEST_F(PartnerLedgerTest, RecomputeForThePickedPartyOnlyOrForEveryParty) {
    // Broken running balances after the period's start, and a stale mirror of 远方's balance.
    exec("UPDATE jxc_ysyfk SET k_ljje = 999 WHERE k_rq >= '2024-03-01'");
    exec("UPDATE jxc_ghsxx SET ghs_lwje = 0");
    TF_Yfkgl* w = F_Yfkgl();
    w->FormActivate();
    Person p(w);
    const auto recompute = [this, &p](const QString& party) {
        ui->modal("TF_Yfkgl_Js", [party](QDialog& d) {
            Person q(&d);
            EXPECT_EQ(q.shown("lblParty"), party);
            EXPECT_EQ(q.shown("dateFrom"), "2024-03-01");
            q.press(Qt::Key_F5);
            return d.result();
        });
        ui->enter("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
        ui->info("重新计算完成！");
        p.click("btn_Js");
        EXPECT_TRUE(ui->finished());
    };
    // Typed but never picked: the slot is empty, so nobody is recomputed.
    p.type("tkey", "华联");
    p.press(Qt::Key_Escape);
    recompute("华联");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ljje = 999"), 5);

    p.type("tkey", "");
    recompute("所有供货商");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ljje = 999"), 0);
    EXPECT_EQ(Comm::LedgerBalance("300002", "ghs"), "-50");
    // A supplier without rows after the start keeps its rows; its mirror takes its balance.
    EXPECT_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '300003'"), 60);
    EXPECT_TRUE(shown(*w, 0).contains("300002|FK24030810001|0|-50"));  // the list was read again
}

// The receivables twin: members, a sale's lines, and its collection through the sales dialog.
TEST_F(PartnerLedgerTest, ReceivablesListMembersAndCollectASaleThroughTheSalesDialog) {
    Comm::csZerocost = "1";
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, "
        "ls_status, u_sn, ls_note, ls_kmmc) VALUES ('XS24030210001', '200001', '200001', '100001', "
        "'2024-03-02', 100, 30, 0, 70, 1, '100001', '', '现金')");
    row("200001", "YS24020110001", "2024-02-01", 20, 0, "100001", "kh");
    row("200001", "XS24030210001", "2024-03-02", 100, 30, "100001", "kh");
    Comm::RecomputeLedger("200001", "kh", "2000-01-01");
    TF_Yskgl* w = F_Yskgl();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(shown(*w, 0), (QStringList{"200001||20|20", "200001|XS24030210001|0|90"}));
    EXPECT_EQ(w->pageModel(0)->text(0, "k_djtxt"), "期初应收");
    EXPECT_EQ(w->pageModel(0)->text(1, "kh_name"), "张三");
    w->pageGrid(0)->setCurrentRow(1);
    ui->info("该单据不需要收款！");  // collected later in full
    menuItem(*w, "单据收款(&Z)")->trigger();
    EXPECT_TRUE(ui->finished());
    exec("UPDATE jxc_lsxsd SET ls_hkje = 50");
    ui->modal("TF_Yskgl_Sk", [](QDialog& d) {
        Person q(&d);
        EXPECT_EQ(q.shown("tje"), "20");
        q.press(Qt::Key_F5);
        return d.result();
    });
    menuItem(*w, "单据收款(&Z)")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(num("SELECT ls_hkje FROM jxc_lsxsd"), 70);
}

// The till's sale without a salesman is a row of the walk-in customer's receivables like any other:
// the detail lists it (no staff name) beside the members' rows, and the summary counts the same rows.
class ReceivablesOfTheDayTest : public MemberBusiness {};

TEST_F(ReceivablesOfTheDayTest, RowsWithoutStaffAreListedAndAgreeWithTheSummary) {
    TF_Yskgl* w = F_Yskgl();
    w->FormActivate();
    const SqlRowModel* m = w->pageModel(0);
    QStringList detail;
    double owed = 0, paid = 0;
    for (int r = 0; r < m->totalRowCount(); ++r) {
        detail << m->text(r, "k_ghskh") + "|" + m->text(r, "gl_djh") + "|" + m->text(r, "u_name") + "|" +
                      Comm::NumText(m->value(r, "k_ljje").toDouble());
        owed += m->value(r, "k_yfje").toDouble();
        paid += m->value(r, "k_sfje").toDouble();
    }
    EXPECT_EQ(detail, (QStringList{"100001|XS24032010003||0", "200001|XS24032010001|赵业务|60",
                                   "200001|XT24032010001|默认员工|10", "200002|XS24032010002|赵业务|30"}));
    Person(w).click("rHzb");
    const SqlRowModel* sum = w->pageModel(1);
    double sumOwed = 0, sumPaid = 0;
    for (int r = 0; r < sum->totalRowCount(); ++r) {
        sumOwed += sum->value(r, "yfje").toDouble();
        sumPaid += sum->value(r, "sfje").toDouble();
    }
    EXPECT_EQ(Comm::NumText(owed) + "/" + Comm::NumText(paid), "130/90");
    EXPECT_EQ(Comm::NumText(sumOwed) + "/" + Comm::NumText(sumPaid), "130/90");
}

}  // namespace partner_ledger_test

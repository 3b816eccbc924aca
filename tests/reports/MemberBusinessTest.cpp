#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "reports/Xsdjcx.h"
#include "reports/Ywyxstj.h"
#include "reports/Yyfx.h"
#include "sales/Xsth_Search.h"
#include "sales/Xsth_Search_KhSele.h"
#include "tests/reports/MemberBusiness.h"

namespace member_business_test {

class MemberBusinessTest : public MemberBusiness {
protected:
    static QStringList rows(const SqlRowModel* m, const QStringList& fields) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = m->value(r, f);
                cells << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
            }
            out << cells.join('|');
        }
        return out;
    }
};

// The documents landed as entered: the sales on account, the till's sale without salesman, the return
// owing its refund (stored negative).
TEST_F(MemberBusinessTest, TheDayIsPostedAsTheWindowsWroteIt) {
    const DBO::Rows sales =
        DBO::OpenSelectSql("SELECT gl_djh, kh_sn, u_sn, ls_yfje, ls_sfje FROM jxc_lsxsd ORDER BY gl_djh");
    QStringList got;
    for (int r = 0; r < sales.count(); ++r)
        got << QStringList{sales.text(r, "gl_djh"), sales.text(r, "kh_sn"), sales.text(r, "u_sn"),
                           QString::number(sales.num(r, "ls_yfje")), QString::number(sales.num(r, "ls_sfje"))}
                   .join('|');
    EXPECT_EQ(got, (QStringList{kSaleWang + "|200001|100002|100|40", kSaleLi + "|200002|100002|50|20",
                                kTill + "|100001||30|30"}));
    const DBO::Rows ret = DBO::OpenSelectSql("SELECT gl_djh, kh_sn, th_yfje, th_sfje FROM jxc_xsthd");
    ASSERT_EQ(ret.count(), 1);
    EXPECT_EQ(ret.text(0, "gl_djh"), kReturn);
    EXPECT_EQ(ret.num(0, "th_yfje"), -50);
    EXPECT_EQ(ret.num(0, "th_sfje"), 0);
}

// 营业分析 sums the receivable side over the members who bought, the walk-in one included: 100 + 50 + 30
// less the return's 50 owed, 40 + 20 + 30 received; the customer sharing 王小明's number adds nothing.
TEST_F(MemberBusinessTest, BusinessAnalysisCountsEveryMembersLedgerRow) {
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    EXPECT_EQ(w->value(QStringLiteral("yskh"))->text(), "130.00元");
    EXPECT_EQ(w->value(QStringLiteral("sskh"))->text(), "90.00元");
    EXPECT_EQ(w->value(QStringLiteral("khds"))->text(), "0");
    // A member whose card is no longer in use drops out, as a disabled supplier does.
    exec("UPDATE jxc_hyxx SET hy_status = 0 WHERE hy_sn = ?", {kLi});
    w->FormActivate();
    EXPECT_EQ(w->value(QStringLiteral("yskh"))->text(), "80.00元");
    EXPECT_EQ(w->value(QStringLiteral("sskh"))->text(), "70.00元");
}

// The salesman's row and the per-member grid under it agree: 150 sold, 60 received, 90 open, split
// over 王小明 (100/40/60) and 李四 (50/20/30); every other member shows zeros.
TEST_F(MemberBusinessTest, SalesmanRowAndItsMembersAgree) {
    TF_Ywyxstj w;
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    int row = -1;
    for (int r = 0; r < m->totalRowCount(); ++r)
        if (m->text(r, "u_sn") == "100002") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows(m, {"u_name", "yfje", "hjje", "sfje", "wfje"}).at(row), "赵业务|150|150|60|90");
    w.pageGrid(TF_Ywyxstj::Performance)->setCurrentRow(row);
    SqlRowModel* members = w.pageLinesModel(TF_Ywyxstj::Performance);
    EXPECT_EQ(rows(members, {"kh_sn", "kh_name", "hjje", "sfje", "wfje"}),
              (QStringList{"100001|无卡客户|0|0|0", "200001|王小明|100|40|60", "200002|李四|50|20|30"}));
    double hjje = 0, sfje = 0, wfje = 0;
    for (int r = 0; r < members->totalRowCount(); ++r) {
        hjje += members->value(r, "hjje").toDouble();
        sfje += members->value(r, "sfje").toDouble();
        wfje += members->value(r, "wfje").toDouble();
    }
    EXPECT_EQ(QStringList({QString::number(hjje), QString::number(sfje), QString::number(wfje)}).join('|'),
              "150|60|90");
}

// A return taken by the salesman himself, its refund of 50 still owed: 王小明's sum sold falls to 50 and
// what is open to 10 (50 sold less 40 received), never rises by the refund.
TEST_F(MemberBusinessTest, AReturnOwingItsRefundLowersWhatIsOpen) {
    customerReturn(QStringLiteral("赵业务"));
    TF_Ywyxstj w;
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    int row = -1;
    for (int r = 0; r < m->totalRowCount(); ++r)
        if (m->text(r, "u_sn") == "100002") row = r;
    ASSERT_GE(row, 0);
    w.pageGrid(TF_Ywyxstj::Performance)->setCurrentRow(row);
    SqlRowModel* members = w.pageLinesModel(TF_Ywyxstj::Performance);
    int wang = -1;
    for (int r = 0; r < members->totalRowCount(); ++r)
        if (members->text(r, "kh_name") == QStringLiteral("王小明")) wang = r;
    ASSERT_GE(wang, 0);
    EXPECT_EQ(rows(members, {"kh_name", "hjje", "sfje", "wfje"}).at(wang), "王小明|50|40|10");
}

// "欠款单据查询" lists what still owes on either side: both sales on account and the return whose refund
// is still owed, at its stored sign; the till's paid sale is not among them.
TEST_F(MemberBusinessTest, ArrearsListTheReturnOwingItsRefund) {
    TF_Xsdjcx w;
    w.FormActivate();
    w.findChild<QAction*>("btnRQk")->trigger();
    EXPECT_EQ(rows(w.pageModel(0), {"gl_djh", "hy_name", "wfje"}),
              (QStringList{kSaleLi + "|李四|30", kSaleWang + "|王小明|60", kReturn + "|王小明|-50"}));
}

// The sales filter's picker lists members, found by card or mobile; the chosen name finds that member's
// sale and return, and the customer sharing the number is nowhere.
TEST_F(MemberBusinessTest, TheSalesFiltersPickerChoosesAMember) {
    TF_Xsth_Search* f = F_Xsth_Search();
    f->FormActivate();
    UiScript ui;
    ui.modal("TF_Xsth_Search_KhSele", [](QDialog& d) {
        Person p(&d);
        TF_Xsth_Search_KhSele* picker = F_Xsth_Search_KhSele();
        EXPECT_FALSE(picker->btnModi->isVisibleTo(picker));
        QStringList names;
        for (int r = 0; r < picker->model()->totalRowCount(); ++r)
            names << picker->model()->text(r, "kh_name");
        EXPECT_EQ(names, (QStringList{"无卡客户", "王小明", "李四"}));
        p.type("tkey", "13800000001");
        EXPECT_EQ(picker->grid->rowCount(), 1);
        p.type("tkey", "K002");
        EXPECT_EQ(picker->grid->rowCount(), 1);
        p.type("tkey", "K001");
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person p(f);
    p.click("btnGhs");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(p.shown("tkh"), "王小明");

    TF_Xsdjcx w;
    w.FormActivate();
    UiScript query;
    query.modal("TF_Xsth_Search", [](QDialog& d) {
        Person q(&d);
        q.type("tkh", "王小明");
        q.press(Qt::Key_F5);
        return d.result();
    });
    Person(&w).click("btn_ChaZhao");
    EXPECT_TRUE(query.finished());
    EXPECT_EQ(rows(w.pageModel(0), {"gl_djh", "hy_name"}),
              (QStringList{kSaleWang + "|王小明", kReturn + "|王小明"}));
}

}  // namespace member_business_test

/*
 * Tests the window that shows what one staff member has handled: documents with their goods lines,
 * totals, a remark and log entries. The fixture gives 小王 five documents that differ in kind,
 * warehouse and audit state, and shown() opens the window and selects him through the staff panel.
 * The document list and the totals apply different filters, so the same data must give different
 * answers. Viewing a document leads on to the report templates, chosen by the kind of document and
 * by the rights and settings in Comm.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommState.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "masterdata/Staff.h"
#include "masterdata/Ywygl.h"
#include "masterdata/Ywyrz_Add.h"
#include "masterdata/Ywyrz_Modi.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// 小王 handled a receipt of 100 in the main warehouse, a return of 30 in the shop's warehouse, an
// audited sale, a pending sale and an audited sale return.
class YwyglTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // The stopped clock supplies the default date of a new log entry, which is checked later.
        Comm::Clock::set(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
        // This warehouse is tied to user 100002; the binding test relies on the return CT1 being
        // the one document in it.
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_aname, ck_asn, ck_default, ck_pos) VALUES "
            "('100002', '门店仓', '店员,', '100002,', 0, 0)");
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jm, u_duty, u_tele, u_note, u_jy, ck_sn) VALUES "
            "('100002', '小王', 'XW', '业务员', '139', '老客户多', 0, '-1')");
        exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_forbid) VALUES ('K1', '甲商店', 0)");
        exec(
            "INSERT INTO jxc_jhd (j_sn, ck_sn, j_yfje, j_sfje, u_sn, j_status) VALUES "
            "('CJ1', '100001', 100, 80, '100002', 1)");
        exec(
            "INSERT INTO jxc_thd (gl_djh, ck_sn, th_yfje, th_sfje, u_sn, th_status) VALUES "
            "('CT1', '100002', 30, 30, '100002', 1)");
        // XS2 has status 0, so it is still pending. Its 50 is what tells the list and the totals
        // apart.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_yfje, ls_sfje, u_sn, ls_status) VALUES "
            "('XS1', 'K1', '100001', 200, 200, '100002', 1), ('XS2', 'K1', '100001', 50, 0, '100002', 0)");
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_yfje, th_sfje, u_sn, th_status) VALUES "
            "('XT1', 'K1', '100001', 20, 20, '100002', 1)");
        // Only the purchase and its return get goods lines; the lines add up to their documents,
        // 60 + 40 = 100 and 30.
        exec(
            "INSERT INTO jxc_goodslist (gl_djh, g_sn, g_name, dw_name, gl_sl, gl_dj, gl_zje, gl_taxje) "
            "VALUES "
            "('CJ1', '1001', '可乐', '瓶', 10, 6, 60, 0), ('CJ1', '1002', '雪碧', '瓶', 8, 5, 40, 0), "
            "('CT1', '1001', '可乐', '瓶', 5, 6, 30, 0)");
    }
    static QStringList column(SqlRowModel* m, const char* field) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QString::fromLatin1(field));
        return out;
    }
    // Returns the window with 小王 selected, after searching him by short code in small letters.
    // Tests that need settings or a role must set them before calling it.
    TF_Ywygl& shown() {
        TF_Ywygl& w = *F_Ywygl();
        w.FormActivate();
        Person(&w).fill(w.tkey, "xw");
        w.tkeyChange();
        EXPECT_FALSE(w.staffPanel->isHidden());
        EXPECT_EQ(w.staffPanel->grid->rowCount(), 1);
        QTest::keyClick(&w, Qt::Key_F5);  // takes the panel's row
        EXPECT_TRUE(w.staffPanel->isHidden());
        return w;
    }
};

TEST_F(YwyglTest, AuditedDocumentsAreListedWhileTheTotalsCountEveryDocument) {
    TF_Ywygl& w = shown();
    EXPECT_EQ(w.tname->text(), "小王");
    EXPECT_EQ(w.tduty->text(), "业务员");
    // XS2 is absent because it has not been audited.
    EXPECT_EQ(column(w.Q_Ywygl1, "djh"), QStringList({"CJ1", "CT1", "XS1", "XT1"}));
    EXPECT_EQ(column(w.Q_Ywygl1, "zflx"), QStringList({"采购进货", "采购退货", "商品销售", "销售退货"}));
    EXPECT_EQ(column(w.Q_Ywygl1, "ck_name"), QStringList({"主仓库", "门店仓", "主仓库", "主仓库"}));
    EXPECT_EQ(w.cxGrid1->footerText("djh"), "记录数：4");
    // 100 + 30 = 130.
    EXPECT_EQ(w.cgje->text(), "130");  // the return adds to the receipt
    // 200 + 50 + 20 = 270, with the sale return added as well.
    EXPECT_EQ(w.xsje->text(), "270");  // the pending sale counts too
    // The first row, CJ1, is current after loading, so its goods lines are shown without a click.
    EXPECT_EQ(column(w.Q_Ywygl2, "g_name"), QStringList({"可乐", "雪碧"}));
    // Moving to CT1 reloads the lines below: one line with quantity 5.
    w.cxGrid1->setCurrentRow(1);
    EXPECT_EQ(column(w.Q_Ywygl2, "sl"), QStringList({"5"}));
    // A total of zero is shown as an empty field; others are rounded to two decimals.
    EXPECT_EQ(Staff::TotalText(0), "");
    EXPECT_EQ(Staff::TotalText(12.345), "12.35");
}

TEST_F(YwyglTest, TheBindingNarrowsTheListButNotTheTotals) {
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '店员', '11')");
    // The binding needs the setting and an ordinary role as well as the user number.
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    Comm::adminSn = "100002";  // bound to the shop's warehouse only
    TF_Ywygl& w = shown();
    EXPECT_EQ(column(w.Q_Ywygl1, "djh"), QStringList({"CT1"}));
    // Both totals equal those of the unbound test, although three of the four documents are now
    // out of the list.
    EXPECT_EQ(w.cgje->text(), "130");
    EXPECT_EQ(w.xsje->text(), "270");
}

TEST_F(YwyglTest, ViewingADocumentPreviewsItsKindsTemplateAndIgnoresOtherNumbers) {
    Report::installShippedTemplates();
    // Own templates titled by their file names, to see which one the preview loaded.
    exec("INSERT INTO jxc_role (r_sn, r_name, qtcz, rcgl) VALUES ('100002', '店员', '0000000000', '11')");
    Comm::roleSn = "100002";
    // Has to follow the role row and roleSn, because the rights are worked out from them here; the
    // template names are read after it.
    Comm::LoadSystemParameters();  // no cost right: the price-free purchase layouts
    for (const QString& name : {QStringLiteral("cgjh2.fr3"), QStringLiteral("cgth2.fr3"),
                                Comm::salePrintTemplate, Comm::saleReturnPrintTemplate}) {
        QFile f(QDir(AppPaths::path("report")).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Overwrites the layout with a bare one whose title is its own file name, after the
        // shipped templates were installed.
        f.write(QStringLiteral("<report title='%1'/>").arg(name).toUtf8());
    }
    // An audited document in the purchase table whose number starts with neither CJ nor another
    // known kind: it is listed but has no layout.
    exec(
        "INSERT INTO jxc_jhd (j_sn, ck_sn, j_yfje, u_sn, j_status) VALUES ('DB9', '100001', 1, '100002', 1)");
    TF_Ywygl& w = shown();
    const std::pair<const char*, QString> cases[] = {{"CJ1", "cgjh2.fr3"},
                                                     {"CT1", "cgth2.fr3"},
                                                     {"XS1", Comm::salePrintTemplate},
                                                     {"XT1", Comm::saleReturnPrintTemplate},
                                                     {"DB9", {}}};
    // An empty title stands for no preview. Nothing is scripted then, and seen must stay empty.
    for (const auto& [number, title] : cases) {
        ASSERT_TRUE(w.cxGrid1->locate("djh", number));
        UiScript ui;
        QString seen;
        if (!title.isEmpty())
            ui.modal("dlgPrintPreview", [&seen](QDialog& d) {
                // The preview takes its window title from the report, which reveals the template
                // that was loaded.
                seen = d.windowTitle();
                return 0;
            });
        w.itemViewClick();
        EXPECT_TRUE(ui.finished()) << number;
        EXPECT_EQ(seen, title) << number;
    }
}

TEST_F(YwyglTest, ThePurchaseChooserComesFirstWhenItsSettingAsks) {
    Report::installShippedTemplates();
    // With this setting on, a purchase document asks for the layout before it is previewed.
    Comm::csCs011 = "1";
    TF_Ywygl& w = shown();
    // Row 0 is the purchase CJ1, the kind of document the chooser is for.
    w.cxGrid1->setCurrentRow(0);
    UiScript ui;
    // The chooser must be accepted for the preview to follow, and the script expects the two in
    // this order.
    ui.modal("F_PrinSele", [](QDialog&) { return int(QDialog::Accepted); });
    ui.modal("dlgPrintPreview", [](QDialog&) { return 0; });
    w.itemViewClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(YwyglTest, RemarkAndLogEntriesAreKeptPerStaffMember) {
    TF_Ywygl& w = shown();
    w.tabs->setCurrentIndex(1);
    EXPECT_EQ(w.tnote->toPlainText(), "老客户多");
    // The surrounding blanks are dropped when the remark is saved.
    Person(&w).type(w.tnote, "  只做批发  ");
    w.btnSaveNoteClick();
    EXPECT_EQ(value("SELECT u_note FROM jxc_user WHERE u_sn = '100002'"), "只做批发");

    UiScript ui;
    ui.modal("TF_Ywyrz_Add", [&ui](QDialog& dlg) {
        auto& d = static_cast<TF_Ywyrz_Add&>(dlg);
        EXPECT_EQ(d.tdate->date(), QDate(2024, 6, 3));
        Person(&d).type(d.tnote, "   ");
        ui.info("日志内容必须填写！");
        d.btnOKClick();
        // A refused OK leaves the result at 0, so the dialog has not been accepted and can be
        // corrected.
        EXPECT_EQ(d.result(), 0);
        // The straight quote is stored as ‘, as the next checks of the log show.
        Person(&d).type(d.tnote, "拜访'甲商店");
        d.btnOKClick();
        return d.result();
    });
    w.btnAddLogClick();
    EXPECT_EQ(column(w.Q_Ywyrz, "rz_note"), QStringList({"拜访‘甲商店"}));
    // Date and staff number are joined into one value: 2024-06-03 followed by 100002.
    EXPECT_EQ(value("SELECT rz_rq || u_sn FROM jxc_ywyrz"), "2024-06-03100002");

    ui.modal("TF_Ywyrz_Modi", [&ui](QDialog& dlg) {
        auto& d = static_cast<TF_Ywyrz_Modi&>(dlg);
        EXPECT_EQ(d.tnote->toPlainText(), "拜访‘甲商店");
        // An emptied note is refused when modifying too, and the stored text stays until the
        // second OK.
        d.tnote->clear();
        ui.info("日志内容必须填写！");
        d.btnOKClick();
        d.tdate->setDate(QDate(2024, 6, 1));
        Person(&d).type(d.tnote, "回访");
        d.btnOKClick();
        return d.result();
    });
    w.btnModiLogClick();
    EXPECT_EQ(value("SELECT rz_rq || rz_note FROM jxc_ywyrz"), "2024-06-01回访");

    // The first answer keeps the entry and the second deletes it, which is why the button is
    // clicked twice.
    ui.ask(false, "您确定要删除该日志信息吗！").ask(true, "您确定要删除该日志信息吗！");
    w.btnDeleLogClick();
    w.btnDeleLogClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w.Q_Ywyrz->rowCount(), 0);
    // The list is empty and no dialog is scripted, so the click has to return without opening one.
    w.btnModiLogClick();  // nothing to change: no dialog
}

TEST_F(YwyglTest, EscHidesThePanelFirstAndTheStaffListReloadsItAfterwards) {
    TF_Ywygl& w = *F_Ywygl();
    w.FormActivate();
    // Without any search the window already shows someone, so the fields are not blank at the
    // start.
    EXPECT_EQ(w.tname->text(), "默认员工");  // the first one is taken at once
    w.btnQueryClick();
    EXPECT_FALSE(w.staffPanel->isHidden());
    // While the panel is open, Esc closes the panel and not the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.staffPanel->isHidden());
    UiScript ui;
    // The scripted staff list adds a person behind the window's back, as a user could do there.
    ui.modal("TF_User", [](QDialog&) {
        DBO::ExecSqlText(
            "INSERT INTO jxc_user (u_sn, u_name, u_jy, ck_sn) VALUES ('100003', '小李', 0, '-1')");
        return 0;
    });
    w.btnUserClick();
    EXPECT_TRUE(ui.finished());
    Person(&w).fill(w.tkey, "小李");
    w.tkeyChange();
    // The person can be found only if the panel read the staff again after the list was closed.
    EXPECT_EQ(w.staffPanel->grid->rowCount(), 1);
}

}  // namespace

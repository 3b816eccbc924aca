/*
 * Tests the supplier account window: choosing a supplier loads its documents, the lines of the
 * current document, three amounts, its contacts and its note. SetUp adds one supplier with an
 * opening balance and fixes the clock; tests then insert rows straight into the tables and call
 * chooseSupplier to make the window read them. Rights, the warehouse binding and the print
 * template sit in Comm, shared state that is set before the call that depends on it. In each test
 * FormActivate runs before a supplier is chosen.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "masterdata/GhsZhgl.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghslx_Add.h"
#include "masterdata/Ghslx_Modi.h"
#include "masterdata/PartnerOps.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class GhsZhglTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
        Partners::SupplierInput in;
        in.name = "甲供";
        in.opening = 300;
        // AddSupplier returns the new number, which the tests choose in place of the built-in
        // supplier 100001.
        sn = Partners::AddSupplier(in);
        // Not activated here, so a test can still insert rows or set rights before the window
        // first loads.
        w = F_GhsZhgl();
    }
    QString sn;
    TF_GhsZhgl* w = nullptr;
    QStringList amounts() const { return {w->wfyf->text(), w->wfsf->text(), w->wfqk->text()}; }
    // Status 0 is a pending document and 1 an audited one; the supplier is the fixture's and the
    // warehouse is 100001.
    void receipt(const QString& number, int status, double due, double paid) {
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje, j_status, j_jhrq) "
            "VALUES (?, ?, '100001', '100001', ?, ?, ?, '2030-01-10')",
            {number, sn, due, paid, status});
    }
};

TEST_F(GhsZhglTest, AmountsComeFromAuditedDocumentsAndTheNewestBalance) {
    Comm::canSeeCost = true;
    receipt("CJ30011010001", 0, 500, 0);  // pending: neither listed nor summed
    w->FormActivate();
    EXPECT_EQ(w->ghsSn(), "100001");  // the first active supplier
    w->chooseSupplier(sn);
    EXPECT_EQ(w->lblName->text(), "甲供");
    EXPECT_EQ(w->gridDocs->rowCount(), 0);
    EXPECT_EQ(amounts(), QStringList({"0", "0", "0"}));  // the opening 300 is not read without documents

    receipt("CJ30011010002", 1, 100.5, 40);
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje) VALUES ('CJ30011010002', '1', 10.05, "
        "10, "
        "100.5, 100.5)");
    exec(
        "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_yfje, th_sfje, th_status) VALUES "
        "('CT30011010001', ?, '100001', -20, 0, 1)",
        {sn});
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_type, k_ghskh, k_rq, k_yfje, k_ljje) VALUES "
        "('CJ30011010002', 'ghs', ?, '2030-01-10', 100.5, 360.5)",
        {sn});
    w->chooseSupplier(sn);
    ASSERT_EQ(w->gridDocs->rowCount(), 2);
    EXPECT_EQ(w->gridDocs->value(0, "zflx").toString(), "进货单");
    EXPECT_EQ(w->gridDocs->value(1, "zflx").toString(), "退货单");
    EXPECT_EQ(w->gridDocs->footerText("djh"), "记录数：2");
    // 80.5 is 100.5 less the return's 20, and 40 is what was paid. 360.5 is read from the newest
    // k_ljje, not worked out: 300 + 80.5 - 40 would give 340.5.
    EXPECT_EQ(amounts(), QStringList({"80.5", "40", "360.5"}));
    EXPECT_EQ(w->gridLines->rowCount(), 1);  // the first document's lines
    w->gridDocs->setCurrentRow(1);
    // No lines were inserted for the return, so an empty grid shows that moving the current row
    // reloads the lines.
    EXPECT_EQ(w->gridLines->rowCount(), 0);

    // The binding: an operator of no warehouse sees none of its documents.
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    Comm::adminSn = "100009";
    // Both documents sit in warehouse 100001. The changed setting and operator take effect here,
    // where the documents are read again.
    w->chooseSupplier(sn);
    EXPECT_EQ(w->gridDocs->rowCount(), 0);
}

TEST_F(GhsZhglTest, ReturnsPreviewWithoutCostsForAnOperatorWithoutTheRight) {
    // Templates told apart by their titles.
    QDir().mkpath(AppPaths::path("report"));
    for (const auto& [file, title] :
         {std::pair{"cgth.fr3", "含成本退货单"}, std::pair{"cgth2.fr3", "无成本退货单"}}) {
        // Both files are copies of one built-in template with a different title, so the preview's
        // window title tells which file was loaded.
        QFile in(QStringLiteral(":/report/cgth2.fr3"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(in.readAll());
        xml.replace(QStringLiteral("title=\"采购退货单\""),
                    QStringLiteral("title=\"%1\"").arg(QString::fromUtf8(title)));
        QFile out(QDir(AppPaths::path("report")).filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
    }
    exec(
        "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_yfje, th_sfje, th_status) VALUES "
        "('CT30011010001', ?, '100001', -20, 0, 1)",
        {sn});
    // The setting names the template with costs; without the right, cgth2.fr3 is taken in its
    // place.
    Comm::purchaseReturnPrintTemplate = QStringLiteral("cgth.fr3");
    Comm::canSeeCost = false;
    w->FormActivate();
    w->chooseSupplier(sn);
    UiScript ui;
    ui.modal("dlgPrintPreview", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "无成本退货单");
        return 0;
    });
    w->previewDocument();
    // The right is looked up at each preview, so the same window switches template without
    // reloading.
    Comm::canSeeCost = true;
    ui.modal("dlgPrintPreview", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "含成本退货单");
        return 0;
    });
    w->previewDocument();
    // Not from the second tab.
    w->pageControl->setCurrentIndex(1);
    // No third preview is scripted, so the call must do nothing on this tab.
    w->previewDocument();
    EXPECT_TRUE(ui.finished());
}

TEST_F(GhsZhglTest, ContactsAndTheNoteStayWithTheChosenSupplier) {
    exec("INSERT INTO jxc_user (u_sn, u_name, u_jy) VALUES ('100002', '小王', 0), ('100003', '停用者', 1)");
    w->FormActivate();
    w->chooseSupplier(sn);
    UiScript ui;
    // ui is captured so that the refusal can be queued from inside the running dialog, just before
    // the click that raises it.
    ui.modal("TF_Ghslx_Add", [&ui](QDialog& d) {
        auto& f = static_cast<TF_Ghslx_Add&>(d);
        EXPECT_EQ(f.comUser->count(), 2);  // the disabled one is not offered
        EXPECT_EQ(f.tdate->date(), QDate(2030, 1, 10));
        Person(&f).type(f.tnote, "   ");
        ui.info("联系内容必须填写！");
        // Blank text is refused and the dialog stays open, which allows the second attempt below.
        f.btnOKClick();
        f.comUser->setCurrentText("小王");
        Person(&f).type(f.tnote, " 催交货 ");
        f.btnOKClick();
        return d.result();
    });
    w->btnLxAddClick();
    // The note is trimmed, 小王 is stored by number, and the date is the clock's.
    EXPECT_EQ(
        DBO::QueryValue("SELECT lx_note || '|' || u_sn || '|' || ghs_sn || '|' || lx_rq FROM jxc_ghslx"),
        "催交货|100002|" + sn + "|2030-01-10");
    ASSERT_EQ(w->gridLx->rowCount(), 1);
    EXPECT_EQ(w->gridLx->value(0, "u_name").toString(), "小王");

    ui.modal("TF_Ghslx_Modi", [](QDialog& d) {
        auto& f = static_cast<TF_Ghslx_Modi&>(d);
        EXPECT_EQ(f.comUser->currentText(), "小王");
        EXPECT_EQ(f.tnote->toPlainText(), "催交货");
        Person(&f).type(f.tnote, "已交货");
        f.btnOKClick();
        return d.result();
    });
    // The contact just added is the grid's one row, so it is the one modified here and deleted
    // later.
    w->btnLxModiClick();
    EXPECT_EQ(DBO::QueryValue("SELECT lx_note FROM jxc_ghslx"), "已交货");

    // The supplier list opened from here leaves the chosen supplier's note in place.
    ui.modal("TF_Ghsgl", [](QDialog&) { return 0; });
    w->btnGhsglClick();
    w->pageControl->setCurrentIndex(1);
    Person(w).type(w->tnote, " 月结 ");
    w->btnSaveNoteClick();
    EXPECT_EQ(DBO::QueryValue("SELECT ghs_note FROM jxc_ghsxx WHERE ghs_sn = ?", {sn}), "月结");

    ui.ask(true, "您确定要删除该联系信息吗！");
    w->btnLxDeleClick();
    EXPECT_EQ(w->gridLx->rowCount(), 0);
    EXPECT_TRUE(ui.finished());
}

// "供货商账务" opens the supplier accounts by name with the shown supplier's name and number.
TEST_F(GhsZhglTest, TheAccountsButtonOpensTheSupplierAccountsForTheShownSupplier) {
    QDialog accounts;
    accounts.setObjectName(QStringLiteral("TF_WlzwGhs"));
    Openers::Register(WindowNames::TF_WlzwGhs, [&accounts] { return &accounts; });
    w->FormActivate();
    w->chooseSupplier(sn);
    // A different supplier is put in the slot first, so finding sn there proves that the button
    // wrote it.
    Comm::argGhsSn = QStringLiteral("100001");
    auto* button = w->findChild<QPushButton*>(QStringLiteral("btnGhszw"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    QString extra, slot;
    // The arguments are copied while the dialog is open, since argExtra is empty again once it has
    // closed.
    ui->modal(QStringLiteral("TF_WlzwGhs"), [&](QDialog&) {
        extra = Comm::argExtra;
        slot = Comm::argGhsSn;
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(extra, "甲供");
    EXPECT_EQ(slot, sn);
    EXPECT_TRUE(Comm::argExtra.isEmpty());
}

TEST_F(GhsZhglTest, PickerFindsSuppliersByNameShortCodeOrNumber) {
    w->FormActivate();
    // jg is the short code of 甲供, typed in lower case; pick() then takes the single hit and hides
    // the panel.
    Person(w).fill(w->tkey, "jg");
    w->btnQueryClick();
    ASSERT_EQ(w->RzPanel_Ghs1->grid->rowCount(), 1);
    EXPECT_TRUE(w->RzPanel_Ghs1->pick());
    EXPECT_EQ(w->ghsSn(), sn);
    EXPECT_TRUE(w->RzPanel_Ghs1->isHidden());
}

}  // namespace

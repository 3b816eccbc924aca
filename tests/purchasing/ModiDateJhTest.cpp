/*
 * Exercises the dialog that changes a saved pending receipt, opened from the purchase window's
 * pending tab. SetUp stores a receipt and lines directly in the database, activates the window and
 * lists the pending documents; redate then presses the button and lets a test body act as the
 * user. Afterwards the tests read the head in jxc_jhd and the lines in jxc_jhsp, because a new
 * date changes the document number that joins the two.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgjh.h"
#include "purchasing/ModiDateJh.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The number holds the date as yymmdd, 240305, followed by a counter that starts a day at 10001,
// so a new date means a new number.
const QString kDoc = QStringLiteral("CJ24030510001");

// A pending receipt of the 5th with lines of li and of wang; zhao's working lines hold the first
// number of the 8th; li has a working line in the window.
class ModiDateJhTest : public PurchaseFixture {
protected:
    TF_Cgjh* w = nullptr;

    // The base SetUp puts the clock on the 5th, so the 20th has to be set after it. Entry numbers
    // then begin with CJ240320 and cannot mix with those of the 5th and the 8th.
    void SetUp() override {
        PurchaseFixture::SetUp();
        Comm::canChangeDocDate = true;
        Comm::csKp = "1";
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES "
            "('200001', '青禾批发', 'QHPF', 0, 0), ('200002', '停用商行', 'TY', 0, 1)");
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '二号仓')");
        exec("INSERT INTO jxc_user (u_sn, u_name, u_cg, u_jy) VALUES ('100002', '赵采购', 1, 0)");
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
            "j_status, "
            "j_fpno, j_fpje, j_yhje) VALUES (?, '100001', '100001', '2024-03-05', 10, 10, '100001', '', "
            "'li', 0, "
            "'FP1', 10, 0)",
            {kDoc});
        line(kDoc, "li");
        line(kDoc, "wang");
        line(QStringLiteral("CJ24030810001"), "zhao");
        w = F_Cgjh();
        w->FormActivate();
        // This line needs the number the window holds, so it is stored after FormActivate;
        // openGridViewData then loads it.
        line(w->currentDocNo, "li");
        w->openGridViewData(w->currentDocNo);
        w->pageControl->setCurrentIndex(1);
        w->btnSearch2Click();
    }
    // Stores one line worth 5; the two lines of kDoc add up to the 10 in its head.
    static void line(const QString& number, const char* op) {
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
            "jh_rksl, "
            "jh_qxsl, jh_dzl, a_name) VALUES (?, 'G1', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, ?)",
            {number, QString::fromLatin1(op)});
    }
    // Opens the dialog from the pending tab; `body` plays the user.
    void redate(const std::function<void(TF_ModiDateJh&)>& body) {
        // The body is registered before the click that opens the dialog, and finished() checks
        // that it was used up. The body closes the dialog itself, by button or key.
        UiScript ui;
        ui.modal("F_ModiDateJh", [&](QDialog&) {
            EXPECT_EQ(Comm::argSource, "cgjh");
            body(*F_ModiDateJh());
            return F_ModiDateJh()->result();
        });
        w->btnModiDate->click();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(ModiDateJhTest, RedatingRenumbersTheDocumentAndEveryOperatorsLines) {
    const QString provisional = w->currentDocNo;
    redate([](TF_ModiDateJh& d) {
        EXPECT_EQ(d.gldjh->text(), kDoc);
        EXPECT_EQ(d.comGhs->currentText(), QStringLiteral("普通供货商"));
        EXPECT_EQ(KeyedCombo::indexOfKey(d.comGhs, "200002"), -1);  // disabled suppliers are not offered
        EXPECT_EQ(d.tfpno->text(), "FP1");
        EXPECT_TRUE(d.tfpno->isVisibleTo(&d));
        // zhao's working lines hold the first number of the 8th.
        Person person(&d);
        const auto pick = [&](const QDate& day) {
            person.pickDay(d.dateCg, day);
            EXPECT_EQ(d.dateCg->date(), day);
        };
        // 10001 of the 8th is held by lines that have no head, and still the count goes on at
        // 10002. Back on the 5th the document gets its own number again instead of the next free
        // one.
        pick(QDate(2024, 3, 8));
        EXPECT_EQ(d.gldjh->text(), "CJ24030810002");
        pick(QDate(2024, 3, 5));
        EXPECT_EQ(d.gldjh->text(), kDoc);
        pick(QDate(2024, 3, 8));
        KeyedCombo::selectKey(d.comGhs, "200001");
        d.btnSave->click();
    });
    const QString moved = QStringLiteral("CJ24030810002");
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_jhd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "j_sn"), moved);
    EXPECT_EQ(h.text(0, "j_jhrq"), "2024-03-08");
    EXPECT_EQ(h.text(0, "ghs_sn"), "200001");
    // The lines of li and wang both moved, although li alone did the saving.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {moved}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {kDoc}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = 'CJ24030810001'"), 1);
    // The pending list shows the document under its new number with its lines.
    EXPECT_EQ(w->pendingNumber(), moved);
    EXPECT_EQ(w->cxGrid3->rowCount(), 2);
    // The entry tab's number is drawn again; li's working line goes along.
    EXPECT_EQ(w->currentDocNo, "CJ24032010001");
    EXPECT_EQ(w->workingLineCount(), 1);
    // The number may come out the same as before; only if it changed must the old one be left
    // without lines.
    if (provisional != w->currentDocNo) {
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {provisional}), 0);
    }
}

TEST_F(ModiDateJhTest, SavingWithoutANewDateKeepsTheNumberAndWritesTheOtherFields) {
    redate([](TF_ModiDateJh& d) {
        KeyedCombo::selectKey(d.comCk2, "100002");
        KeyedCombo::selectKey(d.comUser, "100002");
        Person person(&d);
        // j_fpno is stored without the spaces typed around it.
        person.type(d.tfpno, QStringLiteral("  FP-2024 "));
        person.type("tfpje", "88.5");
        person.press(Qt::Key_F5);
    });
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_jhd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "j_sn"), kDoc);
    EXPECT_EQ(h.text(0, "j_jhrq"), "2024-03-05");
    EXPECT_EQ(h.text(0, "ck_sn"), "100002");
    EXPECT_EQ(h.text(0, "u_sn"), "100002");
    EXPECT_EQ(h.text(0, "j_fpno"), "FP-2024");
    EXPECT_EQ(h.num(0, "j_fpje"), 88.5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {kDoc}), 2);
}

TEST_F(ModiDateJhTest, ExitWritesNothing) {
    redate([](TF_ModiDateJh& d) {
        Person(&d).pickDay(d.dateCg, QDate(2024, 3, 8));
        EXPECT_EQ(d.dateCg->date(), QDate(2024, 3, 8));
        d.btnExit->click();
    });
    // Picking a day changes only what the dialog shows; without a save, head and lines stay under
    // the old number.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd WHERE j_sn = ? AND j_jhrq = '2024-03-05'", {kDoc}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {kDoc}), 2);
}

}  // namespace

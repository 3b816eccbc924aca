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
#include "sales/ModiDateXs.h"
#include "tests/sales/SalesLineFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kDoc = QStringLiteral("XS24030510001");

// On the 20th: a pending sale of the 5th, stored with its time, with the discount line first and lines
// of li and wang; zhao's working lines hold the first number of the 8th; li has a working line in the
// window.
class ModiDateXsTest : public SalesLineFixture {
protected:
    void SetUp() override {
        SalesLineFixture::SetUp();
        Comm::csKp = "1";
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
        exec("INSERT INTO jxc_user (u_sn, u_name, u_xs, u_jy) VALUES ('100002', '赵销售', 1, 0)");
        sale(kDoc, "200001", "100001", 0, {"00000000", "G1", "G5"}, 10,
             QStringLiteral("2024-03-05 10:20:00"));
        exec("UPDATE jxc_lsxsd SET ls_fpno = 'FP1', ls_fpje = 30 WHERE gl_djh = ?", {kDoc});
        exec("UPDATE jxc_lsxssp SET a_name = 'wang' WHERE g_sn = 'G5'");
        line(QStringLiteral("XS24030810001"), "zhao");
        w->FormActivate();
        Comm::argKhSn = QStringLiteral("200001");
        line(w->currentDocNo, "li");
        w->openGridViewData(w->currentDocNo);
        w->pageControl->setCurrentIndex(1);
        w->btnSearch2Click();
    }
    static void line(const QString& number, const char* op) {
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, a_name) VALUES (?, 'G1', 5, "
            "1, 5, 1, ?)",
            {number, QString::fromLatin1(op)});
    }
    // Opens the dialog from the pending tab's "更改日期"; `body` plays the user.
    int redate(const std::function<void(TF_ModiDateXs&, Person&)>& body) {
        UiScript ui;
        int result = -1;
        ui.modal("F_ModiDateXs", [&](QDialog&) {
            TF_ModiDateXs& d = *F_ModiDateXs();
            Person person(&d);
            body(d, person);
            return result = d.result();
        });
        w->btnModiDate->click();
        EXPECT_TRUE(ui.finished());
        return result;
    }
    static QString header(const char* field) {
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM jxc_lsxsd").arg(QLatin1String(field)));
    }
};

QString future(const QString& picked) {
    return QStringLiteral("您选择的日期：") + picked +
           QStringLiteral("，\r\n\r\n大于计算机的当前日期：2024-03-20，") +
           QStringLiteral("\r\n\r\n确认继续吗？");
}

TEST_F(ModiDateXsTest, ADayGivesThatDaysNumberAndTheSaleMovesWithEveryLine) {
    const QString provisional = w->currentDocNo;
    redate([](TF_ModiDateXs& d, Person& person) {
        EXPECT_EQ(d.windowTitle(), "修改开单日期");
        EXPECT_EQ(d.gldjh->text(), kDoc);
        EXPECT_EQ(d.dateCg->date(), QDate(2024, 3, 5));
        EXPECT_EQ(d.tfpno->text(), "FP1");
        EXPECT_EQ(d.comCk2->currentText(), person.shown("comCk2"));
        QStringList seen;
        for (const QDate day : {QDate(2024, 3, 8), QDate(2024, 3, 5), QDate(2024, 3, 1)}) {
            person.pickDay(d.dateCg, day);
            seen << d.gldjh->text();
        }
        // Zhao's working lines hold the first number of the 8th; the opening date gives the opening number.
        EXPECT_EQ(seen, QStringList({"XS24030810002", kDoc, "XS24030110001"}));
        // A day after today is asked about; "no" puts the opening date and number back.
        UiScript ui;
        ui.ask(false, future(QStringLiteral("2024-03-22")));
        person.pickDay(d.dateCg, QDate(2024, 3, 22));
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(d.dateCg->date(), QDate(2024, 3, 5));
        EXPECT_EQ(d.gldjh->text(), kDoc);
        person.pickDay(d.dateCg, QDate(2024, 3, 8));
        person.press(Qt::Key_F5);
    });
    const QString moved = QStringLiteral("XS24030810002");
    EXPECT_EQ(header("gl_djh"), moved);
    EXPECT_EQ(header("ls_xsrq"), "2024-03-08");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ?", {moved}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ?", {kDoc}), 0);
    EXPECT_EQ(column("SELECT a_name FROM jxc_lsxssp WHERE gl_djh = 'XS24030810001'"), QStringList({"zhao"}));
    // The pending list shows the sale under its new number; the entry tab's number is drawn again for
    // the window's date and li's working line goes along.
    EXPECT_EQ(w->pendingNumber(), moved);
    EXPECT_EQ(w->cxGrid3->rowCount(), 3);
    EXPECT_EQ(w->currentDocNo, "XS24032010001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = 'li'", {w->currentDocNo}),
              1);
    if (provisional != w->currentDocNo) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ?", {provisional}), 0);
    }
}

TEST_F(ModiDateXsTest, HandlerAndInvoiceAloneKeepNumberAndDayAndDropTheTime) {
    EXPECT_EQ(redate([](TF_ModiDateXs& d, Person& person) {
                  EXPECT_TRUE(d.tfpno->isVisibleTo(&d));
                  person.choose("comUser", "赵销售");
                  person.type("tfpno", "  FP-2024 ");
                  person.type("tfpje", "88.5");
                  person.press(Qt::Key_F5);
              }),
              QDialog::Accepted);
    EXPECT_EQ(header("gl_djh"), kDoc);
    EXPECT_EQ(header("ls_xsrq"), "2024-03-05");
    EXPECT_EQ(header("u_sn"), "100002");
    EXPECT_EQ(header("ck_sn"), "100001");
    EXPECT_EQ(header("ls_fpno"), "FP-2024");
    EXPECT_DOUBLE_EQ(header("ls_fpje").toDouble(), 88.5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ?", {kDoc}), 3);
}

TEST_F(ModiDateXsTest, AnotherWarehouseMustKeepEveryGoodsAndHaveTheStock) {
    // The second warehouse keeps G1 only; the discount line is no goods and is not looked for.
    EXPECT_NE(redate([&](TF_ModiDateXs& d, Person& person) {
                  person.choose("comCk2", "二号仓");
                  UiScript ui;
                  ui.info(QStringLiteral("当前仓库中不存在商品：“G5”，不能更换仓库！"));
                  person.press(Qt::Key_F5);
                  EXPECT_TRUE(ui.finished());
                  EXPECT_TRUE(d.isVisible());
                  person.press(Qt::Key_Escape);
              }),
              QDialog::Accepted);
    EXPECT_EQ(header("ck_sn"), "100001");

    // With a row for G5 but too little stock there: asked with negative stock allowed, else refused.
    exec("INSERT INTO jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl) VALUES ('100002', 'G5', 1, 1)");
    struct Case {
        const char* kc;
        bool ask, yes;
        const char* warehouse;
    };
    for (const Case& c : {Case{"0", false, false, "100001"}, Case{"1", true, false, "100001"},
                          Case{"1", true, true, "100002"}}) {
        SCOPED_TRACE(std::string(c.kc) + (c.yes ? " yes" : ""));
        Comm::csKc = QString::fromLatin1(c.kc);
        redate([&](TF_ModiDateXs& d, Person& person) {
            person.choose("comCk2", "二号仓");
            UiScript ui;
            if (c.ask)
                ui.ask(c.yes);
            else
                ui.info();
            person.press(Qt::Key_F5);
            EXPECT_TRUE(ui.finished());
            EXPECT_NE(ui.shown().value(0).indexOf(QStringLiteral("G5")), -1)
                << ui.shown().value(0).toStdString();
            if (d.isVisible()) person.press(Qt::Key_Escape);
        });
        EXPECT_EQ(header("ck_sn"), c.warehouse);
    }
}

TEST_F(ModiDateXsTest, AMoveFailingHalfWayLeavesTheSaleAsItWas) {
    redate([](TF_ModiDateXs& d, Person& person) {
        person.pickDay(d.dateCg, QDate(2024, 3, 8));
        TestDb::RefuseWrites(QStringLiteral("no_line_move"), QStringLiteral("jxc_lsxssp"),
                             QStringLiteral("UPDATE"));
        EXPECT_ANY_THROW(d.btnSaveClick());
        TestDb::DropRefusal(QStringLiteral("no_line_move"), QStringLiteral("jxc_lsxssp"));
    });
    EXPECT_EQ(header("gl_djh"), kDoc);
    EXPECT_EQ(header("ls_xsrq"), "2024-03-05 10:20:00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = ?", {kDoc}), 3);
}

}  // namespace

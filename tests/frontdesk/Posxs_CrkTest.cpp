#include <QLabel>

#include "core/money/CommShift.h"
#include "frontdesk/Posxs_Crk.h"
#include "frontdesk/Posxs_Crk_Add.h"
#include "kit/PeriodMenu.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Cash movements of the tills (with a time) and of the back office (date alone), two cashiers whose
// names contain one another.
class Posxs_CrkTest : public PosFixture {
protected:
    void SetUp() override {
        PosFixture::SetUp();
        exec(
            "INSERT INTO jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, a_name2) VALUES "
            "('RK24031910001', '2024-03-19 08:00:00', 'r', 200, '', '小李', ''), "
            "('CK24032010001', '2024-03-20 21:30:00', 'c', 50, '', '小李子', ''), "
            "('RK24032010001', '2024-03-20', 'r', 30, '', '小李', 'admin'), "
            "('XX24032010001', '2024-03-20', 'x', 99, '', '小李', '')");
    }
    // "入款"/"出款" answered by a person typing the amount and pressing F5, then Enter or Esc on the
    // question; returns what the dialog showed as its number.
    static QString enter(TF_Posxs_Crk* w, const char* button, const QString& amount, bool yes,
                         const std::function<void()>& meanwhile = {}) {
        QString shown;
        UiScript ui;
        ui.modal("TF_Posxs_Crk_Add", [&](QDialog& d) {
            Person p(&d);
            shown = p.shown("lblDjh");
            p.choose("comUser", "小李子");
            p.type("tje", amount);
            if (meanwhile) meanwhile();
            if (yes)
                ui.enter();
            else
                ui.esc();
            p.press(Qt::Key_F5);
            return d.result();
        });
        Person(w).click(button);
        EXPECT_TRUE(ui.finished());
        return shown;
    }
};

TEST_F(Posxs_CrkTest, ListsEveryMovementOfThePeriodInItsColumn) {
    TF_Posxs_Crk* w = F_Posxs_Crk();
    w->FormActivate();
    // Newest first; a back-office entry without a time is inside its day; unknown kinds are not listed.
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"RK24032010001", "CK24032010001", "RK24031910001"}));
    EXPECT_EQ(column(*w, 0, "dnote"), (QStringList{"POS 入款", "POS 出款", "POS 入款"}));
    EXPECT_EQ(column(*w, 0, "ckje"), (QStringList{"0", "50", "0"}));
    EXPECT_EQ(column(*w, 0, "a_name2"), (QStringList{"admin", "", ""}));
    w->pagePeriod(0)->choose(Period::Preset::Today);
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"RK24032010001", "CK24032010001"}));
    // A cashier's name within another's lists both.
    Person p(w);
    p.choose("comCashier", "小李");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->pageGrid(0)->totalRowCount(), 2);
    p.choose("comCashier", "小李子");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), QStringList{"CK24032010001"});
}

TEST_F(Posxs_CrkTest, EntryRefusesZeroAsksAndStoresTheTypedSignedAmount) {
    TF_Posxs_Crk* w = F_Posxs_Crk();
    w->FormActivate();
    UiScript ui;
    ui.modal("TF_Posxs_Crk_Add", [&](QDialog& d) {
        Person p(&d);
        EXPECT_EQ(d.windowTitle(), "入款");
        EXPECT_EQ(p.shown("lblDjh"), "RK24032010002");
        p.type("tje", "0");
        ui.enter(QStringLiteral("金额不能为0，请重新输入！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        p.type("tje", "-12.5");
        p.tab();
        ui.esc(QStringLiteral("您确认生成入款单吗 RK24032010002？"));
        p.press(Qt::Key_F5);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_crk"), 4);
        ui.enter();
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnRk");
    EXPECT_TRUE(ui.finished());
    const DBO::Rows row = DBO::OpenSelectSql("SELECT * FROM jxc_crk WHERE gl_djh = 'RK24032010002'");
    ASSERT_EQ(row.count(), 1);
    EXPECT_EQ(row.text(0, "crk_rq"), "2024-03-20");
    EXPECT_EQ(row.text(0, "crk_flag"), "r");
    EXPECT_DOUBLE_EQ(row.value(0, "crk_je").toDouble(), -12.5);
    EXPECT_EQ(row.text(0, "a_name"), "admin");
    EXPECT_EQ(row.text(0, "a_name2"), "admin");
    // Listed at once, with its sign, in the column of its kind.
    EXPECT_EQ(column(*w, 0, "gl_djh").first(), "RK24032010002");
    EXPECT_EQ(column(*w, 0, "rkje").first(), "-12.5");
}

TEST_F(Posxs_CrkTest, ANumberATillTookMeanwhileGivesTheEntryTheNextOne) {
    TF_Posxs_Crk* w = F_Posxs_Crk();
    w->FormActivate();
    // The till books its cash out while the dialog shows the same number; the till stores 0 as entered.
    QString tillNo;
    const QString shown = enter(w, "btnCk", "80", true, [&] {
        Comm::CashEntry till;
        till.flag = QStringLiteral("c");
        till.when = QStringLiteral("2024-03-20 10:00:00");
        till.cashier = QStringLiteral("小李");
        tillNo = Comm::WriteCashEntry(till);
    });
    EXPECT_EQ(shown, "CK24032010002");
    EXPECT_EQ(tillNo, "CK24032010002");
    EXPECT_EQ(text("SELECT a_name FROM jxc_crk WHERE gl_djh = 'CK24032010003'"), "小李子");
    EXPECT_EQ(num("SELECT crk_je FROM jxc_crk WHERE gl_djh = 'CK24032010003'"), 80);
    EXPECT_EQ(num("SELECT crk_je FROM jxc_crk WHERE gl_djh = 'CK24032010002'"), 0);
    EXPECT_EQ(text("SELECT a_name2 FROM jxc_crk WHERE gl_djh = 'CK24032010002'"), "");
    // Answered "no": nothing is written.
    enter(w, "btnRk", "5", false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_crk"), 6);
    // Writing asks for the right again: an operator without it writes nothing.
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '收银', '11111111111111111011')");
    Comm::roleSn = QStringLiteral("100002");
    UiScript ui;
    ui.modal("TF_Posxs_Crk_Add", [&](QDialog& d) {
        Person p(&d);
        p.type("tje", "5");
        ui.enter(QStringLiteral("您没有权限进行收银员出入款管理！"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnRk");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_crk"), 6);
}

}  // namespace

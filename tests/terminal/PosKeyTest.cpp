#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "terminal/PosKey.h"
#include "terminal/PosMainForm.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

class PosKeyTest : public TerminalFixture {
protected:
    int keyOf(const char* function) {
        return count("SELECT gn_jz FROM jxc_gnb WHERE gn_name = ?", {function});
    }
};

TEST_F(PosKeyTest, AKeyIsStoredAtOnceUnlessAnotherFunctionOwnsIt) {
    exec("DELETE FROM jxc_gnb WHERE gn_name = '挂单'");
    TF_PosMainForm* w = till();
    ui->modal("TF_PosKey", [&](QDialog& d) {
        auto& dialog = static_cast<TF_PosKey&>(d);
        Person p(&d);
        EXPECT_EQ(p.shown("tKey0"), "=");
        EXPECT_EQ(p.shown("tKey11"), "");  // 挂单 has no row
        EXPECT_FALSE(dialog.keyBoxes[1]->isEnabled());
        EXPECT_FALSE(dialog.keyBoxes[13]->isVisibleTo(&d));  // 修改折扣 has no box
        p.click("btnStart");
        p.click("tKey1");  // 修改单价
        p.press(Qt::Key_F7);
        EXPECT_EQ(p.shown("tKey1"), "F7");
        // Letters, digits and the up and down arrows change nothing.
        for (Qt::Key k : {Qt::Key_A, Qt::Key_7, Qt::Key_Up, Qt::Key_Down}) p.press(k);
        EXPECT_EQ(p.shown("tKey1"), "F7");
        // Refusals name the owner: a function, or the fixed keys' own meaning.
        const std::pair<Qt::Key, const char*> owned[] = {{Qt::Key_Equal, "付款结账"},
                                                         {Qt::Key_F5, "付款结账"},
                                                         {Qt::Key_F1, "帮助"},
                                                         {Qt::Key_F12, "锁定屏幕"},
                                                         {Qt::Key_F7, "修改单价"}};
        for (const auto& o : owned) {
            ui->enter(QStringLiteral("该键已设置为 “") + QString::fromUtf8(o.second) +
                      QStringLiteral("” 的快捷键，\r\n\r\n请选择其它键！"));
            p.press(o.first);
        }
        EXPECT_TRUE(d.isVisible());  // neither F5 nor Enter of a refusal closed it
        p.click("tKey11");
        p.press(Qt::Key_End);  // 挂单 gets a row
        p.click("btnOK");
        return d.result();
    });
    w->findChild<QAction*>("miKey")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(keyOf("修改单价"), 118);
    EXPECT_EQ(keyOf("挂单"), 35);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_gnb WHERE gn_name = '挂单'"), 1);
    // The till shows and uses the new keys.
    EXPECT_EQ(w->keyNames[1]->text(), "F7");
    EXPECT_EQ(w->terminalFunctionKeys.of("修改单价"), 118);
    EXPECT_EQ(w->terminalFunctionKeys.of("挂单"), 35);
}

TEST_F(PosKeyTest, LeavingWithoutOkKeepsStoredKeysButNotTheShownNames) {
    TF_PosMainForm* w = till();
    ui->modal("TF_PosKey", [&](QDialog& d) {
        Person p(&d);
        p.click("btnStart");
        p.click("tKey6");  // 打开钱箱
        ui->enter();       // F3 is 修改单价's
        p.press(Qt::Key_F3);
        EXPECT_EQ(p.shown("tKey6"), "F6");
        p.press(Qt::Key_Home);
        p.press(Qt::Key_Escape);
        return d.result();
    });
    w->findChild<QAction*>("miKey")->trigger();
    EXPECT_EQ(keyOf("打开钱箱"), 36);
    EXPECT_EQ(w->keyNames[6]->text(), "F6");
    EXPECT_EQ(w->terminalFunctionKeys.of("打开钱箱"), 36);
}

}  // namespace

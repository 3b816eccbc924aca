/*
 * Tests two dialogs of the member list: the advanced search, whose conditions are added to the
 * list's own, and the export of mobile numbers to a text file. The search tests go through the
 * window's button, with a script that fills in the dialog and confirms or cancels it. The export
 * test opens its dialog directly and compares the written file byte by byte. A fixed clock makes
 * the birthday choice repeatable.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "core/state/CommClock.h"
#include "members/Hygl.h"
#include "members/Hygl_Gjcx.h"
#include "members/Hygl_Mobile.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Four members chosen so that each condition splits them: points of 120, 300, 500 and 0, C002
// unusable, C003 without a mobile number, and two birthdays on 15 March.
class Hygl_GjcxTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2030, 3, 15), QTime(9, 0)));
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf, "
            "hy_sr, hy_address) VALUES "
            "('100002', 'C001', '张三', 'ZS', '13800000001', '100002', '100001', 1, 120, '1990-05-01', "
            "'东街1号'), "
            "('100003', 'C002', '李四', 'LS', '13900000002', '100002', '100001', 0, 300, '1985-03-15', "
            "'西街'), "
            "('100004', 'C003', '王五', 'WW', '', '100002', '100001', 1, 500, '2001-03-15', ''), "
            "('100005', 'C004', '赵六', 'ZL', '13700000004', '100002', '100001', 1, 0, '1990-12-31', "
            "'东街9号')");
    }
    static QStringList listed(TF_Hygl* w) {
        QStringList cards;
        for (int r = 0; r < w->cxGrid1->totalRowCount(); ++r)
            cards << w->cxGrid1->value(r, QStringLiteral("hy_bh")).toString();
        return cards;
    }
    // "高级查询" answered by a person filling the dialog and pressing F5... or Esc.
    static void filter(TF_Hygl* w, const std::function<void(Person&, TF_Hygl_Gjcx&)>& fill,
                       bool confirm = true) {
        UiScript ui;
        // The script runs inside the click below, so it may capture fill and confirm by reference.
        ui.modal("TF_Hygl_Gjcx", [&](QDialog& d) {
            Person p(&d);
            fill(p, static_cast<TF_Hygl_Gjcx&>(d));
            p.press(confirm ? Qt::Key_F5 : Qt::Key_Escape);
            return d.result();
        });
        w->btnGjcx->click();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(Hygl_GjcxTest, ConditionsAddToTheListsOwnSearch) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    filter(w, [](Person& p, TF_Hygl_Gjcx&) {
        p.click("chkJf");
        p.choose("comJf", ">");
        p.type("tJf", "100");
    });
    EXPECT_EQ(listed(w), (QStringList{"C003", "C002", "C001"}));
    // On top of the list's own status, and of the filter's own status when it is not "全部".
    Person(w).choose("comStatus", "可用状态");
    filter(w, [](Person& p, TF_Hygl_Gjcx&) {
        p.click("chkJf");
        p.choose("comJf", ">");
        p.type("tJf", "100");
    });
    // C002 has 300 points and meets the condition, but its status 0 fails the list's own filter.
    EXPECT_EQ(listed(w), (QStringList{"C003", "C001"}));
    Person(w).choose("comStatus", "所有状态");
    // The list is back on all statuses, so the limit to unusable members comes from the dialog
    // alone.
    filter(w, [](Person& p, TF_Hygl_Gjcx&) {
        p.click("chkJf");
        p.type("tJf", "300");
        p.choose("comZt", "不可用");
    });
    EXPECT_EQ(listed(w), (QStringList{"C002"}));
    // A birthday range is a range of full dates; the address compares the address.
    filter(w, [](Person& p, TF_Hygl_Gjcx& d) {
        p.click("chkSr");
        p.type(d.dateSr1, "1990-01-01");
        p.type(d.dateSr2, "1990-12-31");
    });
    // Both ends count: C004 was born on the last day. By month and day alone, C002 and C003 would
    // fall in the range as well; the year keeps them out.
    EXPECT_EQ(listed(w), (QStringList{"C004", "C001"}));
    filter(w, [](Person& p, TF_Hygl_Gjcx&) {
        p.click("chkDz");
        p.type("tAddress", "东街'9");
    });
    // The quote is dropped from the input, leaving 东街9. That fits C004 at 东街9号 but not C001 at
    // 东街1号.
    EXPECT_EQ(listed(w), (QStringList{"C004"}));
    // Cancelled: the last conditions stay; F2 drops them.
    filter(
        w, [](Person& p, TF_Hygl_Gjcx&) { p.click("chkJf"); }, false);
    EXPECT_EQ(listed(w), (QStringList{"C004"}));
    Person(w).press(Qt::Key_F2);
    EXPECT_EQ(listed(w), (QStringList{"C004", "C003", "C002", "C001"}));
}

TEST_F(Hygl_GjcxTest, MobileExportWritesTheChosenMembersInTheShopsCodePage) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("list.txt"));
    // Runs one export with the given choice and returns the file's bytes, or "none" if no file was
    // written.
    const auto exportAs = [&stem](const std::function<void(Person&)>& choose) {
        TF_Hygl_Mobile* d = F_Hygl_Mobile();
        d->FormActivate();
        Person p(d);
        choose(p);
        UiScript ui;
        ui.choose(stem).enter(QStringLiteral("导出成功！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // The export adds .txt to the chosen name even though it already ends so: list.txt becomes
        // list.txt.txt.
        QFile file(stem + QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("none");
        const QByteArray bytes = file.readAll();
        // Removed after reading, so that a later export without members cannot find the file of an
        // earlier one.
        file.remove();
        return bytes;
    };
    // 张三 and 李四 in GB18030; points at least 120, with a mobile number, in id order.
    EXPECT_EQ(exportAs([](Person& p) {
                  p.click("rbJf");
                  // The limit itself counts, so C001 with exactly 120 is in. C003 has 500 points
                  // but no number to write, and the unusable C002 is exported too.
                  p.type("tJf", "120");
              }),
              QByteArray("C001 \xD5\xC5\xC8\xFD 13800000001\r\nC002 \xC0\xEE\xCB\xC4 13900000002\r\n\r\n"));
    // C004 is the one with 0 points. As in the other files, the last line is followed by an empty
    // one.
    EXPECT_EQ(exportAs([](Person& p) { p.click("rbNoJf"); }),
              QByteArray("C004 \xD5\xD4\xC1\xF9 13700000004\r\n\r\n"));
    // Today is 15 March: the birthday 1985-03-15 matches; 2001-03-15 has no mobile number.
    EXPECT_EQ(exportAs([](Person& p) { p.click("rbBirthday"); }),
              QByteArray("C002 \xC0\xEE\xCB\xC4 13900000002\r\n\r\n"));
    // No member: still "导出成功！", no file.
    EXPECT_EQ(exportAs([](Person& p) {
                  p.click("rbJf");
                  p.type("tJf", "999");
              }),
              QByteArray("none"));
    // Another choice empties and locks the points.
    TF_Hygl_Mobile* d = F_Hygl_Mobile();
    Person(d).click(d->rbAll);
    EXPECT_FALSE(d->tJf->isEnabled());
    EXPECT_EQ(d->tJf->value(), 0);
}

}  // namespace

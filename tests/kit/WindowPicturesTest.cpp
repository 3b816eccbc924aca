/*
 * Opens a table of windows one after another on a fixture database filled with sample goods, and
 * has OpenForPicture report for each whether it opened. Windows that need more than construction
 * get it in their factory: a row to list, a shared argument, a message or an explicit FormActivate
 * call.
 */
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/CommTransaction.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Bqjl.h"
#include "kit/dialogs/Djbz.h"
#include "kit/dialogs/DjbzAdd.h"
#include "kit/dialogs/GridMsg.h"
#include "kit/dialogs/Login.h"
#include "kit/dialogs/Mryt.h"
#include "kit/dialogs/PwdModi.h"
#include "kit/dialogs/Skin.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "kit/dialogs/Spxxgl_Pic2.h"
#include "kit/dialogs/Tips.h"
#include "kit/dialogs/Xtsd.h"
#include "tests/kit/KitFixture.h"
#include "tests/kit/ListDemo.h"
#include "tests/support/WindowPictures.h"

namespace {

// Every window opens offscreen on a small fixture database; with VELMORA_SHOTS=DIR each leaves
// DIR/<class>.png. Window issues add their windows to this table.
class WindowPicturesTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Currency sign, decimals and cost visibility are shared settings, so they are fixed here
        // rather than left to whatever the base fixture holds.
        Comm::csHbfh = "￥";
        Comm::csJews = "2";
        Comm::canSeeCost = true;
        const char* names[] = {"可口可乐 330ml",   "农夫山泉矿泉水", "康师傅红烧牛肉面", "旺旺雪饼",
                               "得力中性笔 0.5mm", "清风抽纸三层",   "蓝月亮洗衣液 2kg", "双汇王中王火腿肠"};
        const char* units[] = {"瓶", "瓶", "袋", "包", "支", "包", "瓶", "根"};
        Comm::Transaction t;
        // Codes are a 1 plus the row number padded to five digits: i = 0 gives 100001 and i = 7
        // gives 100008. The formulas vary the rows on purpose: stock is -3.5 for i = 0 and -1.5
        // for i = 6, so negative figures appear too, and some specifications and colours are null.
        // Only i = 5 gets g_jy = 1.
        for (int i = 0; i < 8; ++i)
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, color_name, g_kc, g_jj, g_sj, g_jy) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {QStringLiteral("1%1").arg(i + 1, 5, 10, QLatin1Char('0')), QString::fromUtf8(names[i]),
                 QString::fromUtf8(units[i]), i % 3 ? QStringLiteral("标准") : QString(),
                 i % 4 ? QString() : QStringLiteral("红色"), (i * 7) % 40 - 3.5, 1.8 + i * 12.35,
                 2.5 + i * 15.2, i == 5 ? 1 : 0});
        t.commit();
    }
};

TEST_F(WindowPicturesTest, EveryWindowOpens) {
    // Factories are stored, not run, so the goods picture written further down exists before the
    // photo windows are built.
    const std::vector<std::pair<QString, std::function<QWidget*()>>> windows = {
        {"TF_ListDemo", [] { return new TF_ListDemo; }},
        {"TF_GridMsg", [] { return new TF_GridMsg; }},
        {"TF_Login", [] { return new TF_Login; }},
        {"TF_Skin", [] { return new TF_Skin; }},
        {"TF_Xtsd", [] { return new TF_Xtsd; }},
        {"TF_Mryt",
         [] {
             auto* w = new TF_Mryt;
             w->FormActivate();
             return w;
         }},
        {"TF_Bqjl",
         [] {
             auto* w = new TF_Bqjl;
             w->FormActivate();
             return w;
         }},
        {"TF_Djbz_Add", [] { return new TF_Djbz_Add; }},
        {"TF_Djbz",
         [] {
             exec(
                 "INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清'), ('100002', "
                 "'送货上门，请提前电话联系')");
             auto* w = new TF_Djbz;
             w->FormActivate();
             return w;
         }},
        {"TF_Tips",
         [] {
             auto* w = new TF_Tips;
             w->tipMsg = QStringLiteral("商品条码添加操作执行完毕！");
             return w;
         }},
        {"TF_PwdModi", [] { return new TF_PwdModi; }},
        {"TF_Spxxgl_Pic",
         [] {
             // Set before the constructor runs; the next entry overwrites the same shared argument
             // with the file name form.
             Comm::argExtra = QStringLiteral("10001");
             return new TF_Spxxgl_Pic;
         }},
        {"TF_Spxxgl_Pic2",
         [] {
             Comm::argExtra = QStringLiteral("10001.jpg");
             return new TF_Spxxgl_Pic2;
         }},
    };
    // The photo dialog and the viewer show a stored goods picture.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(0x2e, 0x7d, 0x32));
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is written out.
    QPainter(&photo).fillRect(40, 40, 160, 120, QColor(0xff, 0xc1, 0x07));
    ASSERT_TRUE(Pictures::WriteJpeg(photo, QStringLiteral("10001.jpg")).isEmpty());
    for (const auto& [name, make] : windows) {
        // Each window is destroyed before the next one is made, so no two of them are alive
        // together.
        std::unique_ptr<QWidget> w(make());
        QString why;
        EXPECT_TRUE(OpenForPicture(*w, name, &why)) << name.toStdString() << ": " << why.toStdString();
    }
}

}  // namespace

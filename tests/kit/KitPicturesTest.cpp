/*
 * Opens the kit's windows on a small database of sample goods, hands them to TakePictures, and
 * checks that grid text stays readable in the shipped skins. SetUp fills the goods table and the
 * Comm settings both tests start from. A window is described by a table row with a name and a
 * factory; the factory inserts its own data, fills the Comm argument slots and returns the window,
 * so none of that happens until the factory is called. demoDocument does this work for the
 * document kinds, and contrast supplies the measure for the skin test.
 */
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/Pictures.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Bqjl.h"
#include "kit/dialogs/Djbz.h"
#include "kit/dialogs/DjbzAdd.h"
#include "kit/dialogs/GridMsg.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/dialogs/Hycs_Modi.h"
#include "kit/dialogs/Hygl_Add.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/dialogs/Login.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/dialogs/Mryt.h"
#include "kit/dialogs/PosPrinSet.h"
#include "kit/dialogs/Posxs_HyPwd.h"
#include "kit/dialogs/PwdModi.h"
#include "kit/dialogs/Skin.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "kit/dialogs/Spxxgl_Pic2.h"
#include "kit/dialogs/Tips.h"
#include "kit/dialogs/Wxfk.h"
#include "kit/dialogs/Xtsd.h"
#include "kit/report/PrinSele.h"
#include "platform/DataGrid.h"
#include "platform/Skins.h"
#include "tests/kit/DocKinds.h"
#include "tests/kit/KitFixture.h"
#include "tests/kit/ListDemo.h"
#include "tests/kit/ListOptionsDemo.h"
#include "tests/support/WindowPictures.h"

namespace {

// The kit's windows on a small fixture database; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png.
// A new window of this folder gets its picture by a row in the table below.
class KitPicturesTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // These settings are global, so they are set after the base SetUp, which could otherwise
        // overwrite them. TF_ListDemo shows its g_jj column only while canSeeCost is true.
        Comm::csHbfh = "￥";
        Comm::csJews = "2";
        Comm::canSeeCost = true;
        // Names and units pair up by index and the loop below counts to a fixed 8, so a further
        // goods needs an entry in both arrays and a higher bound.
        const char* names[] = {"可口可乐 330ml",   "农夫山泉矿泉水", "康师傅红烧牛肉面", "旺旺雪饼",
                               "得力中性笔 0.5mm", "清风抽纸三层",   "蓝月亮洗衣液 2kg", "双汇王中王火腿肠"};
        const char* units[] = {"瓶", "瓶", "袋", "包", "支", "包", "瓶", "根"};
        Comm::Transaction t;
        // Numbers run from 100001 to 100008: i + 1 padded to five digits behind a 1. The formulas
        // give rows of different shapes: stock is 0 - 3.5 = -3.5 for i = 0 and 42 % 40 - 3.5 =
        // -1.5 for i = 6, so negative quantities appear; gg_name is empty for i = 0, 3 and 6, and
        // only i = 5 has g_jy set.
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

// Builds a document window of the given kind with two lines in it. The lines are written straight
// to the kind's table under the window's current document number, and the grid is then loaded from
// there.
QWidget* demoDocument(DocumentKind kind) {
    // Copied before the next line moves kind into the window; after that its strings can no longer
    // be relied on.
    const QString lines = kind.lineTable, number = kind.numberColumn, p = kind.linePrefix;
    auto* w = static_cast<TF_DocDemo*>(Owned(new TF_DocDemo(std::move(kind))));
    // Activation comes before currentDocNo is read, so the lines carry the number the activated
    // window works with.
    w->FormActivate();
    // The amount column decides whether price and amount are written. A kind without it gets the
    // quantity alone, since naming a column the table lacks would fail the insert. The priced
    // figures agree: 3 x 12.5 = 37.5.
    const bool priced = DBO::ColumnExists(lines, p + "zje");
    // Both goods are rows of SetUp, those with i = 0 and i = 2.
    for (const char* goods : {"100001", "100003"})
        DBO::InsertFieldValues(lines, priced ? DBO::FieldValues{{number, w->currentDocNo},
                                                                {"g_sn", goods},
                                                                {"a_name", Comm::adminName},
                                                                {p + "sl", 3},
                                                                {p + "dj", 12.5},
                                                                {p + "zje", 37.5}}
                                             : DBO::FieldValues{{number, w->currentDocNo},
                                                                {"g_sn", goods},
                                                                {"a_name", Comm::adminName},
                                                                {p + "sl", 3}});
    // The inserts went past the window, so the grid has to be loaded again to show them.
    w->openGridViewData(w->currentDocNo);
    return w;
}

// WCAG's contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: the linear channels weighted by how bright each looks. The weights add
    // up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve for a channel from 0 to 1: 0.5 becomes ((0.5 + 0.055) / 1.055) ^
        // 2.4, about 0.21. Very dark values lie on the curve's straight part and are just divided.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter. The 0.05 keeps black
    // from dividing by zero: white against black is 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Grids paint every second row in the alternate colour: each shipped sheet sets one its text reads on.
TEST_F(KitPicturesTest, AGridInEverySkinReadsOnItsAlternateRows) {
    std::vector<WindowPicture> pictures;
    QStringList sheets;
    for (const QString& name : Skins::Names()) {
        const QString sheet = Skins::SheetOf(name);
        // Skins may share a sheet. One skin per sheet is enough, and the picture names, which are
        // built from the sheet, stay unique.
        if (sheets.contains(sheet)) continue;
        sheets << sheet;
        // Adds the sheet to the message of any check that fails in this turn of the loop.
        SCOPED_TRACE(sheet.toStdString());
        EXPECT_TRUE(Skins::StyleSheet(name).contains(QStringLiteral("alternate-background-color")));
        // The skin goes on before the grid is made and shown, so the palette read below is the one
        // this sheet leaves on the view.
        Skins::Apply(name);
        DataGrid grid;
        grid.show();
        const QPalette colours = grid.view()->palette();
        // 4.5 is WCAG's AA minimum for text of normal size. Both row colours are held to it
        // against the same text colour.
        EXPECT_GE(contrast(colours.color(QPalette::AlternateBase), colours.color(QPalette::Text)), 4.5);
        EXPECT_GE(contrast(colours.color(QPalette::Base), colours.color(QPalette::Text)), 4.5);
        // Takes the skin off, so that neither the next sheet nor a later test starts under this
        // one.
        Skins::Reset();
        // The skin's name travels with the entry because the pictures are taken after the loop,
        // when the skin has already been reset.
        pictures.push_back({QStringLiteral("TF_ListDemo_") + sheet, [] { return Owned(new TF_ListDemo); },
                            true, nullptr, name});
    }
    // Keeps the test from passing without checking anything, as it would if the list of skins came
    // back empty.
    EXPECT_GE(sheets.size(), 6);
    TakePictures(pictures);
}

TEST_F(KitPicturesTest, EveryWindowOpens) {
    const std::vector<WindowPicture> pictures = {
        {"TF_ListDemo", [] { return Owned(new TF_ListDemo); }},
        {"TF_ListOptionsDemo",
         [] {
             // Two receipts of today, so the list and the lines of the first show.
             const QString today = Comm::Clock::todayText();
             // Supplier and warehouse 100001 are not inserted here and must already be in the
             // fixture's data. The list joins the warehouse with an inner join, so a receipt of an
             // unknown warehouse would not appear.
             exec(
                 "INSERT INTO jxc_jhd (j_sn, j_jhrq, ghs_sn, ck_sn, j_yfje, j_note, j_status) VALUES "
                 "('CJ0001', ?, '100001', '100001', 256.5, '春季补货', 1), ('CJ0002', ?, '100001', '100001', "
                 "88, "
                 "'', 1)",
                 {today + " 09:12:00", today + " 15:40:00"});
             // The lines add up to the receipts' amounts: 45.6 + 210.9 = 256.5 for CJ0001 and 88
             // for CJ0002.
             exec(
                 "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl, jh_je) VALUES ('CJ0001', '100001', 24, 45.6), "
                 "('CJ0001', '100003', 12, 210.9), ('CJ0002', '100002', 40, 88)");
             return Owned(new TF_ListOptionsDemo);
         }},
        {"TF_GridMsg", [] { return Owned(new TF_GridMsg); }},
        {"TF_Login", [] { return Owned(new TF_Login); }},
        {"TF_Skin", [] { return Owned(new TF_Skin); }},
        {"TF_Xtsd", [] { return Owned(new TF_Xtsd); }},
        {"TF_Mryt",
         [] {
             // Owned hands back a plain widget pointer; the cast recovers the type whose members
             // are used next.
             auto* w = static_cast<TF_Mryt*>(Owned(new TF_Mryt));
             w->FormActivate();
             return w;
         }},
        {"TF_Bqjl",
         [] {
             auto* w = static_cast<TF_Bqjl*>(Owned(new TF_Bqjl));
             w->FormActivate();
             return w;
         }},
        {"TF_Djbz_Add", [] { return Owned(new TF_Djbz_Add); }},
        {"TF_Djbz",
         [] {
             // The remarks go in before the window is built, so they are found whether
             // construction or activation reads the table.
             exec(
                 "INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清'), ('100002', "
                 "'送货上门，请提前电话联系')");
             auto* w = static_cast<TF_Djbz*>(Owned(new TF_Djbz));
             w->FormActivate();
             return w;
         }},
        {"TF_Tips",
         [] {
             auto* w = static_cast<TF_Tips*>(Owned(new TF_Tips));
             w->tipMsg = QStringLiteral("商品条码添加操作执行完毕！");
             return w;
         }},
        {"TF_PwdModi", [] { return Owned(new TF_PwdModi); }},
        {"TF_PosPrinSet", [] { return F_PosPrinSet(); }},
        {"TF_Posxs_HyPwd",
         [] {
             // Both calls must reach the same window, or the member set through the first would be
             // missing from the one returned.
             F_Posxs_HyPwd()->setShownMember(QStringLiteral("VIP0005"), QStringLiteral("钱七"));
             return F_Posxs_HyPwd();
         }},
        {"TF_Wxfk",
         [] {
             // The argument slots are global and keep what an earlier window left in them, so they
             // are filled before this window is fetched.
             Comm::argOrderNo = QStringLiteral("XS24032010001");
             Comm::argResult = QStringLiteral("128.5");
             return F_Wxfk();
         }},
        {"TF_Wxfk_pending",
         [] {
             // The waiting state is put together by hand from a code, an answer text and the query
             // button, so this factory needs no payment to be started.
             TF_Wxfk* w = F_Wxfk();
             w->tsqm->setText(QStringLiteral("134567890123456789"));
             // Set as plain text, so the tags of the answer stay visible instead of being taken
             // for markup.
             w->rfk->setPlainText(QStringLiteral(
                 "<xml><status>0</status><result_code>1</result_code><need_query>Y</need_query>"
                 "<err_msg>需要用户输入支付密码</err_msg></xml>"));
             w->btnFkcx->show();
             return w;
         },
         false},
        {"TF_Spxxgl_Pic",
         [] {
             // Here the slot holds the number without an extension, while the viewer's entry below
             // passes the whole file name. Both refer to the picture stored as 10001.jpg at the
             // end of this test.
             Comm::argExtra = QStringLiteral("10001");
             return Owned(new TF_Spxxgl_Pic);
         }},
        {"TF_Spxxgl_Pic2",
         [] {
             Comm::argExtra = QStringLiteral("10001.jpg");
             return Owned(new TF_Spxxgl_Pic2);
         }},
        {"TF_Hygl_Add",
         [] {
             // Later entries insert jxc_hycstmp lines for S01 without inserting the goods itself,
             // so they count on this entry having run.
             exec(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jy) VALUES "
                 "('S01', '洗车服务', 'XCFW', '次', '标准', 0)");
             return F_Hygl_Add();
         }},
        {"TF_Hygl_Add_lines",
         [] {
             // The line is inserted after activation, so it takes the m_lines->open() further down
             // to bring it into the list.
             F_Hygl_Add()->FormActivate();
             exec(
                 "INSERT INTO jxc_hycstmp (g_sn, hc_rq, hc_cs, hc_sycs, hc_je, hc_note, a_name) VALUES "
                 "('S01', '2024-04-12 09:30:00', 10, 0, 200, '十次卡', 'admin')");
             F_Hygl_Add()->form->pageDetail->setCurrentIndex(2);
             F_Hygl_Add()->btnCsAdd->setFocus();
             F_Hygl_Add()->m_lines->open();
             return F_Hygl_Add();
         },
         false},
        {"TF_Hygl_Add_referrer",
         [] {
             // An earlier entry turns this same window to page 2 of pageDetail, so the page is set
             // back before the button's handler is called.
             F_Hygl_Add()->form->pageDetail->setCurrentIndex(0);
             F_Hygl_Add()->btnJsrClick();
             return F_Hygl_Add();
         },
         false},
        {"TF_Hygl_Add_batch",
         [] {
             F_Hygl_Add()->FormActivate();
             F_Hygl_Add()->pageControl->setCurrentIndex(1);
             return F_Hygl_Add();
         },
         false},
        {"TF_Hycs_Add", [] { return F_Hycs_Add(); }},
        {"TF_Hycs_Add_list",
         [] {
             F_Hycs_Add()->FormActivate();
             F_Hycs_Add()->searchGoods(QString());
             return F_Hycs_Add();
         },
         false},
        {"TF_Hycs_Modi",
         [] {
             exec(
                 "INSERT INTO jxc_hycstmp (g_sn, hc_rq, hc_cs, hc_sycs, hc_je, hc_note, a_name) VALUES "
                 "('S01', '2024-04-12 09:30:00', 10, 0, 200, '十次卡', 'admin')");
             // The highest id is the row just inserted. An earlier entry may have left a row with
             // the same values, so looking it up by its contents would be ambiguous.
             F_Hycs_Modi()->editing =
                 DBO::QueryValue(QStringLiteral("SELECT MAX(id) FROM jxc_hycstmp")).toLongLong();
             return F_Hycs_Modi();
         }},
        {"TF_Hygl_Sf",
         [] {
             F_Hygl_Sf()->setAmountDue(1280.5);
             return F_Hygl_Sf();
         }},
        {"TF_Hyxf",
         [] {
             exec(
                 "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_zhje) VALUES "
                 "('100002', 'VIP0001', '张三', '100002', '100001', 356.8)");
             // The slot carries hy_sn, the key of the row inserted above, not the card number in
             // hy_bh.
             Comm::argMode = QStringLiteral("100002");
             return F_Hyxf();
         }},
        {"TF_ModiDate",
         [] {
             auto* w = static_cast<TF_ModiDate*>(Owned(new TF_ModiDate));
             w->gldjh->setText(QStringLiteral("CJ24030510007"));
             // A fixed date that agrees with the digits 240305 in the document number and keeps
             // the picture the same from day to day.
             w->dateCg->setDate(QDate(2024, 3, 5));
             return static_cast<QWidget*>(w);
         }},
        {"TF_PrinSele",
         [] {
             Comm::argPrintKind = QStringLiteral("spxs");
             return Owned(new TF_PrinSele);
         }},
        // The document window's test kinds, each with two working lines under its own captions.
        {"TF_Demo_kcdb", [] { return demoDocument(TransferDemoKind()); }},
        {"TF_Demo_spxs", [] { return demoDocument(MemberSaleDemoKind()); }},
        {"TF_Demo_cgrk", [] { return demoDocument(ReceiptDemoKind()); }},
        {"TF_Demo_spbs", [] { return demoDocument(LossDemoKind()); }},
    };
    // The photo dialog and the viewer show a stored goods picture.
    QImage photo(400, 300, QImage::Format_RGB32);
    // A QImage made from a size and a format starts with undefined pixels, so the whole area is
    // filled first.
    photo.fill(QColor(0x2e, 0x7d, 0x32));
    // The painter is a temporary that ends with this statement, so painting is finished before
    // WriteJpeg reads the image.
    QPainter(&photo).fillRect(40, 40, 160, 120, QColor(0xff, 0xc1, 0x07));
    // WriteJpeg returns a text that is empty on success. The test stops here on failure, as the
    // two picture windows would have nothing to show.
    ASSERT_TRUE(Pictures::WriteJpeg(photo, QStringLiteral("10001.jpg")).isEmpty());
    // The factories are handed over only now, after the photo they rely on has been stored.
    TakePictures(pictures);
}

}  // namespace

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/ListWindow.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

bool offerExclusion = false;

// A page searching member registrations by a member picked in its own party field (slot argKhSn), with
// a key field the activation keeps and a pop-up item whose caption and state follow the row.
class PartyList : public ListWindow {
public:
    PartyList() : ListWindow(config()) {}
    static ListSpec config() {
        ReportPage page;
        page.party.label = QStringLiteral("客户名称：");
        page.party.field = QStringLiteral("tKhName1");
        page.party.panel = QStringLiteral("RzPanel_Kh");
        page.party.slot = &Comm::argKhSn;
        page.party.snField = QStringLiteral("hy_sn");
        page.party.nameField = QStringLiteral("hy_name");
        page.party.clearSlotOnActivation = true;
        page.party.beforeTexts = true;
        page.party.source = [](QuickPicker& picker) {
            picker.setSource(QStringLiteral("SELECT hy_sn, hy_bh, hy_name FROM jxc_hyxx ORDER BY hy_sn"), {},
                             {GridColumn::text("hy_sn", "编号"), GridColumn::text("hy_name", "会员名称")},
                             {QStringLiteral("hy_name"), QStringLiteral("hy_bh")});
        };
        page.texts = {{QStringLiteral("tkey"), QStringLiteral("单据号/备注："), 120, true}};
        page.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
        page.statement = [](ReportSearch& s) {
            s.period(QStringLiteral("k_rq"));
            if (!s.partySn.isEmpty()) s.where(QStringLiteral("k_ghskh = ?"), {s.partySn});
            s.keyword({QStringLiteral("gl_djh")}, s.texts.value(0));
            return QStringLiteral("SELECT * FROM jxc_ysyfk_dj ") + s.whereClause() +
                   QStringLiteral(" ORDER BY id DESC");
        };
        page.columns = {GridColumn::text("gl_djh", "单据编号", 120), GridColumn::tick("k_check", "审核")};
        ListSpec l;
        l.className = QStringLiteral("TF_PartyList");
        l.pages = {page};
        ListAction flip =
            ListAction::custom(QStringLiteral("btnRCheck"), {}, QStringLiteral("审核(&Z)"), {}, true);
        flip.menuText = [] { return QStringLiteral("取消审核(&Z)"); };
        ListAction modify =
            ListAction::custom(QStringLiteral("btnRModi"), {}, QStringLiteral("修改(&X)"), {}, true);
        modify.menuEnabled = [] { return false; };
        // An item of another page's grid, left out of this pop-up while that page is not shown.
        ListAction exclude =
            ListAction::custom(QStringLiteral("btnRExclude"), {}, QStringLiteral("排除单据(&Z)"), {}, true);
        exclude.menuShown = [] { return offerExclusion; };
        l.actions = {flip, modify, exclude};
        return l;
    }
};

class ListPartyTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name) VALUES ('100001', '8801', '张三'), "
            "('100002', '8802', '李四')");
        exec(
            "INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_ghskh, k_check) VALUES "
            "('YS24030110001', '2024-03-01', '100001', 0), ('YS24030210001', '2024-03-02', '100002', 1)");
    }
    static QStringList numbers(ListWindow& w) {
        QStringList out;
        for (int r = 0; r < w.pageGrid(0)->totalRowCount(); ++r) out << w.pageModel(0)->text(r, "gl_djh");
        return out;
    }
};

TEST_F(ListPartyTest, TheSlotDecidesTheKeyStaysAndThePopUpFollowsTheRow) {
    PartyList w;
    Comm::argKhSn = QStringLiteral("100002");
    w.FormActivate();
    EXPECT_TRUE(Comm::argKhSn.isEmpty());  // the activation forgets the last party
    EXPECT_EQ(numbers(w), (QStringList{"YS24030210001", "YS24030110001"}));
    EXPECT_EQ(w.pageGrid(0)->currentRow(), 0);  // a list with rows has a current row
    Person p(&w);
    // The party field stands before the key field.
    EXPECT_LT(w.findChild<QWidget*>("tKhName1")->x(), w.findChild<QWidget*>("tkey")->x());
    // A member found by card number; F5 takes him and searches by his number.
    p.type("tKhName1", "8801");
    ASSERT_TRUE(w.pageSupplierPicker(0)->isVisible());
    p.press(Qt::Key_F5);
    EXPECT_EQ(Comm::argKhSn, "100001");
    EXPECT_EQ(p.shown("tKhName1"), "张三");
    EXPECT_EQ(numbers(w), QStringList{"YS24030110001"});
    // Typed but not picked: the slot still decides.
    p.type("tKhName1", "李");
    p.press(Qt::Key_Escape);
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(w), QStringList{"YS24030110001"});

    // The item's caption and state are asked when it pops up.
    const QList<QAction*> items = w.buildMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "取消审核(&Z)");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    offerExclusion = true;
    EXPECT_EQ(w.buildMenu()->actions().size(), 3);
    offerExclusion = false;

    p.type("tkey", "0210");
    w.FormActivate();
    EXPECT_EQ(p.shown("tkey"), "0210");
    EXPECT_EQ(p.shown("tKhName1"), "");
    EXPECT_EQ(numbers(w), QStringList{"YS24030210001"});
    EXPECT_TRUE(w.findChild<QWidget*>("tdate11") && w.findChild<QWidget*>("btnMenu1"));
}

}  // namespace

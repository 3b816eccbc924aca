#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/GoodsPicker.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kMember = QStringLiteral("200009");
const QString kBundleNo = QStringLiteral("KB24030510001");

// A window that is not a document window. As a front-desk basket it keeps the picked rows in the
// scratch table and only marks them as its own (the copy done its own way); as a bundle it takes
// them into its lines by the usual insert.
class TestTarget : public PickTarget {
public:
    explicit TestTarget(bool keepsRows) : m_keepsRows(keepsRows) {}

    bool pickPending() const override { return false; }
    QString pickNumber() const override { return m_keepsRows ? kMember : kBundleNo; }
    QString pickDate() const override { return QStringLiteral("2024-03-05"); }
    QString pickWarehouse() const override { return QStringLiteral("100001"); }
    QString pickParty() const override { return kMember; }
    bool pickHolds(const QString& goodsSn) const override {
        return !m_keepsRows &&
               DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kbsp WHERE gl_djh = ? AND g_sn = ?"),
                              {kBundleNo, goodsSn});
    }
    QString numberForPickedLines() override { return pickNumber(); }
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override {
        if (!m_keepsRows)
            return PickCopy::InsertScratchRows(QStringLiteral("jxc_kbsp"), number, scope, columns);
        DBO::Params params{number};
        const QString where = scope.condition(params);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tempspxf SET hy_sn = ? WHERE id IN "
                                        "(SELECT t.id FROM jxc_tempspxf t WHERE %1)")
                             .arg(where),
                         params);
    }
    void picked(const QString& number) override { shown << number; }

    QStringList shown;  // the numbers the target was asked to show

private:
    bool m_keepsRows;
};

// The picker's shape: goods with their stock in the target's warehouse, direct adds at the default
// quantity, a basket of the rows not yet handed to a member (the front desk's scope).
GoodsPickerConfig scopedPicker() {
    using F = DocColumn::Format;
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Test_Add");
    c.caption = QStringLiteral("增加商品(测试)");
    c.unit = QStringLiteral("test");
    c.searchFields = {QStringLiteral("g_sn"), QStringLiteral("g_name")};
    c.goodsColumns = {{"g_sn", "商品编号", F::Text, 80},
                      {"g_name", "商品名称", F::Text, 120},
                      {"kc_sl", "库存数", F::Qty, 60}};
    c.basketColumns = {{"g_name", "商品名称", F::Text, 100},
                       {"ts_dj", "单价", F::Price, 60, ShownWhen::Price, true},
                       {"ts_sl", "数量", F::Qty, 60, ShownWhen::Always, true},
                       {"ts_zje", "总金额", F::Amount, 60, ShownWhen::Price}};
    c.basketEditable = {QStringLiteral("ts_dj"), QStringLiteral("ts_sl")};
    // A bound value, so every statement over the scope binds it in its place.
    c.scope = {QStringLiteral("COALESCE(t.hy_sn, '') = ?"), {QStringLiteral("")}};
    c.basketWhere.clear();
    c.rules = {PriceRight::SalePrice, QStringLiteral("xs")};
    c.list = [](GoodsPicker& p, const std::optional<QString>&) {
        PickerList l;
        l.sql = QStringLiteral(
            "SELECT a.id, a.g_sn, a.g_name, a.g_sj, COALESCE(k.kc_sl, 0) AS kc_sl FROM jxc_goods a "
            "LEFT JOIN jxc_kcsp k ON k.g_sn = a.g_sn AND k.ck_sn = ? WHERE a.g_sn LIKE 'G%' order by a.id");
        l.params = {p.pickCkSn};
        l.alias = QStringLiteral("a");
        return l;
    };
    c.addGoods = [](GoodsPicker& p, int row) {
        const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
        if (!p.askStock(p.activeModel()->value(row, QStringLiteral("kc_sl")).toDouble()) ||
            !p.askRepeat(goods))
            return;
        const double price = p.activeModel()->value(row, QStringLiteral("g_sj")).toDouble();
        const double qty = p.defaultQty();
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_tax, ts_taxdj, ts_je, "
                           "ts_zje, ts_taxje, ts_dzl, ts_cbj, ts_zcb, a_name, hy_sn) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?, 0, 1, 2, ?, ?, '')"),
            {goods, price, qty, price, price * qty, price * qty, 2 * qty, Comm::adminName});
    };
    c.copyColumns = [] {
        return PickColumns{{QStringLiteral("gl_djh"), QStringLiteral("?")},
                           {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
                           {QStringLiteral("kb_dj"), QStringLiteral("t.ts_dj")},
                           {QStringLiteral("kb_sl"), QStringLiteral("t.ts_sl")},
                           {QStringLiteral("kb_zje"), QStringLiteral("t.ts_zje")},
                           {QStringLiteral("a_name"), QStringLiteral("t.a_name")}};
    };
    return c;
}

class GoodsPickerTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::canSeeCost = false;
        Comm::canSeeSalePrice = true;
        Comm::csHcj = QStringLiteral("0");
        Comm::csKc = QStringLiteral("0");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_sj, g_kc, g_jy) VALUES ('G1', '青禾茶', 10, 5, 0), "
            "('G2', '白瓷杯', 4, 0, 0), ('G3', '竹茶盘', 20, 0, 0)");
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G1', '100001', 5)");
        // The front desk's basket waiting for its sale (a member's row), and a row left by an earlier
        // picking of this scope.
        exec(
            "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, hy_sn) VALUES "
            "('G1', 10, 1, 10, 1, 'admin', '200009'), ('G3', 20, 1, 20, 1, 'admin', '')");
    }

    static QStringList rows(const char* where) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, COALESCE(hy_sn, '') AS hy FROM jxc_tempspxf WHERE %1 ORDER BY id")
                .arg(QLatin1String(where)));
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn") + QLatin1Char('/') + r.text(i, "hy");
        return out;
    }
    // Finds the goods with the search box and takes it with Enter, as the user does.
    static void pickByKeys(Person& person, const QString& goods) {
        person.type(QStringLiteral("tkey"), goods);
        // Enter goes down in the search box and comes up over the list it moved to.
        QTest::keyPress(person.focus(), Qt::Key_Return);
        QTest::keyRelease(person.focus(), Qt::Key_Return);
        person.press(Qt::Key_Return);  // takes the row
    }
};

TEST_F(GoodsPickerTest, AScopeKeepsTheRowsOutsideItThroughOpeningDeleteAllAndNoOnClose) {
    TestTarget desk(true);
    GoodsPicker picker(scopedPicker());
    picker.setWindow(&desk);
    picker.FormActivate();
    Person person(&picker);
    // The opening cleared only the scope: the member's row stays and is not listed.
    EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009"}));
    EXPECT_EQ(picker.basketModel()->rowCount(), 0);
    EXPECT_EQ(picker.pickCkSn, "100001");
    EXPECT_EQ(picker.pickGhsSn, kMember);
    // The reserved characters never reach the search: "%" typed leaves every goods listed.
    person.type(QStringLiteral("tkey"), QStringLiteral("%"));
    EXPECT_EQ(picker.tkey->text(), QString());
    EXPECT_EQ(picker.activeGrid()->rowCount(), 3);

    // G1 waits in the member's basket, which is no repeat here; picked again in this scope it is.
    UiScript ui;
    pickByKeys(person, QStringLiteral("G1"));
    EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009", "G1/"}));
    ui.ask(false, QStringLiteral("该商品已添加，需要重复添加吗？"));
    pickByKeys(person, QStringLiteral("G1"));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(picker.basketModel()->rowCount(), 1);

    // "删除全部" empties the scope only.
    ui.ask(true, QStringLiteral("您确定要删除当前全部商品吗！"));
    picker.basketMenu()->actions().at(2)->trigger();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009"}));

    // Closing with picked rows and answering "no" drops them, and only them.
    pickByKeys(person, QStringLiteral("G1"));
    ui.askYesNoCancel(Prompt::Answer::No, QStringLiteral("当前单据还未保存，是否保存？"));
    person.press(Qt::Key_Escape);
    EXPECT_TRUE(ui.finished());
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009"}));
    EXPECT_TRUE(desk.shown.isEmpty());

    // Later openings: a row left in the scope goes again; an empty basket shows its columns, and the
    // next pick shows in it.
    exec(
        "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, hy_sn) VALUES "
        "('G3', 20, 1, 20, 1, 'admin', '')");
    for (int opening = 0; opening < 2; ++opening) {
        picker.FormActivate();
        EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009"})) << opening;
        EXPECT_EQ(picker.basketModel()->rowCount(), 0) << opening;
        EXPECT_EQ(picker.cxGrid3->view()->model()->columnCount(), picker.basketModel()->fields().size());
        EXPECT_TRUE(picker.basketModel()->fields().contains("g_name"));
    }
    Person again(&picker);
    pickByKeys(again, QStringLiteral("G1"));
    EXPECT_EQ(rows("1 = 1"), QStringList({"G1/200009", "G1/"}));
    EXPECT_EQ(picker.basketModel()->rowCount(), 1);
    EXPECT_EQ(picker.basketModel()->text(0, "g_name"), QStringLiteral("青禾茶"));
}

TEST_F(GoodsPickerTest, ATargetThatIsNoDocumentWindowTakesTheCopy) {
    struct Case {
        const char* name;
        bool keepsRows;
        QStringList scratch;  // the operator's scratch rows after F5
        int bundleLines;
    };
    const Case cases[] = {
        {"front desk marks the rows its own", true, {"G1/200009", "G1/200009"}, 0},
        {"bundle takes them as lines", false, {"G1/200009"}, 1},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM jxc_tempspxf WHERE id > (SELECT MIN(id) FROM jxc_tempspxf)");  // the member's row
                                                                                         // stays
        TestTarget target(c.keepsRows);
        GoodsPicker picker(scopedPicker());
        picker.setWindow(&target);
        picker.FormActivate();
        {
            Person person(&picker);
            pickByKeys(person, QStringLiteral("G1"));
            person.press(Qt::Key_F5);
        }
        EXPECT_EQ(rows("1 = 1"), c.scratch) << c.name;
        EXPECT_EQ(target.shown, QStringList{target.pickNumber()}) << c.name;
        EXPECT_EQ(
            DBO::QueryValue("SELECT COUNT(*) FROM jxc_kbsp WHERE gl_djh = ? AND g_sn = 'G1' AND kb_sl = 1 "
                            "AND kb_dj = 10 AND a_name = 'admin'",
                            {kBundleNo}),
            QString::number(c.bundleLines))
            << c.name;
    }
    // On the bundle's lines the goods is a repeat.
    TestTarget bundle(false);
    GoodsPicker picker(scopedPicker());
    picker.setWindow(&bundle);
    picker.FormActivate();
    EXPECT_TRUE(picker.isRepeat(QStringLiteral("G1")));
    EXPECT_FALSE(picker.isRepeat(QStringLiteral("G2")));
}

TEST_F(GoodsPickerTest, StockQuestionHoldsForTheRunAndFollowsTheSetting) {
    struct Case {
        const char* negativeStock;
        std::function<void(UiScript&)> answers;
        QStringList picked;
    };
    const Case cases[] = {
        // Refused once; the second low goods of the run goes silently; G1 has stock.
        {"0", [](UiScript& ui) { ui.info(QStringLiteral("库存数量小于销售数量，不能销售！")); }, {"G1"}},
        {"1",
         [](UiScript& ui) {
             ui.ask(true, QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
         },
         {"G1", "G2", "G3"}},
        {"1", [](UiScript& ui) { ui.ask(false); }, {"G1"}},
    };
    for (const Case& c : cases) {
        Comm::csKc = QLatin1String(c.negativeStock);
        TestTarget desk(true);
        GoodsPicker picker(scopedPicker());
        picker.setWindow(&desk);
        picker.FormActivate();
        Person person(&picker);
        QItemSelectionModel* sel = picker.cxGrid1->view()->selectionModel();
        sel->clearSelection();
        for (int row : {0, 1, 2})  // G1, G2, G3 as Ctrl-clicks select them
            sel->select(picker.goodsModel1()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        UiScript ui;
        c.answers(ui);
        person.click(QStringLiteral("btnSele"));
        EXPECT_TRUE(ui.finished()) << c.negativeStock;
        QStringList picked;
        for (const QString& r : rows("COALESCE(hy_sn, '') = ''")) picked << r.section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(picked, c.picked) << c.negativeStock;
        PickCopy::ClearScope(picker.scope);
        picker.openBasket();
    }
}

TEST_F(GoodsPickerTest, BasketEditsFollowTheOpeningsFieldsAndTheKindsHook) {
    GoodsPickerConfig config = scopedPicker();
    // The kind decides at the opening: only the quantity is edited in place.
    config.activated = [](GoodsPicker& p) { p.basketEditable = {QStringLiteral("ts_sl")}; };
    config.basketEdited = [](GoodsPicker&, const DBO::Rows& row, const QString& field,
                             const LineMath::Line& l, DBO::FieldValues& more) {
        if (field == QLatin1String("ts_sl") && l.sl > 5) return QStringLiteral("数量不能大于5！");
        more.push_back({QStringLiteral("ts_zcb"), l.sl * row.num(0, "ts_cbj")});
        return QString();
    };
    TestTarget desk(true);
    GoodsPicker picker(config);
    picker.setWindow(&desk);
    picker.FormActivate();
    Person person(&picker);
    pickByKeys(person, QStringLiteral("G1"));
    ASSERT_EQ(picker.basketModel()->rowCount(), 1);
    const auto editable = [&](const char* field) {
        return bool(picker.basketModel()->flags(picker.basketModel()->index(
                        0, picker.basketModel()->fieldIndex(QLatin1String(field)))) &
                    Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable("ts_sl"));
    EXPECT_FALSE(editable("ts_dj"));

    // Typed into the quantity cell: refused by the kind above 5 (the row stays as it was), then taken.
    const auto typeQuantity = [&](const QString& typed) {
        // A click on the row under the cursor only arms the view's delayed edit; a person's comes from
        // elsewhere.
        picker.cxGrid3->view()->clearSelection();
        person.typeInCell(QStringLiteral("cxGrid3"), 0, QStringLiteral("ts_sl"), typed);
        QCoreApplication::processEvents();
    };
    UiScript ui;
    ui.info(QStringLiteral("数量不能大于5！"));
    typeQuantity(QStringLiteral("6"));
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT ts_sl FROM jxc_tempspxf WHERE hy_sn = ''"), 1);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT ts_zcb FROM jxc_tempspxf WHERE hy_sn = ''"), 2);

    typeQuantity(QStringLiteral("3"));
    const DBO::Rows r = DBO::OpenSelectSql("SELECT ts_sl, ts_zje, ts_zcb FROM jxc_tempspxf WHERE hy_sn = ''");
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), 3);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 30);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), 6);
}

}  // namespace

namespace {

TEST_F(GoodsPickerTest, APickerOwnWarehouseStartsAtTheDefaultAndReloadsTheLists) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '')");
    exec("UPDATE jxc_ckxx SET ck_default = CASE WHEN ck_sn = '100002' THEN 1 ELSE 0 END");
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G2', '100002', 3)");
    GoodsPickerConfig config = scopedPicker();
    config.warehouseCaption = QStringLiteral("出库仓库：");
    // Only goods with a stock row in the chosen warehouse.
    config.list = [](GoodsPicker& p, const std::optional<QString>&) {
        PickerList l;
        l.sql = QStringLiteral(
            "SELECT a.g_sn, a.g_name, k.kc_sl FROM jxc_goods a JOIN jxc_kcsp k ON k.g_sn = a.g_sn "
            "AND k.ck_sn = ? order by a.g_sn");
        l.params = {p.pickCkSn};
        return l;
    };
    TestTarget target(false);
    GoodsPicker picker(config);
    picker.setWindow(&target);
    picker.FormActivate();
    const auto listed = [&] {
        QStringList out;
        for (int r = 0; r < picker.cxGrid1->totalRowCount(); ++r)
            out << picker.cxGrid1->value(r, QStringLiteral("g_sn")).toString();
        return out;
    };
    // The default warehouse, not the document's.
    EXPECT_EQ(picker.pickCkSn, "100002");
    EXPECT_EQ(listed(), QStringList{"G2"});
    Person(&picker).choose(QStringLiteral("comCk"), QStringLiteral("主仓库"));
    EXPECT_EQ(picker.pickCkSn, "100001");
    EXPECT_EQ(listed(), QStringList{"G1"});
    // A kind without the caption has no combo and keeps the document's warehouse.
    GoodsPicker plain(scopedPicker());
    plain.setWindow(&target);
    plain.FormActivate();
    EXPECT_EQ(plain.comCk, nullptr);
    EXPECT_EQ(plain.pickCkSn, "100001");
}

}  // namespace

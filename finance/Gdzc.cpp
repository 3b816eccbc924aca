/*
 * Shows the fixed asset movements of a period, filtered by direction and keyword, with a total of
 * the amounts and a printable report. The window is described by a ListSpec whose lambdas call
 * back into it: the statement reads the direction box on each search, and the buttons lead to the
 * methods below. Adding and changing both go through edit(), which shows the asset dialog,
 * searches again and returns to the saved row.
 */
#include "finance/Gdzc.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "finance/ExpenseBook.h"
#include "finance/Gdzc_Zj.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// The values double as item indexes of the direction box, so their order must match the items
// added in fillDirections().
enum Direction { All = 0, Increase = 1, Decrease = 2 };

void fillDirections(QComboBox* box) {
    box->clear();
    box->addItems({QStringLiteral("全部"), QStringLiteral("增加"), QStringLiteral("减少")});
    box->setCurrentIndex(All);
}

// The movement dates carry no time: the period's end is the bare date.
QString assetStatement(ReportSearch& s, const QComboBox* direction) {
    // Both bounds are inclusive. An end such as "2024-05-31 23:59:59" is cut to its first ten
    // characters, "2024-05-31", the same form as the stored dates.
    s.where(QStringLiteral("zc_rq >= ? AND zc_rq <= ?"), {s.from, s.end.left(10)});
    // Direction is not stored in a column of its own but read from the sign: 1200 is an increase,
    // -300 a decrease. With "全部", or without a box, no condition is added.
    if (direction && direction->currentIndex() == Increase) s.where(QStringLiteral("zc_je > 0"));
    if (direction && direction->currentIndex() == Decrease) s.where(QStringLiteral("zc_je < 0"));
    // One keyword is offered to all five columns; these are the ones named in the caption of the
    // search field.
    s.keyword({QStringLiteral("zc_bh"), QStringLiteral("zc_mc"), QStringLiteral("zc_lx"),
               QStringLiteral("zc_ggxh"), QStringLiteral("zc_note")},
              s.texts.value(0));
    return QStringLiteral("SELECT * FROM jxc_gdzc ") + s.whereClause() + QStringLiteral(" ORDER BY id");
}

// Builds the printed ledger from the grid, with fewer columns and in a different order than on
// screen. The bracketed names in the heading lines are placeholders, not text to print as it
// stands.
ListReport::Data assetReport(const DataGrid& grid) {
    const std::vector<ListReport::Field> fields{
        {"发生日期", "zc_rq"},   {"资产类别", "zc_lx"}, {"金额", "zc_je", true},
        {"附加说明", "zc_note"}, {"资产编号", "zc_bh"}, {"资产名称", "zc_mc"},
        {"折旧月数", "zc_zjys"}, {"供应商", "zc_ghs"},  {"使用部门", "zc_bm"}};
    ListReport::Data d = ListReport::FromFields(
        grid, QStringLiteral("固定资产台账"),
        {QStringLiteral("统计日期：[date1] 至 [date2]"), QStringLiteral("打印时间：[Date] [Time]")}, fields);
    // One empty footer cell for each field, nine here. The indexes below follow the order of
    // fields: 0 is the date column, which carries the caption, and 2 is the amount. Moving a field
    // means moving its index too.
    d.footer = QStringList(int(fields.size()));
    d.footer[0] = QStringLiteral("金额合计：");
    // Taken from the grid's own footer, so the printed total agrees with the one on screen instead
    // of being summed a second time.
    d.footer[2] = grid.footerText(QStringLiteral("zc_je"));
    return d;
}

// Called while the base class is still waiting to be constructed. The lambdas may keep w, but
// nothing in this function may call through it.
ListSpec gdzcSpec(TF_Gdzc* w) {
    ReportPage p;
    p.name = QStringLiteral("TabSheet1");
    p.title = QStringLiteral("固定资产台帐");
    p.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    p.queryName = QStringLiteral("btnSearch1");
    p.texts = {{QStringLiteral("tkey"), QStringLiteral("资产编号/名称/类别/规格/附加说明："), 160}};
    p.combos = {{QStringLiteral("comZC"), QStringLiteral("资产类型："), fillDirections}};
    // The box is fetched when a search runs, not when the specification is built, because it does
    // not exist yet at that point.
    p.statement = [w](ReportSearch& s) { return assetStatement(s, w->pageCombo(0)); };
    const QString money = QStringLiteral("0.00");
    p.columns = {GridColumn::text("zc_bh", "资产编号", 95).count(QStringLiteral("记录数：")),
                 GridColumn::text("zc_mc", "资产名称", 110),
                 GridColumn::text("zc_rq", "发生日期", 95),
                 GridColumn::text("zc_lx", "资产类别", 80),
                 GridColumn::text("zc_dw", "单位", 50),
                 GridColumn::text("zc_ggxh", "规格型号", 90),
                 GridColumn::number("zc_je", "金额", money, 90).sum(),
                 GridColumn::text("zc_bm", "使用部门", 80),
                 GridColumn::text("zc_zjys", "折旧月数", 75),
                 GridColumn::text("zc_nbfl", "内部分类", 75),
                 GridColumn::text("zc_ghs", "供应商", 90),
                 GridColumn::text("u_name", "经办人", 70),
                 GridColumn::text("zc_note", "附加说明", 130),
                 GridColumn::hidden("id")};
    // Names the saved layout of this page; a different name would no longer find the layout stored
    // under this one.
    p.layoutName = QStringLiteral("gdzc");
    p.builtInReport = assetReport;

    ListSpec l;
    l.className = QStringLiteral("TF_Gdzc");
    l.title = QStringLiteral("固定资产台帐");
    l.size = QSize(1060, 600);
    l.pages = {p};
    // The list's own modify hook and the "修改" button share one path, so both hand the row over in
    // the same way.
    l.modify = [w](ListWindow&) { w->btn_ModiClick(); };
    using K = ListAction::Kind;
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Add"), QStringLiteral("增加"), {}, [w] { w->btn_AddClick(); }),
        ListAction::custom(
            QStringLiteral("btn_Modi"), QStringLiteral("修改"), {}, [w] { w->btn_ModiClick(); }, true),
        ListAction::custom(
            QStringLiteral("btn_Dele"), QStringLiteral("删除"), {}, [w] { w->btn_DeleClick(); }, true),
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}, true),
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [w] { w->btn_PrinClick(); }),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
        ListAction::custom(QStringLiteral("btnShowAdd"), {}, QStringLiteral("显示增加资产(&X)"),
                           [w] { w->showDirection(Increase); }),
        ListAction::custom(QStringLiteral("btnShowDec"), {}, QStringLiteral("显示减少资产(&Y)"),
                           [w] { w->showDirection(Decrease); }),
        ListAction::custom(QStringLiteral("btnShowAll"), {}, QStringLiteral("显示所有(&Z)"),
                           [w] { w->showDirection(All); }),
    };
    return l;
}

}  // namespace

TF_Gdzc::TF_Gdzc(QWidget* parent) : ListWindow(gdzcSpec(this), parent) { pageText(0)->setMaxLength(100); }

// Applied at each activation rather than in the constructor; cells and footer are formatted
// separately, so both calls are needed for the total to look like the rows.
void TF_Gdzc::activated() {
    Comm::ApplyAmountFormatColumn(grid(), QStringLiteral("zc_je"));
    Comm::ApplyAmountFooterFormat(grid(), QStringLiteral("zc_je"));
}

void TF_Gdzc::showDirection(int index) {
    // The loading flag covers the change of index, and the search is then started once,
    // explicitly, with the new direction in place.
    setLoading(true);
    pageCombo(0)->setCurrentIndex(index);
    setLoading(false);
    searchPage(0);
}

// Shared by adding and changing. For "modi" the caller must have called setMovement() before,
// since the dialog reads the movement when it is shown.
void TF_Gdzc::edit(const QString& mode) {
    qint64 id = 0;
    {
        Comm::ArgGuard args(Comm::argMode, mode);
        // savedId() is read only after an accepted dialog. It is 0 when the movement to change had
        // already been deleted, and then no row is looked for below.
        if (Modal::Show(*F_Gdzc_Zj()) == QDialog::Accepted) id = F_Gdzc_Zj()->savedId();
    }
    // Read again with the filters in force; the saved movement is the current row when it is listed.
    searchPage(0);
    // The row may be missing from the list, for example when its new date lies outside the period
    // searched.
    if (id > 0) grid()->locate(QStringLiteral("id"), QString::number(id));
}

void TF_Gdzc::btn_AddClick() { edit(QStringLiteral("add")); }

void TF_Gdzc::btn_ModiClick() {
    // Without a current row there is nothing to hand over, and the id would be read as 0.
    if (currentRow() < 0) return;
    const auto field = [this](const char* name) { return currentText(QString::fromLatin1(name)); };
    // The movement is put together from the row's texts without another query, so the dialog
    // starts from what the list last read, not from what the table holds now.
    Finance::AssetMovement m;
    m.number = field("zc_bh");
    m.name = field("zc_mc");
    m.date = field("zc_rq");
    m.type = field("zc_lx");
    m.unit = field("zc_dw");
    m.amount = field("zc_je").toDouble();
    m.dept = field("zc_bm");
    m.months = field("zc_zjys");
    m.supplier = field("zc_ghs");
    m.innerClass = field("zc_nbfl");
    m.sizeModel = field("zc_ggxh");
    m.note = field("zc_note");
    m.staff = field("u_name");
    F_Gdzc_Zj()->setMovement(field("id").toLongLong(), m);
    edit(QStringLiteral("modi"));
}

void TF_Gdzc::btn_DeleClick() {
    if (currentRow() < 0) return;
    // The right is checked before the question, so a user without it is not asked to confirm
    // something that would then be refused.
    if (!Comm::HasRight(QStringLiteral("rcgl"), 8))
        return Prompt::Info(Comm::NoRightShortText(QStringLiteral("删除")));
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前固定资产信息吗！"))) return;
    Finance::DeleteAssetMovement(currentText(QStringLiteral("id")).toLongLong());
    searchPage(0);
}

void TF_Gdzc::btn_PrinClick() {
    Report report;
    // No preview opens when the report could not be prepared.
    if (preparePageReport(0, report)) report.preview(this);
}

TF_Gdzc* F_Gdzc() { return Kept<TF_Gdzc>::get(); }

#include "moc_Gdzc.cpp"

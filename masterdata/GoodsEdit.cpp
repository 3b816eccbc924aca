/*
 * Decides whether an edited goods record may be saved and writes it to jxc_goods and the tables
 * that copy from it. The check functions turn an entry into an ordered list of refusals and
 * questions without writing anything, and the caller works through that list before it calls the
 * matching write. InsertGoods() and UpdateGoods() look up the goods code again inside their
 * transaction and throw Comm::Refusal when it is taken; the other checks are not repeated there.
 * ReadGoods() supplies the entry a modification starts from, and UpdateGoods() calls it once more
 * for the texts about to be replaced.
 */
#include "masterdata/GoodsEdit.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/money/CommPosting.h"
#include "core/posting/OpeningStock.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace MasterData {

namespace {

using Kind = SaveCheck::Kind;

// The short code column is 32 wide; a long Chinese name would give more initials than that.
QString shortCode(const QString& name) { return PYComm::PinyinInitialsAnsi(name.trimmed()).left(32); }

// Type 0 means no commission, so a figure left in the entry is dropped: type 0 with 5 is stored as
// 0, type 2 with 5 as 5. The insert, the update and the class-wide update share this, so they
// store the same figure for the same entry.
double commissionOf(const GoodsEntry& e) { return e.commissionType == 0 ? 0.0 : e.commission; }

// Checks 1 to 6, the same in both editors; a refusal text or empty.
QString fieldRefusal(const GoodsEntry& e) {
    if (e.className.isEmpty()) return QStringLiteral("类别名称必须填写！");
    if (e.sn.trimmed().isEmpty()) return QStringLiteral("商品编号必须填写！");
    if (e.name.trimmed().isEmpty()) return QStringLiteral("商品名称必须填写！");
    // The list item that opens the unit dialog is ordinary combo text, so left selected it would
    // arrive here as a unit. Size and colour may stay empty and are refused below just for their
    // own such text.
    if (e.unit.trimmed().isEmpty() || e.unit == kNewUnitItem) return QStringLiteral("商品单位必须填写！");
    if (e.size == kNewSizeItem) return QStringLiteral("商品规格型号错误，请重新填写！");
    if (e.colour == kNewColourItem) return QStringLiteral("商品颜色错误，请重新填写！");
    return {};
}

// A figure no column can hold (not finite, or beyond its range) is refused, never stored.
QString figureRefusal(const GoodsEntry& e) {
    // Each figure travels with its caption so that the message can name the field. The first one
    // that does not fit ends the search.
    const std::pair<double, const char*> figures[] = {
        {e.purchase, "预设进价"},   {e.sale, "预设售价"},       {e.retail, "零售价"},
        {e.commission, "提成数据"}, {e.openingQty, "期初库存"},
    };
    for (const auto& [value, caption] : figures)
        if (!Comm::FigureFits(value)) return QString::fromUtf8(caption) + QStringLiteral("不是有效数字！");
    return {};
}

// With type 0 the figure does not matter, because commissionOf() then stores 0: -3 is refused for
// type 1 and passes for type 0. The two editors ask this at different points, so it stands apart
// from figureRefusal().
QString negativeCommission(const GoodsEntry& e) {
    return e.commissionType != 0 && e.commission < 0 ? QStringLiteral("提成数据不能为负数！") : QString();
}

// Whether a goods row other than `id` (0: any) has `value` in `column`.
bool otherGoodsHas(const char* column, const QString& value, int id) {
    // A column name cannot be a bound parameter and is put into the statement text, so pass a
    // literal there; user input belongs in `value`, which is bound.
    return DBO::RowExists(
        QStringLiteral("SELECT 1 FROM jxc_goods WHERE %1 = ? AND id <> ?").arg(QLatin1String(column)),
        {value, id});
}

}  // namespace

std::vector<SaveCheck> NewGoodsChecks(const GoodsEntry& e) {
    // The order in the braces decides which refusal is shown: an entry lacking a name and carrying
    // a negative commission reports the name.
    for (const QString& r : {fieldRefusal(e), figureRefusal(e), negativeCommission(e)})
        if (!r.isEmpty()) return {{Kind::Refusal, r}};
    // Opening stock books a stock row and a ledger row; a negative one would book a shortage.
    if (e.openingQty < 0) return {{Kind::Refusal, QStringLiteral("期初库存不能为负数！")}};
    // Returned alone like the refusals above, so the user is not first asked about a barcode or a
    // name.
    if (otherGoodsHas("g_sn", e.sn.trimmed(), 0))
        return {{Kind::Refusal, QStringLiteral("商品编号已经存在，请重新输入！")}};
    // From here findings add up, in the order the user will meet them. With purchase price 0, an
    // opening quantity of 5 and no warehouse, the list ends with the zero-cost question followed
    // by the warehouse refusal.
    std::vector<SaveCheck> out;
    // Goods without a barcode are not compared, or two of them would count as duplicates of each
    // other.
    if (!e.barcode.trimmed().isEmpty() && otherGoodsHas("g_sptm", e.barcode.trimmed(), 0))
        out.push_back({Kind::Question, kBarcodeQuestion});
    if (e.warnSameName && otherGoodsHas("g_name", e.name.trimmed(), 0))
        out.push_back({Kind::Question, QStringLiteral("商品名称已经存在，确认输入吗？")});
    if (e.purchase == 0 && e.openingQty > 0) out.push_back({Kind::Question, kZeroCostQuestion});
    // Only reachable on a database without warehouses: opening stock needs one to lie in.
    if (e.openingQty > 0 && e.warehouseSn.isEmpty())
        out.push_back({Kind::Refusal, QStringLiteral("请添加仓库信息！")});
    return out;
}

std::vector<SaveCheck> ModifiedGoodsChecks(const GoodsEntry& e) {
    for (const QString& r : {fieldRefusal(e), figureRefusal(e)})
        if (!r.isEmpty()) return {{Kind::Refusal, r}};
    // Passing e.id leaves the goods' own row out of the search; without it an unchanged code would
    // be found as a duplicate of itself.
    if (otherGoodsHas("g_sn", e.sn.trimmed(), e.id))
        return {{Kind::Refusal, QStringLiteral("商品编号已存在！")}};
    std::vector<SaveCheck> out;
    if (!e.barcode.trimmed().isEmpty() && otherGoodsHas("g_sptm", e.barcode.trimmed(), e.id))
        out.push_back({Kind::Question, kBarcodeQuestion});
    if (e.warnSameName && otherGoodsHas("g_name", e.name.trimmed(), e.id))
        out.push_back({Kind::Question, QStringLiteral("商品名称已经存在，确认修改吗？")});
    // Unlike for new goods, the commission comes after the questions: a duplicate barcode is asked
    // about before a commission of -1 is refused.
    if (const QString r = negativeCommission(e); !r.isEmpty()) out.push_back({Kind::Refusal, r});
    return out;
}

GoodsEntry ReadGoods(int id) {
    // The left join keeps goods whose class code has no match in jxc_goodsclass; an inner join
    // would make them look missing.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.*, c.gc_name FROM jxc_goods g LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn "
            "WHERE g.id = ?"),
        {id});
    GoodsEntry e;
    if (r.isEmpty()) return e;
    auto t = [&r](const char* f) { return r.text(0, QString::fromLatin1(f)); };
    auto n = [&r](const char* f) { return r.num(0, QString::fromLatin1(f)); };
    // Set once a row has been found, so a caller can tell by id 0 that there was none. loadedSn
    // starts equal to sn and must keep that value while the user edits the code, since
    // UpdateGoods() finds the dependent rows by it.
    e.id = id;
    e.sn = e.loadedSn = t("g_sn");
    e.className = t("gc_name");
    e.gcSn = t("gc_sn");
    e.gcCid = t("gc_cid");
    e.barcode = t("g_sptm");
    e.name = t("g_name");
    e.size = t("gg_name");
    e.unit = t("dw_name");
    e.colour = t("color_name");
    e.maker = t("g_sccs");
    e.remark = t("g_bz");
    e.minimum = static_cast<int>(n("g_zdkc"));
    e.purchase = n("g_jj");
    e.sale = n("g_sj");
    e.retail = n("g_lsj");
    e.commissionType = static_cast<int>(n("g_tclb"));
    e.commission = n("g_tc");
    e.fixedCost = n("g_gdcbj") != 0;
    return e;
}

bool GoodsCodeLocked(const QString& sn) {
    // Goods that were purchased but have no stock row count as used too, hence two tables; the
    // second is queried when the first has no match.
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_jhsp WHERE g_sn = ?"), {sn}) ||
           DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kcsp WHERE g_sn = ?"), {sn});
}

void InsertGoods(const GoodsEntry& e) {
    const QString sn = e.sn.trimmed();
    const QString name = e.name.trimmed();
    const QString jm = shortCode(name);
    const QString unit = e.unit.trimmed();
    const double p = e.purchase;
    const double q = e.openingQty;
    // When this is true the goods row starts with g_kc 0 and the quantity goes to
    // EnterOpeningStock(): for q = 5 the row gets 0 and the call gets 5. Otherwise q itself is
    // stored, which is 0 for an entry that passed the checks.
    const bool stocked = q > 0 || e.stockEvenIfZero;
    Comm::Transaction tx;
    // Asked again under the write lock: another program may have saved the code since the dialog's check.
    if (otherGoodsHas("g_sn", sn, 0)) throw Comm::Refusal(QStringLiteral("商品编号已经存在，请重新输入！"));
    // If several suppliers are flagged as default, the lowest id wins.
    const QString supplier = DBO::QueryValue(
        QStringLiteral("SELECT ghs_sn FROM jxc_ghsxx WHERE ghs_default <> 0 ORDER BY id LIMIT 1"));
    // The preset purchase price fills g_jj, g_scjj, g_cbj and g_pjjj alike. The unit likewise goes
    // to both dw_name and dw_name2, with 1 in g_zhxs.
    DBO::FieldValues row{
        {"g_sn", sn},
        {"g_name", name},
        {"g_jm", jm},
        {"dw_name", unit},
        {"dw_name2", unit},
        {"g_zhxs", 1.0},
        {"g_jj", p},
        {"g_scjj", p},
        {"g_cbj", p},
        {"g_pjjj", p},
        {"g_sj", e.sale},
        {"g_lsj", e.retail},
        {"g_zdkc", e.minimumUnset ? QVariant(QMetaType::fromType<int>()) : QVariant(e.minimum)},
        {"g_sccs", e.maker.trimmed()},
        {"g_bz", e.remark.trimmed()},
        {"g_kc", stocked ? 0.0 : q},
        {"g_sptm", e.barcode.trimmed()},
        {"gc_cid", e.gcCid.toInt()},
        {"gc_sn", e.gcSn},
        {"gg_name", e.size},
        {"color_name", e.colour},
        {"g_tclb", e.commissionType},
        {"g_tc", commissionOf(e)},
        {"g_gdcbj", e.fixedCost ? 1 : 0},
        {"ghs_sn", supplier},
        {"g_dzll", 1.0}};
    // Written out so that the row holds 0; a column left out of the insert would take the table's
    // default, which is NULL where none is declared.
    for (const char* zero : {"g_tjsp", "g_cgpl", "g_xspl", "g_jy", "g_tjqx", "g_iszp", "g_dxdz", "g_tssp"})
        row.emplace_back(QString::fromLatin1(zero), 0);
    for (const char* zero : {"g_hyj", "g_tj", "g_zpjf", "g_tsjf"})
        row.emplace_back(QString::fromLatin1(zero), 0.0);
    DBO::InsertFieldValues(QStringLiteral("jxc_goods"), row);

    // The opening stock is the workbench's entry with the editor's figures.
    if (stocked) Comm::EnterOpeningStock(sn, e.warehouseSn, q, p);
    tx.commit();
}

void UpdateGoods(const GoodsEntry& e) {
    const QString sn = e.sn.trimmed();
    const QString name = e.name.trimmed();
    Comm::Transaction tx;
    if (otherGoodsHas("g_sn", sn, e.id)) throw Comm::Refusal(QStringLiteral("商品编号已存在！"));
    // Must be read before the UPDATE: the ledger renames below need the old name, unit, size and
    // colour, and afterwards the row holds the new ones.
    const GoodsEntry before = ReadGoods(e.id);
    // The purchase price goes to g_jj, g_scjj and g_pjjj; g_cbj and g_kc, which InsertGoods()
    // fills, are not touched by this statement. Values are bound by position, so the list must
    // keep the order of the columns, with the id last.
    DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_goods SET gc_cid = ?, gc_sn = ?, g_name = ?, g_sn = ?, g_jm = ?, g_sptm = ?, "
            "gg_name = ?, dw_name = ?, color_name = ?, g_zdkc = ?, g_jj = ?, g_scjj = ?, g_pjjj = ?, "
            "g_sj = ?, g_sccs = ?, g_bz = ?, g_tclb = ?, g_tc = ?, g_lsj = ?, g_gdcbj = ? WHERE id = ?"),
        {e.gcCid.toInt(),
         e.gcSn,
         name,
         sn,
         shortCode(name),
         e.barcode.trimmed(),
         e.size,
         e.unit.trimmed(),
         e.colour,
         e.minimum,
         e.purchase,
         e.purchase,
         e.purchase,
         e.sale,
         e.maker.trimmed(),
         e.remark.trimmed(),
         e.commissionType,
         commissionOf(e),
         e.retail,
         e.fixedCost ? 1 : 0,
         e.id});
    if (sn != e.loadedSn) {
        // Further units and barcodes are optional tables: where they are missing nothing is carried.
        DBO::TryExecSqlText(QStringLiteral("UPDATE jxc_goodsdw SET g_sn = ? WHERE g_sn = ?"),
                            {sn, e.loadedSn});
        DBO::TryExecSqlText(QStringLiteral("UPDATE jxc_goodstm SET g_sn = ? WHERE g_sn = ?"),
                            {sn, e.loadedSn});
    }
    // Stands after the unit rows have moved, because it is called with the new code.
    Comm::ApplyDefaultUnit(sn);
    // Only ledger rows that still carry the old text follow a rename; documents keep their copies.
    const std::pair<const char*, std::pair<QString, QString>> renames[] = {
        {"g_name", {before.name, name}},
        {"dw_name", {before.unit, e.unit.trimmed()}},
        {"gg_name", {before.size, e.size}},
        {"color_name", {before.colour, e.colour}},
    };
    // When the name changes from A to B, the ledger rows of this code reading A become B, while a
    // row reading C stays. An unchanged text costs no statement.
    for (const auto& [column, change] : renames)
        if (change.first != change.second)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET %1 = ? WHERE %1 = ? AND g_sn = ?")
                                 .arg(QLatin1String(column)),
                             {change.second, change.first, sn});
    // Matches gc_sn exactly, so goods of subclasses with codes of their own are left alone. Type 0
    // sets the whole class to a commission of 0.
    if (e.sameClassCommission)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_tclb = ?, g_tc = ? WHERE gc_sn = ?"),
                         {e.commissionType, commissionOf(e), e.gcSn});
    tx.commit();
}

}  // namespace MasterData

#pragma once
// What the goods editors save, without widgets: the save checks in the dialogs' order and the writes.
// Each save is one transaction: the new goods with its opening stock, or the modification with all
// the renames it carries; a failure leaves the database as it was.
#include <QString>
#include <vector>

namespace MasterData {

inline const QString kNewUnitItem = QStringLiteral("增加新单位...");
inline const QString kNewSizeItem = QStringLiteral("增加新规格型号...");
inline const QString kNewColourItem = QStringLiteral("增加新颜色...");
inline const QString kBarcodeQuestion = QStringLiteral("商品条码已经存在，确认输入吗？");
inline const QString kZeroCostQuestion = QStringLiteral(
    "建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\n\n点击“是”保存数据，点击“否”修改预设进"
    "价。");

// One goods as an editor holds it. Texts are taken as typed; the writes trim them.
struct GoodsEntry {
    int id = 0;        // the row being modified; 0 for new goods
    QString loadedSn;  // the code the row had when the editor opened it
    QString className, gcSn, gcCid;
    QString sn, barcode, name, size, unit, colour, maker, remark;
    int minimum = 0;
    double purchase = 0, sale = 0, retail = 0;
    int commissionType = 0;  // 0 不提成, 1 按件数提成, 2 按比例提成, 3 按毛利提成
    double commission = 0;
    bool fixedCost = false;            // 预设进价作为销售成本价
    bool warnSameName = false;         // 重名提醒
    double openingQty = 0;             // new goods only
    QString warehouseSn;               // the opening stock's warehouse
    bool sameClassCommission = false;  // modification: 当前类别采用相同提成
    bool stockEvenIfZero = false;      // the import books a stock row and a "qc" row at quantity 0 too
    bool minimumUnset = false;         // no minimum given: g_zdkc stays NULL
};

// One step of the save checks: a refusal stops the save; a question stops it when answered "no".
struct SaveCheck {
    enum class Kind { Refusal, Question };
    Kind kind = Kind::Refusal;
    QString text;
    bool operator==(const SaveCheck&) const = default;
};
// The checks that speak against the entry, in the dialog's order, up to the first refusal.
std::vector<SaveCheck> NewGoodsChecks(const GoodsEntry& e);
std::vector<SaveCheck> ModifiedGoodsChecks(const GoodsEntry& e);

// One goods row with its class name; id 0 when there is none.
GoodsEntry ReadGoods(int id);
// Whether a purchase line or a stock row uses the code: it cannot change then.
bool GoodsCodeLocked(const QString& sn);

// Inserts the new goods and, with an opening quantity above 0 (or stockEvenIfZero), its stock row, the
// month's stock total and its "qc" ledger row.
void InsertGoods(const GoodsEntry& e);
// Rewrites the goods row `e.id` and carries a changed code, name, unit, size or colour to the tables
// that copy them; with sameClassCommission, the commission to every goods of exactly its class.
void UpdateGoods(const GoodsEntry& e);

}  // namespace MasterData

#pragma once
// What the goods list and its batch dialogs do to goods, without widgets. Each call is one
// transaction: all of it lands or none. Goods are addressed by id; codes serve the messages.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/DBO.h"

namespace MasterData {

inline const QString kDiscountGoods = QStringLiteral("00000000");

// Why the goods cannot be deleted ("" when it can), in the single-delete wording: the built-in goods,
// or the first document or record that names it.
QString GoodsDeleteRefusal(const QString& gsn);
// Deletes the goods with its own rows; its picture goes after the commit. Refuses (Comm::Refusal) when
// the goods came into use since the question.
void DeleteGoods(const QString& gsn);

struct Goods {
    int id = 0;
    QString sn;
    QString name;
};
struct BatchDeleteResult {
    QStringList refusals;  // one line per goods kept
    int deleted = 0;
    QStringList deletedCodes;
};
// Deletes every goods not in use, with its own rows; one transaction for the whole selection.
BatchDeleteResult DeleteGoodsBatch(const std::vector<Goods>& goods);

// Which goods get price labels: one goods by id, or every goods but the discount goods narrowed by
// the search text (name, code, short code, size/model) or else by exactly one class.
struct PriceLabelScope {
    int goodsId = 0;  // > 0: this goods only
    QString text;     // trimmed search text
    QString classSn;  // the class's own goods, not its sub-classes'; empty: every class
    bool withDisabled = false;
};
// The label lines: the goods with their class name and `company` (the shop's short name).
DBO::Rows PriceLabelRows(const PriceLabelScope& scope, const QString& company);

// Sets g_jy of one goods (the discount goods is never disabled).
void SetGoodsDisabled(int id, bool disabled);
// Flips g_jy of every goods given (not the discount goods).
void FlipGoodsDisabled(const std::vector<int>& ids);
// Sets or clears g_gdcbj; returns how many goods changed.
int SetSaleCostFromPurchase(const std::vector<int>& ids, bool on);
// Moves the goods into the class with code `classSn` (its gc_cid comes along).
void ChangeGoodsClass(const std::vector<int>& ids, const QString& classSn);
// g_lsj := g_sj × ratio for the goods of exactly that class, or of every class when classSn is empty.
void SetRetailByRatio(const QString& classSn, bool allGoods, double ratio);
// g_zdkc on every goods given; returns the count.
int SetMinimumStock(const std::vector<int>& ids, int minimum);
// Stores the short code sanitised and upper-cased.
void SetGoodsShortCode(int id, const QString& text);

}  // namespace MasterData

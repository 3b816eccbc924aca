/*
 * Reads goods for price labels and changes or deletes rows of jxc_goods, one at a time or for a
 * selection. The multi-goods updates each run as one statement inside a Comm::Transaction, with
 * the id list written into the SQL and the other values bound. Deleting takes three steps in a
 * fixed order: ask whether the goods are in use, delete the rows and commit, then remove the
 * picture file. The single and the batch delete share the same in-use wording but differ on
 * refusal: one throws, the other collects messages and goes on.
 */
#include "masterdata/GoodsOps.h"

#include <QFile>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommInUse.h"
#include "kit/Pictures.h"

namespace MasterData {

namespace {

// Only after the commit, and only a file directly inside picture/.
void deletePicture(const QString& gsn) {
    const QString file = Pictures::PathOf(gsn + QStringLiteral(".jpg"));
    // An empty path means there is no file to remove.
    if (!file.isEmpty() && QFile::exists(file)) QFile::remove(file);
}

// Joins the ids for an IN clause: {3, 7, 12} gives "3,7,12". Splicing them into the SQL text is
// possible because they are ints and can hold nothing but digits and a sign. The callers return
// early on an empty list, so "IN ()" is never built.
QString idList(const std::vector<int>& ids) {
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return out.join(QLatin1Char(','));
}

}  // namespace

// Builds the WHERE clause piece by piece. With goodsId 0, no search text, class "0102" and
// withDisabled false it becomes "g.g_sn <> ? AND g.gc_sn = ? AND g.g_jy = 0", bound to company,
// kDiscountGoods and "0102". The LEFT JOIN keeps goods whose class code matches no class.
DBO::Rows PriceLabelRows(const PriceLabelScope& scope, const QString& company) {
    QString sql = QStringLiteral(
        "SELECT g.*, c.gc_name, CAST(? AS TEXT) AS company FROM jxc_goods g "
        "LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn WHERE ");
    // Parameters are positional: company comes first because its placeholder stands in the select
    // list, and each later condition must append its value in the order its "?" appears.
    DBO::Params params{company};
    // Goods asked for by id skip the other filters, so disabled goods and the discount goods can
    // be fetched this way.
    if (scope.goodsId > 0) {
        sql += QStringLiteral("g.id = ?");
        params << scope.goodsId;
    } else {
        sql += QStringLiteral("g.g_sn <> ?");
        params << kDiscountGoods;
        // Search text wins over the class: classSn is looked at only when the text yields no
        // search forms.
        if (const QStringList forms = Comm::SearchForms(scope.text); !forms.isEmpty()) {
            sql += QStringLiteral(" AND ") +
                   DBO::Dialect::ContainsAnyCI({QStringLiteral("g.g_name"), QStringLiteral("g.g_sn"),
                                                QStringLiteral("g.g_jm"), QStringLiteral("g.gg_name")},
                                               forms, params);
        } else if (!scope.classSn.isEmpty()) {
            sql += QStringLiteral(" AND g.gc_sn = ?");
            params << scope.classSn;
        }
        if (!scope.withDisabled) sql += QStringLiteral(" AND g.g_jy = 0");
    }
    return DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY g.g_sn, g.id"), params);
}

namespace {
// Why goods in use cannot go, after "该商品" or the goods' name: a document that names them, or an
// operator's picked lines (the sale would go on without them in the ledger).
QString inUseText(const Comm::Use& use) {
    // For this table use.number is shown as the operator, not as a document number.
    if (use.table == QLatin1String("jxc_tempspxf"))
        return QStringLiteral("正在操作员") + use.number + QStringLiteral("的待选商品中，不能删除！");
    return QStringLiteral("已发生过业务，单据号：") + use.number + QStringLiteral(" 不能删除！");
}
}  // namespace

QString GoodsDeleteRefusal(const QString& gsn) {
    // Tested before the usage lookup, so the built-in goods are refused even when nothing refers
    // to them.
    if (gsn == kDiscountGoods) return QStringLiteral("该商品为系统内置商品，不能删除！");
    if (const auto use = Comm::GoodsInUse(gsn)) return QStringLiteral("该商品") + inUseText(*use);
    return {};
}

void DeleteGoods(const QString& gsn) {
    Comm::Transaction tx;
    // Asked again inside the write lock: a document saved since the question must not lose its goods.
    if (const QString refusal = GoodsDeleteRefusal(gsn); !refusal.isEmpty()) throw Comm::Refusal(refusal);
    Comm::DeleteGoodsRows(gsn);
    tx.commit();
    // Removing a file cannot be rolled back, so it waits until the rows are certain to be gone.
    deletePicture(gsn);
}

// A refusal keeps only its own goods and the loop goes on: of three goods, one built-in, one in
// use and one free, the result holds two refusals and deleted = 1. An exception, by contrast,
// leaves before the commit and before any picture is touched.
BatchDeleteResult DeleteGoodsBatch(const std::vector<Goods>& goods) {
    BatchDeleteResult result;
    Comm::Transaction tx;
    for (const Goods& g : goods) {
        const QString head = QStringLiteral("商品编号：") + g.sn + QStringLiteral(" 商品名称：") + g.name;
        if (g.sn == kDiscountGoods) {
            result.refusals << head + QStringLiteral("  为系统内置商品，不能删除！");
            continue;
        }
        if (const auto use = Comm::GoodsInUse(g.sn)) {
            result.refusals << head + QStringLiteral("  ") + inUseText(*use);
            continue;
        }
        Comm::DeleteGoodsRows(g.sn);
        result.deletedCodes << g.sn;
        ++result.deleted;
    }
    tx.commit();
    // Runs over deletedCodes, not the input, so refused goods keep their pictures.
    for (const QString& sn : result.deletedCodes) deletePicture(sn);
    return result;
}

void SetGoodsDisabled(int id, bool disabled) {
    // The code test sits in the WHERE clause, so the id of the discount goods simply matches no
    // row and raises no error.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_jy = ? WHERE id = ? AND g_sn <> ?"),
                     {disabled ? 1 : 0, id, kDiscountGoods});
}

void FlipGoodsDisabled(const std::vector<int>& ids) {
    if (ids.empty()) return;
    Comm::Transaction tx;
    // A g_jy of 1 becomes 0 and anything else, NULL included, becomes 1. As it is one UPDATE with
    // an IN list, an id given twice is still flipped once; a loop over the ids would flip it back.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_jy = CASE WHEN g_jy = 1 THEN 0 ELSE 1 END "
                                    "WHERE g_sn <> ? AND id IN (%1)")
                         .arg(idList(ids)),
                     {kDiscountGoods});
    tx.commit();
}

// Returns the row count reported by the UPDATE, or 0 for an empty selection without opening a
// transaction.
int SetSaleCostFromPurchase(const std::vector<int>& ids, bool on) {
    if (ids.empty()) return 0;
    Comm::Transaction tx;
    const int n = DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goods SET g_gdcbj = ? WHERE id IN (%1)").arg(idList(ids)), {on ? 1 : 0});
    tx.commit();
    return n;
}

// An empty class code is ignored, so this call cannot take goods out of their class.
void ChangeGoodsClass(const std::vector<int>& ids, const QString& classSn) {
    if (ids.empty() || classSn.isEmpty()) return;
    Comm::Transaction tx;
    // gc_cid is looked up in the same transaction as the update, because goods store both the code
    // and the cid of their class and the two must agree.
    const int cid =
        DBO::QueryInt(QStringLiteral("SELECT gc_cid FROM jxc_goodsclass WHERE gc_sn = ?"), {classSn});
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goods SET gc_sn = ?, gc_cid = ? WHERE id IN (%1)").arg(idList(ids)),
        {classSn, cid});
    tx.commit();
}

// allGoods alone selects the branch; when it is true classSn is ignored. The ratio is rounded to 4
// places first, so 1.23456 multiplies as 1.2346; the product is stored as the database computes
// it.
void SetRetailByRatio(const QString& classSn, bool allGoods, double ratio) {
    Comm::Transaction tx;
    const double r = Comm::RoundAmount(ratio, 4);
    if (allGoods)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_lsj = g_sj * ?"), {r});
    else
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_lsj = g_sj * ? WHERE gc_sn = ?"),
                         {r, classSn});
    tx.commit();
}

// Replaces the old minimum with the given number and does not add to it.
int SetMinimumStock(const std::vector<int>& ids, int minimum) {
    if (ids.empty()) return 0;
    Comm::Transaction tx;
    const int n = DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goods SET g_zdkc = ? WHERE id IN (%1)").arg(idList(ids)), {minimum});
    tx.commit();
    return n;
}

void SetGoodsShortCode(int id, const QString& text) {
    // The cut to 20 characters comes last, so the limit holds for the text as stored, after
    // trimming, upper-casing and sanitising may have changed its length.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_jm = ? WHERE id = ?"),
                     {Comm::SanitizeInputKeepMath(text.trimmed().toUpper()).left(20), id});
}

}  // namespace MasterData

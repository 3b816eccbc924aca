/*
 * Works out what each kind of customer pays for one goods and stores price changes together with
 * their log. For the tables, the two Rebuild functions go through tableRows, which reads the
 * goods, the levels and the per-item discounts, lets SalePriceRows compute, and passes the result
 * to WriteSalePriceRows. For the editor, ReadPriceState supplies the stored values,
 * PriceChangeSentence compares them with the entered ones, and SavePrices writes both. The stored
 * state must therefore be read before SavePrices overwrites it. Walk-in customers are keyed by an
 * empty level throughout.
 */
#include "masterdata/PriceRules.h"

#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"

namespace MasterData {

namespace {

const QString kWalkIn = QStringLiteral("普通顾客");
const QString kNoItemDiscount = QStringLiteral("无");
constexpr int kSentenceWidth = 255;  // width of tj_nr

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The walk-in level is empty text, never NULL.
QString levelKey(const QString& hlSn) { return hlSn.isNull() ? QStringLiteral("") : hlSn; }

// Tolerance for values that differ only by floating-point rounding: 0.1 + 0.2 against 0.3 counts
// as unchanged, 0.80 against 0.81 does not.
bool differs(double a, double b) { return std::fabs(a - b) > 1e-9; }

// "label" 由 "old" 调为 "new";
QString changePiece(const QString& label, double before, double after) {
    return quoted(label) + QStringLiteral("由") + quoted(Comm::NumText(before)) + QStringLiteral("调为") +
           quoted(Comm::NumText(after)) + QLatin1Char(';');
}

// An unknown goods gives no rows, which makes the Rebuild functions simply clear the operator's
// table.
std::vector<SalePriceRow> tableRows(const QString& gsn, bool withOwnPrices) {
    std::optional<GoodsPricing> goods = ReadGoodsPricing(gsn);
    if (!goods) return {};
    if (!withOwnPrices) {
        // The discount dialog shows only what the levels and per-item discounts give.
        goods->dzll = 1;
        // Changes only this local copy. The special prices stay in it, so the rows still carry
        // them in `tj`, but with the flag off they do not set the final price.
        goods->tjsp = false;
    }
    return SalePriceRows(*goods, ReadMemberLevels(), ReadPerItemDiscounts(gsn));
}

}  // namespace

// Discounts replace one another and are not multiplied. With sj 100 and dzll 0.9, a level with zk
// 0.8 pays 80, and a per-item discount of 0.7 for that level makes it 70. Walk-ins start at 1, so
// they fall back to 0.9 and pay 90.
std::vector<SalePriceRow> SalePriceRows(const GoodsPricing& goods, const std::vector<MemberLevel>& levels,
                                        const std::map<QString, double>& perItem) {
    std::vector<SalePriceRow> rows;
    auto add = [&](const QString& hlSn, const QString& hlName, double zk, double special) {
        SalePriceRow r;
        r.hlSn = hlSn;
        r.hlName = hlName;
        r.gName = goods.name;
        r.sj = goods.sj;
        r.dzll = goods.dzll;
        r.zk = zk;
        r.tj = special;
        r.tjsp = QStringLiteral("否");
        const auto d = perItem.find(hlSn);
        r.dxdz = d == perItem.end() ? kNoItemDiscount : Comm::NumText(d->second);
        // A per-item discount wins over the level's even when it is the worse one. One of exactly
        // 1 counts as no discount below and so also falls back to the goods' own factor.
        r.zzzk = d == perItem.end() ? zk : d->second;
        // No discount at all from the customer side: the goods' own discount applies.
        if (Comm::NumText(r.zzzk) == QLatin1String("1")) r.zzzk = goods.dzll;
        r.zzdj = r.zzzk * goods.sj;
        // A special price of 0 means none is set for this customer: the row keeps its discounted
        // price and "否" even on a special-price goods. Otherwise the special price is final, and
        // both discounts become 1 so that the row does not show a reduction that was not applied.
        if (goods.tjsp && special != 0) {
            r.tjsp = QStringLiteral("是");
            r.zk = 1;
            r.zzzk = 1;
            r.zzdj = special;
        }
        rows.push_back(r);
    };
    // Walk-ins take `tj` as their special price and have no level discount; all members share
    // `hyj`, whatever their level.
    add(QStringLiteral(""), kWalkIn, 1, goods.tj);
    for (const MemberLevel& l : levels) add(l.sn, l.name, l.zk, goods.hyj);
    return rows;
}

// nullopt keeps an unknown goods apart from one whose prices are all 0.
std::optional<GoodsPricing> ReadGoodsPricing(const QString& gsn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g_sn, g_name, g_sj, g_dzll, g_tjsp, g_tj, g_hyj FROM jxc_goods WHERE g_sn = ?"),
        {gsn});
    if (r.isEmpty()) return std::nullopt;
    GoodsPricing g;
    g.sn = r.text(0, "g_sn");
    g.name = r.text(0, "g_name");
    g.sj = r.num(0, "g_sj");
    g.dzll = r.num(0, "g_dzll");
    g.tjsp = r.num(0, "g_tjsp") != 0;
    g.tj = r.num(0, "g_tj");
    g.hyj = r.num(0, "g_hyj");
    return g;
}

// The id order read here becomes the order of the member rows in the price table.
std::vector<MemberLevel> ReadMemberLevels() {
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT hl_sn, hl_name, hl_zk FROM jxc_hyfl ORDER BY id"));
    std::vector<MemberLevel> out;
    for (int i = 0; i < r.count(); ++i)
        out.push_back({r.text(i, "hl_sn"), r.text(i, "hl_name"), r.num(i, "hl_zk")});
    return out;
}

// If a level has several rows, the one with the highest id wins, because later rows overwrite
// earlier ones in the map.
std::map<QString, double> ReadPerItemDiscounts(const QString& gsn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hl_sn, hl_dxzk FROM jxc_dxdz WHERE g_sn = ? ORDER BY id"), {gsn});
    std::map<QString, double> out;
    for (int i = 0; i < r.count(); ++i) out[r.text(i, "hl_sn")] = r.num(i, "hl_dxzk");
    return out;
}

// Only rows under this operator's name are replaced, so operators do not disturb each other's
// tables. The delete and the inserts commit together, and an empty `rows` just clears.
void WriteSalePriceRows(const QString& operatorName, const std::vector<SalePriceRow>& rows) {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_sptjtmp WHERE a_name = ?"), {operatorName});
    for (const SalePriceRow& r : rows)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_sptjtmp (hl_sn, hl_name, g_name, sp_sj, sp_dzll, sp_zk, "
                           "sp_dxdz, sp_zzzk, sp_tjsp, sp_tj, sp_zzdj, a_name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.hlSn, r.hlName, r.gName, r.sj, r.dzll, r.zk, r.dxdz, r.zzzk, r.tjsp, r.tj, r.zzdj,
             operatorName});
    t.commit();
}

void RebuildSalePriceTable(const QString& operatorName, const QString& gsn) {
    WriteSalePriceRows(operatorName, tableRows(gsn, true));
}

void RebuildItemDiscountTable(const QString& operatorName, const QString& gsn) {
    WriteSalePriceRows(operatorName, tableRows(gsn, false));
}

std::optional<PriceState> ReadPriceState(const QString& gsn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g_jj, g_sj, g_dzll, g_jy, g_tjsp, g_tj, g_hyj, g_tjqx, g_ks, g_js FROM jxc_goods "
            "WHERE g_sn = ?"),
        {gsn});
    if (r.isEmpty()) return std::nullopt;
    PriceState s;
    s.jj = r.num(0, "g_jj");
    s.sj = r.num(0, "g_sj");
    s.dzll = r.num(0, "g_dzll");
    s.jy = r.num(0, "g_jy") != 0;
    s.tjsp = r.num(0, "g_tjsp") != 0;
    s.tj = r.num(0, "g_tj");
    s.hyj = r.num(0, "g_hyj");
    s.tjqx = r.num(0, "g_tjqx") != 0;
    s.ks = r.text(0, "g_ks");
    s.js = r.text(0, "g_js");
    return s;
}

// Each changed value adds one piece, so a sale price going from 10 to 12 gives "预设售价"由"10"调为"12";
// and unchanged values add nothing. SavePrices takes an empty result as the sign to write no log
// row.
QString PriceChangeSentence(const PriceState& stored, const PriceState& entered,
                            const QString& itemDiscount) {
    QString s;
    // A per-item discount alone is enough to make the sentence non-empty, and so to get a log row.
    if (!itemDiscount.isEmpty()) s += QStringLiteral("商品单项打折，单项折扣调整为：") + itemDiscount;
    if (differs(stored.jj, entered.jj)) s += changePiece(QStringLiteral("预设进价"), stored.jj, entered.jj);
    if (differs(stored.sj, entered.sj)) s += changePiece(QStringLiteral("预设售价"), stored.sj, entered.sj);
    if (differs(stored.dzll, entered.dzll))
        s += changePiece(QStringLiteral("折扣率"), stored.dzll, entered.dzll);
    const QString inUse = quoted(QStringLiteral("使用"));
    const QString outOfUse = quoted(QStringLiteral("停止使用"));
    // `jy` true means out of use: going from false to true reads 由"使用"调为"停止使用".
    if (stored.jy != entered.jy)
        s += QStringLiteral("由") + (entered.jy ? inUse : outOfUse) + QStringLiteral("调为") +
             (entered.jy ? outOfUse : inUse) + QLatin1Char(';');
    // SavePrices stores both special prices as 0 while the flag is off, so after such a save,
    // switching it on with a special price of 8 logs a change from 0 to 8. Switching it off logs
    // only the new status, not the prices being zeroed.
    if (stored.tjsp != entered.tjsp) {
        if (entered.tjsp) {
            s += QStringLiteral("调为") + quoted(QStringLiteral("特价商品")) + QLatin1Char(';');
            if (differs(stored.tj, entered.tj))
                s += changePiece(QStringLiteral("商品特价"), stored.tj, entered.tj);
            if (differs(stored.hyj, entered.hyj))
                s += changePiece(QStringLiteral("会员价"), stored.hyj, entered.hyj);
        } else {
            s += QStringLiteral("调为") + quoted(QStringLiteral("非特价商品")) + QLatin1Char(';');
        }
    }
    if (stored.tjqx != entered.tjqx) {
        // The dates are quoted exactly as entered, so the caller must have put them into their
        // display form already.
        if (entered.tjqx)
            s += QStringLiteral("调为") + quoted(QStringLiteral("有特价期限")) + QLatin1Char(';') +
                 QStringLiteral("期限从") + quoted(entered.ks) + QStringLiteral("至") + quoted(entered.js) +
                 QLatin1Char('.');
        else
            s += QStringLiteral("调为") + quoted(QStringLiteral("无特价期限")) + QLatin1Char(';');
    }
    return s;
}

// The special prices are kept only with `tjsp` set; otherwise 0 is written, whatever `e` holds.
// The period depends on `tjqx` alone, not on `tjsp`.
void SavePrices(const QString& gsn, const PriceState& e, const QString& sentence,
                const QString& operatorName) {
    Comm::Transaction t;
    const QVariant noDate;  // a goods without a period keeps NULL dates
    DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_goods SET g_jj = ?, g_scjj = ?, g_pjjj = ?, g_sj = ?, g_dzll = ?, g_jy = ?, "
            "g_tj = ?, g_hyj = ?, g_tjsp = ?, g_ks = ?, g_js = ?, g_tjqx = ? WHERE g_sn = ?"),
        {e.jj, e.jj, e.jj, e.sj, e.dzll, e.jy ? 1 : 0, e.tjsp ? e.tj : 0.0, e.tjsp ? e.hyj : 0.0,
         e.tjsp ? 1 : 0, e.tjqx ? QVariant(e.ks) : noDate, e.tjqx ? QVariant(e.js) : noDate, e.tjqx ? 1 : 0,
         gsn});
    // An empty sentence skips only the log row; the prices above are written either way, and both
    // statements commit together.
    if (!sentence.isEmpty())
        // The log column is 255 wide: a longer sentence keeps its beginning rather than losing the save.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_sptjb (g_sn, tj_rq, tj_nr, a_name) VALUES (?, ?, ?, ?)"),
            {gsn, Comm::Clock::todayText(), sentence.left(kSentenceWidth), operatorName});
    t.commit();
}

// Deleting first makes this work whether or not the level already has a row, and leaves exactly
// one afterwards. levelKey matters here because `hl_sn = NULL` matches nothing in SQL: a null
// level would leave the old walk-in row in place.
void SetPerItemDiscount(const QString& gsn, const QString& hlSn, double discount) {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dxdz WHERE g_sn = ? AND hl_sn = ?"),
                     {gsn, levelKey(hlSn)});
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_dxdz (g_sn, hl_sn, hl_dxzk) VALUES (?, ?, ?)"),
                     {gsn, levelKey(hlSn), discount});
    t.commit();
}

// Levels missing from `before` are left untouched, so the map needs an entry for each level that
// was edited, with nullopt for those that had no discount; for these the row is deleted and none
// inserted.
void RestorePerItemDiscounts(const QString& gsn, const std::map<QString, std::optional<double>>& before) {
    Comm::Transaction t;
    for (const auto& [hlSn, discount] : before) {
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dxdz WHERE g_sn = ? AND hl_sn = ?"),
                         {gsn, levelKey(hlSn)});
        if (discount)
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_dxdz (g_sn, hl_sn, hl_dxzk) VALUES (?, ?, ?)"),
                             {gsn, levelKey(hlSn), *discount});
    }
    t.commit();
}

// Sets the flag without checking that jxc_dxdz holds a row for the goods, and
// RestorePerItemDiscounts does not reset it.
void MarkPerItemDiscounts(const QString& gsn) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_dxdz = 1 WHERE g_sn = ?"), {gsn});
}

}  // namespace MasterData

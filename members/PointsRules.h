#pragma once
// The points rules (the one row of jxc_jfsz) and the two goods marks of the member programme: special
// points by the piece and gifts redeemed for points. Free functions, so the window stays a form.
#include <QString>

namespace Members {

struct PointsRules {
    int jfgz = 1;  // 0 on stored value, 1 on consumption
    double mfje = 0;
    int jsrjf = 0, jsrjl = 0, dbjf = 0;
    QString dbrq1, dbrq2;  // yyyy-MM-dd; empty when stored null or empty
    int srjflx = 0, srjfbs = 0, srjfts = 0;
    bool yelj = false;
    int hyr = 0;  // 0 none, 1 monthly, 2 a single period
    QString hyrmy1, hyrmy2, hyr1, hyr2;
    double hyrzk = 0;
};

PointsRules ReadPointsRules();
// Writes the row as the rules say: the multiplier dates null with multiplier 0, the member day only
// for a factor strictly between 0 and 1 and a member-day option; then reloads the settings.
void SavePointsRules(const PointsRules& r);

enum class Mark { Special, Gift };
// Sets the mark on one goods, or with `wholeClass` on every goods of exactly its class in one
// statement. A gift needs its warehouse; negative points are refused (Comm::Refusal).
void SetGoodsMark(Mark mark, const QString& gSn, double points, const QString& warehouse, bool wholeClass);
void ClearGoodsMark(Mark mark, const QString& gSn);

inline const QString kNegativePointsText = QStringLiteral("积分不能为负数！");
inline const QString kNoGiftWarehouseText = QStringLiteral("请选择出货仓库！");

}  // namespace Members

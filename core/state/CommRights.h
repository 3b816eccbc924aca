#pragma once
// Rights of the logged-in operator and of others, and the operator-warehouse binding. The log,
// sanitisers, check hooks, shift and passwords have headers of their own (CommLog.h, CommSanitize.h,
// CommChecks.h, CommShift.h, CommPassword.h).
#include <QString>
#include <QStringList>
#include <vector>

namespace Comm {

// ---- Rights catalogue ----
// One module of jxc_role: its column, its caption in the rights editor and the captions of its
// rights in position order (right n is rights[n - 1]).
struct RightsModule {
    QString column;   // "cggl", "xsgl", ...
    QString caption;  // "采购管理", ...
    QStringList rights;
};

// The seven modules in the rights editor's order: cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz.
const std::vector<RightsModule>& RightsCatalogue();
// The module of that column, or nullptr.
const RightsModule* FindRightsModule(const QString& column);
// Caption of a right; empty when the module has no such position.
QString RightCaption(const QString& module, int position);

// The main window's refusal: "您没有权限进行" + name + "！", two CR LF line breaks, "或者没有可用的仓库。".
QString NoRightText(const QString& functionName);
// The shorter refusal of the maintenance windows: "您没有权限进行" + name + "！".
QString NoRightShortText(const QString& functionName);
inline const QString kAdminOnlyText = QStringLiteral("只有系统管理员才能使用此功能！");

// ---- Rights tests ----
// Right `position` (1-based) of `module` for the logged-in operator: the character at that position
// of the role's module text is "1". With the operator-warehouse binding on (csCgyh "1"), an operator
// who is not of the administrator role and is bound to no warehouse has no right at all.
bool HasRight(const QString& module, int position);
// The same right for the role of another operator (by name), without the warehouse binding.
bool OperatorHasRight(const QString& module, int position, const QString& operatorName);

// ---- Operator-warehouse binding ----
// A warehouse's operator list (ck_asn) is a comma-terminated list of operator numbers; an operator
// is bound to it when his number is one whole entry of the list.
bool OperatorListHolds(const QString& list, const QString& operatorSn);
// SQL condition, with one positional parameter, that `listColumn` holds an operator number as an
// entry; bind OperatorListParam(sn) for it.
QString OperatorListCondition(const QString& listColumn = QStringLiteral("ck_asn"));
QString OperatorListParam(const QString& operatorSn);
// Whether some warehouse's list holds the operator.
bool OperatorHasWarehouse(const QString& operatorSn);

}  // namespace Comm

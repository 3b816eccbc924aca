/*
 * Decides whether an operator may use a function and words the refusal. A right is a module column
 * of jxc_role plus a 1-based position in that column's text. The catalogue names the positions and
 * is also the list of column names allowed into the SQL, so both rights tests consult it before
 * they build a statement. HasRight then asks for a warehouse binding when that rule is on, and
 * last reads the role's text. The binding is kept as operator numbers in each warehouse's list;
 * OperatorListCondition and OperatorListParam form one test and must be used together.
 */
#include "core/state/CommRights.h"

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace Comm {

// ---- Rights catalogue ----

const std::vector<RightsModule>& RightsCatalogue() {
    // The order is data: a caption's place is the position read from stored role texts, so
    // inserting or removing one in the middle would shift the meaning of those behind it. New
    // rights go at the end of their module. The same caption in two modules is two separate
    // rights, as with 当前库存查询, position 5 in both cggl and xsgl.
    static const std::vector<RightsModule> modules = {
        {QStringLiteral("cggl"),
         QStringLiteral("采购管理"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("往来账务"),
          QStringLiteral("进退货查询"), QStringLiteral("当前库存查询"), QStringLiteral("采购进货审核"),
          QStringLiteral("采购退货审核"), QStringLiteral("商品入库"), QStringLiteral("商品入库审核"),
          QStringLiteral("采购进货取消审核"), QStringLiteral("采购退货取消审核"),
          QStringLiteral("商品入库取消审核"), QStringLiteral("允许在采购进货待审核界面添加商品"),
          QStringLiteral("允许删除采购进货待审核单据"), QStringLiteral("采购进货允许增加新商品")}},
        {QStringLiteral("xsgl"),
         QStringLiteral("销售管理"),
         {QStringLiteral("批发销售"), QStringLiteral("销售退货"), QStringLiteral("会员账务"),
          QStringLiteral("销售退货查询"), QStringLiteral("当前库存查询"), QStringLiteral("零售销售"),
          QStringLiteral("商品销售审核"), QStringLiteral("顾客退货审核"), QStringLiteral("商品出库"),
          QStringLiteral("商品出库审核"), QStringLiteral("商品销售取消审核"),
          QStringLiteral("顾客退货取消审核"), QStringLiteral("商品出库取消审核"),
          QStringLiteral("零售销售-退货"), QStringLiteral("允许修改销售成本价"),
          QStringLiteral("允许在商品销售待审核界面添加商品"), QStringLiteral("允许删除商品销售待审核单据"),
          QStringLiteral("允许POS销售")}},
        {QStringLiteral("kcgl"),
         QStringLiteral("库存管理"),
         {QStringLiteral("库存调拨"), QStringLiteral("库存盘点"), QStringLiteral("库存报损报溢"),
          QStringLiteral("库存报警"), QStringLiteral("拆分、捆绑"), QStringLiteral("库存变动"),
          QStringLiteral("库存成本统计"), QStringLiteral("库存调拨审核"), QStringLiteral("库存盘点审核"),
          QStringLiteral("报损报溢审核"), QStringLiteral("拆分捆绑审核"), QStringLiteral("库存调拨取消审核"),
          QStringLiteral("库存盘点取消审核"), QStringLiteral("报损报溢取消审核"),
          QStringLiteral("拆分捆绑取消审核"), QStringLiteral("库存核对"), QStringLiteral("修改商品均价")}},
        {QStringLiteral("wlzk"),
         QStringLiteral("往来帐款"),
         {QStringLiteral("应收登记"), QStringLiteral("收款登记"), QStringLiteral("应收帐表"),
          QStringLiteral("应付登记"), QStringLiteral("付款登记"), QStringLiteral("应付帐表"),
          QStringLiteral("应收登记审核"), QStringLiteral("收款登记审核"), QStringLiteral("应付登记审核"),
          QStringLiteral("付款登记审核"), QStringLiteral("修改收付款日期"), QStringLiteral("进货发票管理"),
          QStringLiteral("销售发票管理"), QStringLiteral("进货发票审核"), QStringLiteral("销售发票审核")}},
        {QStringLiteral("tjgl"),
         QStringLiteral("统计报表"),
         {QStringLiteral("进货月报"), QStringLiteral("商品采购统计"), QStringLiteral("业务员采购统计"),
          QStringLiteral("会员账务"), QStringLiteral("商品销售统计"), QStringLiteral("业务员销售统计"),
          QStringLiteral("库存变动查询"), QStringLiteral("库存成本统计"), QStringLiteral("营业分析"),
          QStringLiteral("商品销售排行"), QStringLiteral("单据查询"), QStringLiteral("进销存统计"),
          QStringLiteral("POS销售流水账"), QStringLiteral("POS商品销售统计"), QStringLiteral("POS销售排行"),
          QStringLiteral("会员消费统计"), QStringLiteral("收银员收银统计"),
          QStringLiteral("收银员出入款管理"), QStringLiteral("POS销售提成")}},
        {QStringLiteral("rcgl"),
         QStringLiteral("日常管理"),
         {QStringLiteral("供货商管理"), QStringLiteral("业务员管理"), QStringLiteral("会员卡设置"),
          QStringLiteral("事件提醒"), QStringLiteral("会员管理"), QStringLiteral("费用及收入"),
          QStringLiteral("现金银行"), QStringLiteral("固定资产"), QStringLiteral("财务报表"),
          QStringLiteral("库存变动查询"), QStringLiteral("费用及收入审核"), QStringLiteral("现金银行审核")}},
        {QStringLiteral("qtcz"),
         QStringLiteral("其它操作"),
         {QStringLiteral("商品管理"),        QStringLiteral("供货商设置"),
          QStringLiteral("会员卡设置"),      QStringLiteral("员工设置"),
          QStringLiteral("仓库设置"),        QStringLiteral("操作员设置"),
          QStringLiteral("显示商品成本价"),  QStringLiteral("允许更改单据日期"),
          QStringLiteral("显示商品销售价"),  QStringLiteral("会员管理"),
          QStringLiteral("价格管理"),        QStringLiteral("系统设置"),
          QStringLiteral("备份/恢复数据库"), QStringLiteral("查看日志"),
          QStringLiteral("清除日志"),        QStringLiteral("商品期初建账"),
          QStringLiteral("报表设计"),        QStringLiteral("条码打印"),
          QStringLiteral("帐套管理"),        QStringLiteral("允许设置商品提成")}},
    };
    return modules;
}

const RightsModule* FindRightsModule(const QString& column) {
    // Taken by reference, because the returned pointer must lead into the static catalogue, which
    // lives until the program ends, and not to a loop copy.
    for (const RightsModule& m : RightsCatalogue())
        if (m.column == column) return &m;
    return nullptr;
}

QString RightCaption(const QString& module, int position) {
    const RightsModule* m = FindRightsModule(module);
    // Checked first because QStringList::at requires a valid index; position 1 reads index 0.
    if (!m || position < 1 || position > m->rights.size()) return QLatin1String("");
    return m->rights.at(position - 1);
}

QString NoRightText(const QString& functionName) {
    return NoRightShortText(functionName) + QStringLiteral("\r\n\r\n或者没有可用的仓库。");
}

QString NoRightShortText(const QString& functionName) {
    return QStringLiteral("您没有权限进行") + functionName + QStringLiteral("！");
}

// ---- Rights tests ----

namespace {

// A rights text grants position p when its p-th character is "1"; positions past its end are refused.
bool grants(const QString& flags, int position) {
    // With the text "101", position 2 is refused, position 3 reads index 2 and is granted, and
    // position 4 lies past the end.
    return position >= 1 && position <= flags.size() && flags.at(position - 1) == QLatin1Char('1');
}

}  // namespace

bool HasRight(const QString& module, int position) {
    // Only the seven module columns may reach the statement.
    if (!FindRightsModule(module) || position < 1) return false;
    // The cheap tests come first, so the warehouse table is queried only when the rule is on and
    // the role is not the administrator's. That role skips just this step; its rights text is
    // still read below.
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRoleSn && !OperatorHasWarehouse(adminSn))
        return false;
    // A column name cannot be a bound value, so it is put into the text, which the catalogue test
    // above makes possible. The role is read on each call, so a stored change counts from the next
    // test.
    const QString flags = DBO::QueryValue(
        QStringLiteral("SELECT %1 FROM jxc_role WHERE r_sn = ? ORDER BY id LIMIT 1").arg(module), {roleSn});
    return grants(flags, position);
}

bool OperatorHasRight(const QString& module, int position, const QString& operatorName) {
    if (!FindRightsModule(module) || position < 1) return false;
    // The inner join gives no row for an unknown name or an operator whose role is missing, and so
    // no right. If a name occurs twice, the lowest operator id decides.
    const QString flags = DBO::QueryValue(QStringLiteral("SELECT r.%1 FROM jxc_admin a "
                                                         "JOIN jxc_role r ON r.r_sn = a.r_sn "
                                                         "WHERE a.a_name = ? ORDER BY a.id, r.id LIMIT 1")
                                              .arg(module),
                                          {operatorName});
    return grants(flags, position);
}

// ---- Operator-warehouse binding ----

namespace {

// An operator number that can be an entry of a list at all.
bool usableSn(const QString& sn) { return !sn.isEmpty() && !sn.contains(QLatin1Char(',')); }

}  // namespace

bool OperatorListHolds(const QString& list, const QString& operatorSn) {
    if (!usableSn(operatorSn)) return false;
    // Whole entries are compared: "12,3," splits into "12", "3" and an empty tail, so "2" is not
    // found. The tail cannot match, as an empty number was refused above.
    return list.split(QLatin1Char(',')).contains(operatorSn);
}

QString OperatorListCondition(const QString& listColumn) {
    // Wrapped in commas, every entry reads ",sn," whether or not the list ends with its comma.
    // The column may carry its table's alias ("c.ck_asn").
    const QStringList parts = listColumn.split(QLatin1Char('.'));
    // At most an alias and a column, each checked as an identifier, because this text goes into
    // the statement unbound.
    if (parts.size() > 2) throw DbError(QStringLiteral("invalid identifier: %1").arg(listColumn));
    for (const QString& part : parts) DBO::CheckedIdentifier(part);
    // COALESCE is needed because joining to NULL gives NULL. The list "12,3," becomes ",12,3,,",
    // which "%,3,%" matches and "%,2,%" does not.
    return QStringLiteral("(',' || COALESCE(%1, '') || ',') LIKE ? ESCAPE '\\'").arg(listColumn);
}

QString OperatorListParam(const QString& operatorSn) {
    // An empty pattern matches nothing here: the wrapped list is never empty.
    if (!usableSn(operatorSn)) return QLatin1String("");
    QString escaped = operatorSn;
    // The backslash goes first; done later, it would double the ones added for % and _. The number
    // "a_1" ends up as "%,a\_1,%", where the underscore stands only for itself.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QStringLiteral("%,") + escaped + QStringLiteral(",%");
}

bool OperatorHasWarehouse(const QString& operatorSn) {
    // An unusable operator number gives the empty pattern, so the count is 0 and the answer false.
    const QString n =
        DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_ckxx WHERE ") + OperatorListCondition(),
                        {OperatorListParam(operatorSn)});
    return n.toInt() > 0;
}

}  // namespace Comm

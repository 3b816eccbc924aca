/*
 * Lists the gifts on offer above the redemptions dated today, and redeems, changes or deletes from
 * the current row. One reload fills both grids; it runs on activation, on each edit of the search
 * text and after a dialog or deletion that returns success. Row values reach the modal dialogs
 * through shared Comm arguments, set by guards that are locals of the calling function and so are
 * in scope while the dialog runs.
 */
#include "frontdesk/Qtxs_ZpAdd.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/GiftRedemption.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "frontdesk/Qtxs_ZpModi.h"
#include "frontdesk/Qtxs_ZpSele.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace FrontDesk {

// The four guards must stand before Modal::Show, because the dialog gets the row through these
// shared arguments and not through parameters. An empty id returns false before a dialog opens,
// and so does a dialog that is not accepted, so a caller can reload on true alone.
bool ChangeGiftRow(const QString& memberSn, const QString& goodsSn, const QString& quantity,
                   const QString& id) {
    if (id.isEmpty()) return false;
    // argMode carries the member's number here.
    Comm::ArgGuard mode(Comm::argMode, memberSn);
    Comm::ArgGuard goods(Comm::argGoodsSn, goodsSn);
    Comm::ArgGuard result(Comm::argResult, quantity);
    Comm::ArgGuard source(Comm::argSource, id);
    return Modal::Show(*F_Qtxs_ZpModi()) == QDialog::Accepted;
}

// The id is tested before the question, so the operator is not asked about a row that does not
// exist. A refusal returns false with nothing touched.
bool DeleteGiftRow(const QString& id) {
    if (id.isEmpty() || !Prompt::Ask(QStringLiteral("您确定要删除该赠品信息吗！"))) return false;
    Comm::DeleteGiftRedemption(id.toLongLong());
    return true;
}

}  // namespace FrontDesk

// Builds the widgets and models and connects the signals last. No query runs here: both grids stay
// empty until reload.
TF_Qtxs_ZpAdd::TF_Qtxs_ZpAdd(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qtxs_ZpAdd"));
    setWindowTitle(QStringLiteral("会员赠品"));
    resize(940, 480);
    FormBuilder ui(this);
    FormBuilder all = ui.column(1).group("grpZp", QStringLiteral("所有赠品"), 1);
    tKey = all.make<QLineEdit>("tKey");
    FormBar allBar = all.bar();
    allBar.pair(QStringLiteral("编号或名称："), tKey, 1);
    btnAdd = allBar.button("btnAdd", QStringLiteral("添加"));
    gridZp = all.make<DataGrid>("gridZp");
    // The footer label stands under the goods number and the count under the name beside it, so
    // the two columns must stay neighbours to read as one phrase.
    gridZp->setColumns(
        {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
             .footerText(QStringLiteral("记录数：")),
         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130).count({}),
         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
         GridColumn::number(QStringLiteral("g_zpjf"), QStringLiteral("所需积分"), QStringLiteral("0.##"), 70),
         GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("库存量"), QStringLiteral("0.##"), 60),
         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80)});
    Q_Zp = new SqlRowModel(this);
    Q_Zp->setGridMode(true);
    // The gift query selects no id, so the goods number is what identifies a row.
    Q_Zp->setKeyField(QStringLiteral("g_sn"));
    gridZp->setModel(Q_Zp);
    all.add(gridZp, 1);

    FormBuilder today = ui.column(1).group("grpDtzp", QStringLiteral("当天已赠商品"), 1);
    FormBar todayBar = today.bar();
    btnModi = todayBar.button("btnModi", QStringLiteral("修改"));
    btnDele = todayBar.button("btnDele", QStringLiteral("删除"));
    btnExit = todayBar.button("btnExit", QStringLiteral("退出"));
    todayBar.stretch();
    gridDtzp = today.make<DataGrid>("gridDtzp");
    // The hidden columns are there for the handlers: id names the redemption to change or delete,
    // and hy_sn is the member passed on with a change.
    gridDtzp->setColumns(
        {GridColumn::hidden(QStringLiteral("id")), GridColumn::hidden(QStringLiteral("hy_sn")),
         GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
             .footerText(QStringLiteral("记录数：")),
         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130).count({}),
         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
         GridColumn::number(QStringLiteral("hz_sl"), QStringLiteral("兑换数量"), QStringLiteral("0.##"), 70),
         GridColumn::number(QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分"), QStringLiteral("0.##"),
                            70),
         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 50)});
    Q_Dtzp = new SqlRowModel(this);
    gridDtzp->setModel(Q_Dtzp);
    today.add(gridDtzp, 1);

    Guarded::connect(tKey, &QLineEdit::textChanged, this, &TF_Qtxs_ZpAdd::tKeyChange);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Qtxs_ZpAdd::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Qtxs_ZpAdd::btnModiClick);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &TF_Qtxs_ZpAdd::btnDeleClick);
    // Activating a row does the same as its grid's button: a gift is redeemed, a redemption of
    // today is changed.
    Guarded::connect(gridZp, &DataGrid::rowActivated, this, &TF_Qtxs_ZpAdd::btnAddClick);
    Guarded::connect(gridDtzp, &DataGrid::rowActivated, this, &TF_Qtxs_ZpAdd::btnModiClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Qtxs_ZpAdd::FormActivate() {
    {
        // clear() emits textChanged, which would run a reload of its own before the one below. The
        // blocker ends with this scope, so typing searches again afterwards.
        const QSignalBlocker quiet(tKey);
        tKey->clear();
    }
    reload();
    tKey->setFocus();
}

// Runs both queries afresh and makes the first row of each filled grid current, so the buttons
// have a row to work on without a click.
void TF_Qtxs_ZpAdd::reload() {
    // A gift whose warehouse holds no stock row for it is not offered; the search runs in the query.
    QString sql = QStringLiteral(
        "SELECT g.g_sn, g.g_name, g.dw_name, g.g_zpjf, k.kc_sl, g.gg_name FROM jxc_goods g JOIN jxc_kcsp k "
        "ON "
        "k.g_sn = g.g_sn AND k.ck_sn = g.g_zpck WHERE g.g_iszp <> 0 AND g.g_jy = 0 AND g.g_sn <> '00000000' "
        "AND COALESCE(g.g_zpck, '') <> '' ");
    DBO::Params params;
    const QString key = tKey->text().trimmed();
    // A blank key adds no condition and leaves the full offer. Otherwise the condition is given
    // params for its bindings, so it has to be built before setQuery receives them. The trailing
    // space keeps it apart from ORDER BY.
    if (!key.isEmpty())
        sql +=
            QStringLiteral("AND ") +
            DBO::Dialect::ContainsAnyCI({QStringLiteral("COALESCE(g.g_jm, '')"),
                                         QStringLiteral("COALESCE(g.g_name, '')"), QStringLiteral("g.g_sn")},
                                        {key}, params) +
            QStringLiteral(" ");
    Q_Zp->setQuery(sql + QStringLiteral("ORDER BY g.g_sn"), params);
    Q_Zp->open();
    if (gridZp->rowCount() > 0) gridZp->setCurrentRow(0);
    // The search text does not narrow this list, and it covers every member. The left join keeps a
    // redemption visible when its goods record is missing. The highest id comes first and becomes
    // the current row.
    Q_Dtzp->setQuery(
        QStringLiteral(
            "SELECT z.id, z.hy_sn, z.g_sn, g.g_name, g.dw_name, z.hz_sl, z.hz_dhjf, g.gg_name, "
            "g.color_name FROM jxc_hyzp z LEFT JOIN jxc_goods g ON g.g_sn = z.g_sn WHERE z.hz_rq = ? "
            "ORDER BY z.id DESC"),
        {Comm::Clock::todayText()});
    Q_Dtzp->open();
    if (gridDtzp->rowCount() > 0) gridDtzp->setCurrentRow(0);
}

void TF_Qtxs_ZpAdd::tKeyChange() { reload(); }

// The dialog learns the goods from argGoodsSn. A dialog that is not accepted leaves the lists and
// the current row as they were.
void TF_Qtxs_ZpAdd::btnAddClick() {
    const int row = gridZp->currentRow();
    if (row < 0) return;
    Comm::ArgGuard goods(Comm::argGoodsSn, gridZp->value(row, QStringLiteral("g_sn")).toString());
    if (Modal::Show(*F_Qtxs_ZpSele()) == QDialog::Accepted) reload();
}

void TF_Qtxs_ZpAdd::btnModiClick() {
    const int row = gridDtzp->currentRow();
    if (row < 0) return;
    const auto cell = [&](const char* f) { return gridDtzp->value(row, QString::fromLatin1(f)).toString(); };
    // The redemption's own member: the points go back to whoever redeemed.
    if (FrontDesk::ChangeGiftRow(cell("hy_sn"), cell("g_sn"),
                                 Comm::NumText(gridDtzp->value(row, "hz_sl").toDouble()), cell("id")))
        reload();
}

// DeleteGiftRow asks the question itself, so none is asked here.
void TF_Qtxs_ZpAdd::btnDeleClick() {
    const int row = gridDtzp->currentRow();
    if (row < 0) return;
    if (FrontDesk::DeleteGiftRow(gridDtzp->value(row, QStringLiteral("id")).toString())) reload();
}

TF_Qtxs_ZpAdd* F_Qtxs_ZpAdd() { return Kept<TF_Qtxs_ZpAdd>::get(); }

#include "moc_Qtxs_ZpAdd.cpp"

/*
 * Edits the discounts of one goods, one customer level at a time, writing each change to the
 * database at once. btnModiClick() gets the new discount from TF_Spxxgl_Dxdz2 through
 * Comm::argMode and notes the level's earlier value in m_before. Saving marks the changes and sets
 * m_saved; any other way of closing makes done() write the noted values back. The grid shows rows
 * that refreshTable() rebuilds for the current operator after each change.
 */
#include "masterdata/Spxxgl_Dxdz.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/PriceRules.h"
#include "masterdata/Spxxgl_Dxdz2.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"

TF_Spxxgl_Dxdz::TF_Spxxgl_Dxdz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Dxdz"));
    setWindowTitle(QStringLiteral("单项打折"));
    resize(560, 360);
    FormBuilder ui(this);
    lName = ui.make<QLabel>("lName");
    ui.row(QStringLiteral("商品名称："), lName);
    lSj = ui.make<QLabel>("lSj");
    ui.row(QStringLiteral("售价："), lSj);
    ui.add(new QLabel(QStringLiteral("设置单项打折后，商品的销售折扣将取这里所设置的折扣。"), this));
    Q_Sptjtmp = new SqlRowModel(this);
    grid = ui.make<DataGrid>("cxGrid1");
    grid->setColumns({
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::hidden(QStringLiteral("hl_sn")),
        GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("顾客分类"), 110),
        GridColumn::number(QStringLiteral("sp_zk"), QStringLiteral("顾客折扣"), {}, 80),
        GridColumn::number(QStringLiteral("sp_dxdz"), QStringLiteral("单项折扣"), {}, 80),
        GridColumn::number(QStringLiteral("sp_zzzk"), QStringLiteral("最终折扣"), QStringLiteral("0.00;0.00"),
                           80),
        GridColumn::number(QStringLiteral("sp_zzdj"), QStringLiteral("最终单价"),
                           QStringLiteral("￥,0.00;-￥,0.00"), 90),
    });
    grid->setModel(Q_Sptjtmp);
    ui.add(grid, 1);
    Guarded::connect(ui.button("btnModi", QStringLiteral("修改折扣(F3)")), &QPushButton::clicked, this,
                     &TF_Spxxgl_Dxdz::btnModiClick);
    Guarded::connect(ui.button("btnOK", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &TF_Spxxgl_Dxdz::btnSaveClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     [this] { reject(); });
}

void TF_Spxxgl_Dxdz::FormActivate() {
    // The goods code is kept in a member, so later changes to the shared argument do not move the
    // dialog to other goods.
    m_gsn = Comm::argGhsSn;
    m_before.clear();
    m_saved = false;
    const std::optional<MasterData::GoodsPricing> g = MasterData::ReadGoodsPricing(m_gsn);
    // Goods that cannot be read show an empty name and a sale price of 0.
    m_sj = g ? g->sj : 0;
    lName->setText(g ? g->name : QString());
    lSj->setText(Comm::NumText(m_sj));
    refreshTable();
}

void TF_Spxxgl_Dxdz::refreshTable() {
    MasterData::RebuildItemDiscountTable(Comm::adminName, m_gsn);
    // The row is read before the query is reopened, so the cursor can return to it.
    const int row = grid->currentRow();
    Q_Sptjtmp->setQuery(
        QStringLiteral("SELECT id, hl_sn, hl_name, sp_zk, sp_dxdz, sp_zzzk, sp_zzdj FROM jxc_sptjtmp "
                       "WHERE a_name = ? ORDER BY id"),
        {Comm::adminName});
    Q_Sptjtmp->open();
    // Keeps the row inside the new table: with 3 rows, row 4 becomes 2 and -1 becomes 0. An empty
    // table gives 0 as well.
    grid->setCurrentRow(std::max(0, std::min(row, grid->rowCount() - 1)));
}

void TF_Spxxgl_Dxdz::btnModiClick() {
    const int row = grid->currentRow();
    if (grid->rowCount() == 0 || row < 0) return;
    const QString hlSn = grid->value(row, QStringLiteral("hl_sn")).toString();
    const QString hlName = grid->value(row, QStringLiteral("hl_name")).toString();
    // Emptied before and after the entry dialog: before, so an old value is not taken for an
    // answer; after, so this answer does not linger.
    Comm::argMode.clear();
    TF_Spxxgl_Dxdz2* entry = F_Spxxgl_Dxdz2();
    entry->chkDz->setText(QStringLiteral("对") + hlName + QStringLiteral("单项打折"));
    entry->setSalePrice(m_sj);
    Modal::Show(*entry);
    const QString discount = Comm::argMode;
    Comm::argMode.clear();
    if (discount.isEmpty()) return;
    // Only the first change of a level is noted. If 0.9 is changed to 0.8 and then to 0.7,
    // m_before still holds 0.9, and that is what closing without saving restores. It must be read
    // before SetPerItemDiscount() overwrites it.
    if (!m_before.count(hlSn)) {
        const std::map<QString, double> now = MasterData::ReadPerItemDiscounts(m_gsn);
        const auto it = now.find(hlSn);
        m_before[hlSn] = it == now.end() ? std::nullopt : std::optional<double>(it->second);
    }
    MasterData::SetPerItemDiscount(m_gsn, hlSn, discount.toDouble());
    refreshTable();
    grid->setCurrentRow(row);
    Comm::argSource = discount;
}

void TF_Spxxgl_Dxdz::btnSaveClick() {
    // m_saved has to be set before accept(), which ends in done(); otherwise done() would undo the
    // changes just saved.
    if (!m_before.empty()) {
        MasterData::MarkPerItemDiscounts(m_gsn);
        m_saved = true;
    }
    accept();
}

void TF_Spxxgl_Dxdz::done(int result) {
    if (!m_saved && !m_before.empty()) {
        MasterData::RestorePerItemDiscounts(m_gsn, m_before);
        // The discount left here by btnModiClick() no longer applies once the old values are back.
        Comm::argSource.clear();
    }
    // The form object is kept for the next opening, so the noted levels must not carry over to
    // other goods.
    m_before.clear();
    Q_Sptjtmp->close();
    FormBase::done(result);
}

TF_Spxxgl_Dxdz* F_Spxxgl_Dxdz() { return Kept<TF_Spxxgl_Dxdz>::get(); }

#include "moc_Spxxgl_Dxdz.cpp"

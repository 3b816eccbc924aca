/*
 * Lists the goods whose stock differs from the balance of their stock card and opens the two
 * dialogs that repair them. FormActivate() fills the warehouse box and runs btnSearch1Click(),
 * which builds the statement in StockQueries::Check() and opens it in Q_GhsDjFk, the model behind
 * the grid. The synchronisation dialog is given that same model as its work list, so what it
 * changes is what the last search found. Both repair dialogs look this window up and repeat the
 * search themselves when they are done.
 */
#include "inventory/Kccx_Hd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "inventory/Kccx_Js.h"
#include "inventory/Kccx_Tb.h"
#include "inventory/StockQueries.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"

TF_kccx_Hd::TF_kccx_Hd(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_kccx_Hd"));
    setWindowTitle(QStringLiteral("库存核对"));
    resize(900, 560);
    FormBuilder ui(this);
    auto* note =
        new QLabel(QStringLiteral("下表列出当前库存与库存明细账结存数量不一致的商品。出现不一致时，请先使用"
                                  "“重新计算”修复；如果仍不一致，再使用“库存同步”。"),
                   this);
    note->setWordWrap(true);
    ui.add(note);
    FormBar search = ui.bar();
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(130);
    search.pair(QStringLiteral("当前仓库："), comCk);
    tKey = ui.make<QLineEdit>("tKey");
    tKey->setMinimumWidth(160);
    KeyFilter::Install(tKey);
    search.pair(QStringLiteral("请输入商品名称或编号或规格颜色或仓库名称："), tKey, 1);
    btnSearch1 = search.button("btnSearch1", QStringLiteral("查询(F2)"));

    Q_GhsDjFk = new SqlRowModel(this);
    Q_GhsDjFk->setKeyField(QStringLiteral("g_sn"));
    Q_GhsDjFk->setGridMode(true);
    Q_GhsDjFk->setCountWithFirstPage(true);
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    // Only kc_sl and gl_kc carry footer sums. The visibility of kc_zsl is decided at each
    // activation, not here.
    cxGrid1->setColumns(
        {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
         GridColumn::text("g_name", "商品名称", 180), GridColumn::text("dw_name", "单位", 50),
         GridColumn::text("gg_name", "规格型号", 90), GridColumn::text("color_name", "颜色", 60),
         GridColumn::text("ck_name", "所在仓库", 90),
         GridColumn::number("kc_sl", "当前库存", "0.##", 80).sum(),
         GridColumn::number("kc_zsl", "帐面库存(含未入库)", "0.##", 120),
         GridColumn::number("gl_kc", "结存数量", "0.##", 80).sum(), GridColumn::hidden("ck_sn")});
    cxGrid1->setModel(Q_GhsDjFk);
    ui.add(cxGrid1, 1);
    btnTb = ui.button("btnTb", QStringLiteral("库存同步"));
    btnJs = ui.button("btnJs", QStringLiteral("重新计算"));
    btnExport = ui.button("btnExport", QStringLiteral("导出"));
    btnExit = ui.button("btnExit", QStringLiteral("退出"));

    Guarded::connect(btnSearch1, &QPushButton::clicked, this, &TF_kccx_Hd::btnSearch1Click);
    Guarded::connect(tKey, &QLineEdit::returnPressed, this, &TF_kccx_Hd::btnSearch1Click);
    Guarded::connect(btnTb, &QPushButton::clicked, this, &TF_kccx_Hd::btnTbClick);
    Guarded::connect(btnJs, &QPushButton::clicked, this, &TF_kccx_Hd::btnJsClick);
    Guarded::connect(btnExport, &QPushButton::clicked, this, [this] { ExportGridToXlsx(*cxGrid1); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_kccx_Hd::FormActivate() {
    tKey->clear();
    Comm::FillOperatorWarehouseCombo(comCk);
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    // The book quantity is shown only when the check compares against it. If
    // CheckedQuantityColumn() names another column, kc_zsl would be a figure that plays no part in
    // the listed differences.
    cxGrid1->setColumnVisible(QStringLiteral("kc_zsl"),
                              StockQueries::CheckedQuantityColumn() == QLatin1String("kc_zsl"));
    Comm::ApplyNumberFormats(cxGrid1, {}, {"kc_sl", "kc_zsl", "gl_kc"});
    btnSearch1Click();
    tKey->setFocus();
}

// Runs for the button, Enter in the key field, the query key, each activation and the end of a
// repair, so it reads its conditions afresh from the two fields every time.
void TF_kccx_Hd::btnSearch1Click() {
    // A bound operator without warehouses has none to check.
    const QString warehouse = comCk->currentIndex() < 0 ? QString() : KeyedCombo::currentKey(comCk);
    const DBO::Query q = StockQueries::Check(warehouse, Comm::SanitizeInput(tKey->text().trimmed()));
    Q_GhsDjFk->setQuery(q.sql, q.params);
    Q_GhsDjFk->open();
}

void TF_kccx_Hd::btnTbClick() {
    // With nothing listed there is nothing to align, so the dialog does not open at all.
    if (cxGrid1->totalRowCount() == 0) return;
    TF_Kccx_Tb* tb = F_Kccx_Tb();
    // Must come before Modal::Show(): the dialog holds only this pointer and walks the model's
    // rows when the user confirms.
    tb->setList(Q_GhsDjFk);
    Modal::Show(*tb);
}

// No search follows here, because the recomputation dialog repeats it through
// Kept<TF_kccx_Hd>::existing().
void TF_kccx_Hd::btnJsClick() { Modal::Show(*F_Kccx_Js()); }

void TF_kccx_Hd::onQueryKey() { btnSearch1Click(); }

TF_kccx_Hd* F_kccx_Hd() { return Kept<TF_kccx_Hd>::get(); }

#include "moc_Kccx_Hd.cpp"

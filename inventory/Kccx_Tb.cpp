/*
 * Aligns the rows found by the stock check, one by one, in the direction the user picks. The
 * opener passes the list with setList() before showing the dialog; btnSaveClick() asks for
 * confirmation, calls StockRepair::SynchroniseRow() for each row and then repeats the search in
 * the check window.
 */
#include "inventory/Kccx_Tb.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "inventory/Kccx_Hd.h"
#include "inventory/StockRepair.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Kccx_Tb::TF_Kccx_Tb(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kccx_Tb"));
    setWindowTitle(QStringLiteral("库存同步"));
    FormBuilder ui(this);
    auto* note =
        new QLabel(QStringLiteral("库存同步只处理库存核对列出的商品，按所选方式使库存数量与结存数量一致。"
                                  "同步后的数据不可恢复，请先备份数据库。"),
                   this);
    note->setWordWrap(true);
    note->setMinimumWidth(360);
    ui.add(note);
    comKctb = ui.make<QComboBox>("comKctb");
    comKctb->setMinimumWidth(240);
    ui.row(QStringLiteral("选择数据同步方式："), comKctb);
    btnSave = ui.button("btnSave", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Kccx_Tb::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccx_Tb::FormActivate() {
    // Without clearing, each activation of the kept dialog would add the captions once more.
    comKctb->clear();
    comKctb->addItems(StockRepair::SyncCaptions());
    comKctb->setCurrentIndex(0);
    comKctb->setFocus();
}

void TF_Kccx_Tb::btnSaveClick() {
    if (!Prompt::Ask(QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        reject();
        return;
    }
    // The direction is found by position, so SyncDirectionAt() has to follow the order of
    // SyncCaptions().
    const StockRepair::SyncDirection direction = StockRepair::SyncDirectionAt(comKctb->currentIndex());
    if (m_list) {
        const DBO::Rows listed = m_list->allRows();
        for (int i = 0; i < listed.count(); ++i)
            StockRepair::SynchroniseRow(listed.text(i, QStringLiteral("g_sn")),
                                        listed.text(i, QStringLiteral("ck_sn")), direction);
    }
    // Must follow the loop, because this search reopens the model that m_list was set to by the
    // check window.
    if (TF_kccx_Hd* check = Kept<TF_kccx_Hd>::existing()) check->btnSearch1Click();
    Prompt::Info(QStringLiteral("同步完成！"));
    accept();
}

void TF_Kccx_Tb::onSaveKey() { btnSaveClick(); }

TF_Kccx_Tb* F_Kccx_Tb() { return Kept<TF_Kccx_Tb>::get(); }

#include "moc_Kccx_Tb.cpp"

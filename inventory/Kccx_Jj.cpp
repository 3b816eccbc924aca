/*
 * Lets the user overwrite the average cost of one goods. The opener calls setGoods() first,
 * FormActivate() then shows the average and offers it for editing, and btnOKClick() passes goods
 * number, warehouse key and new value to StockRepair::SetAverageCost(). The labels double as
 * storage: the numbers are read back from lblSn and lblCkSn.
 */
#include "inventory/Kccx_Jj.h"

#include <QLabel>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "inventory/StockRepair.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Kccx_Jj::TF_Kccx_Jj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kccx_Jj"));
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    FormBuilder ui(this);
    auto* warn =
        new QLabel(QStringLiteral("商品均价关系到商品销售利润的计算，一般情况下不要手工修改。"), this);
    warn->setWordWrap(true);
    ui.add(warn);
    // Takes the label pointer by reference, so the call creates the widget and also sets the
    // member.
    const auto shown = [&](QLabel*& label, const char* name, const char* caption) {
        label = ui.make<QLabel>(name);
        label->setMinimumWidth(200);
        ui.row(QString::fromUtf8(caption), label);
    };
    shown(lblSn, "lblSn", "商品编号：");
    shown(lblName, "lblName", "商品名称：");
    shown(lblCk, "lblCk", "仓库名称：");
    QFont bold = lblCk->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblCk->setFont(bold);
    shown(lblJj, "lblJj", "当前均价：");
    txjj = ui.make<NumberEdit>("txjj");
    ui.row(QStringLiteral("新均价："), txjj);
    lblCkSn = ui.make<QLabel>("lblCkSn");
    lblCkSn->hide();
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Jj::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Has to run before FormActivate(), which fills lblJj and txjj from m_average.
void TF_Kccx_Jj::setGoods(const QString& gSn, const QString& gName, const QString& warehouseName,
                          const QString& warehouseKey, double average) {
    lblSn->setText(gSn);
    lblName->setText(gName);
    lblCk->setText(warehouseName);
    lblCkSn->setText(warehouseKey);
    m_average = average;
}

void TF_Kccx_Jj::FormActivate() {
    Comm::ApplyAmountFormat(txjj);
    lblJj->setText(Comm::NumText(m_average));
    txjj->setValue(m_average);
    txjj->setFocus();
    txjj->selectAll();
}

void TF_Kccx_Jj::btnOKClick() {
    // Takes over text still being typed before value() is read, as F5 need not move the focus.
    txjj->takeTyped();
    const double average = txjj->value();
    // Zero passes; a negative value such as -0.5 shows the message and leaves the dialog open with
    // nothing written.
    if (average < 0) return Prompt::Info(QStringLiteral("商品均价不能为负数！"));
    StockRepair::SetAverageCost(lblSn->text(), lblCkSn->text(), average);
    accept();
}

TF_Kccx_Jj* F_Kccx_Jj() { return Kept<TF_Kccx_Jj>::get(); }

#include "moc_Kccx_Jj.cpp"

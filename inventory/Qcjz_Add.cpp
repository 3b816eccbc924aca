/*
 * Builds the dialog for one goods' opening quantity and cost price and posts what is typed. The
 * opener fills it through setGoods and setFigures and sets btnFlag, which decides in saveValue
 * between a new entry and a change of the existing one. The goods number is read back from its
 * label when saving, while the warehouse number, which is not shown, is kept in m_ckSn.
 */
#include "inventory/Qcjz_Add.h"

#include <QLabel>
#include <QPushButton>

#include "core/posting/OpeningStock.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

TF_Qcjz_Add::TF_Qcjz_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qcjz_Add"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    FormBuilder ui(this);
    FormGrid grid = ui.grid(1);
    const auto shown = [&](QLabel*& label, const char* name, const char* caption) {
        label = ui.make<QLabel>(name);
        label->setMinimumWidth(200);
        grid.pair(QString::fromUtf8(caption), label);
    };
    shown(gsn, "gsn", "商品编号：");
    shown(gname, "gname", "商品名称：");
    shown(dwname, "dwname", "单位：");
    shown(ckname, "ckname", "仓库：");
    tsl = ui.make<NumberEdit>("tsl");
    grid.pair(QStringLiteral("期初数量："), tsl);
    tcbj = ui.make<NumberEdit>("tcbj");
    grid.pair(QStringLiteral("成本价："), ui.line({tcbj, new QLabel(QStringLiteral("(元)"), this)}));
    auto* note = new QLabel(QStringLiteral("说明：成本价格在计算毛利时会用到，建议您正确填写！"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: red"));
    ui.add(note);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Add::saveValue);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Qcjz_Add::FormActivate() {
    // Read here and not in the constructor, so changed settings also reach a dialog that already
    // exists.
    tsl->setDecimals(Comm::QuantityDecimals());
    tcbj->setDecimals(Comm::AmountDecimals());
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qcjz_Add::setGoods(const QString& gSn, const QString& name, const QString& unit, const QString& ckSn,
                           const QString& ckName) {
    // saveValue posts with the text of this label, so it must hold the bare goods number.
    gsn->setText(gSn);
    gname->setText(name);
    dwname->setText(unit);
    ckname->setText(ckName);
    m_ckSn = ckSn;
}

void TF_Qcjz_Add::setFigures(double quantity, double cost) {
    tsl->setValue(quantity);
    tcbj->setValue(cost);
}

void TF_Qcjz_Add::saveValue() {
    tsl->takeTyped();
    tcbj->takeTyped();
    // Any flag but "2", an empty one included, enters a new opening.
    if (btnFlag == QLatin1String("2"))
        Comm::ChangeOpeningStock(gsn->text(), m_ckSn, tsl->value(), tcbj->value());
    else
        Comm::EnterOpeningStock(gsn->text(), m_ckSn, tsl->value(), tcbj->value());
    // Not reached when the posting throws, so the dialog is not accepted then.
    accept();
}

TF_Qcjz_Add* F_Qcjz_Add() { return Kept<TF_Qcjz_Add>::get(); }

#include "moc_Qcjz_Add.cpp"

/*
 * Sets retail prices in bulk as preset price times a ratio, for one class or for all goods. The
 * opener passes the class and its reload through setClass; activation shows the class name and
 * puts scope and ratio back to their starting values. Saving leaves the calculation to
 * MasterData::SetRetailByRatio, then reloads the opener and accepts.
 */
#include "masterdata/Spxxgl_Pfj.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "kit/Kept.h"
#include "masterdata/GoodsOps.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Pfj"));
    setWindowTitle(QStringLiteral("批量定义批发价"));
    FormBuilder ui(this);
    auto setButtons = [this](FormBuilder& b, const QString& caption) {
        Guarded::connect(b.button("btnOK", caption), &QPushButton::clicked, this, &TF_Spxxgl_Pfj::btnOKClick);
        Guarded::connect(b.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                         [this] { reject(); });
    };
    comFw = ui.make<QComboBox>("comFw");
    comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    ui.row(QStringLiteral("范围："), comFw);
    lbName = ui.make<QLabel>("lbName");
    ui.row(QStringLiteral("当前类别："), lbName);
    tjgbl = ui.make<QDoubleSpinBox>("tjgbl");
    // Four decimals let a ratio such as 0.8525 be entered without being rounded to the spin box
    // default of two.
    tjgbl->setDecimals(4);
    tjgbl->setRange(0, 9999);
    ui.row(QStringLiteral("零售价=预设售价 X "), tjgbl);
    ui.add(new QLabel(QStringLiteral("零售价=预设售价 X 0.xxxx 的格式"), this));
    setButtons(ui, QStringLiteral("保存(F5)"));
}

void TF_Spxxgl_Pfj::setClass(const QString& gcSn, const QString& gcName, std::function<void()> reload) {
    classSn = gcSn;
    m_className = gcName;
    m_reload = std::move(reload);
}

void TF_Spxxgl_Pfj::FormActivate() {
    comFw->setCurrentIndex(0);
    lbName->setText(m_className);
    // By the dialog's formula a ratio of 1 is neutral: a preset price of 12.50 gives a retail
    // price of 12.50.
    tjgbl->setValue(1);
}

void TF_Spxxgl_Pfj::btnOKClick() {
    // Index 1 is the second entry, "全部商品". The class code is passed in both cases, and the flag
    // tells which scope was chosen.
    MasterData::SetRetailByRatio(classSn, comFw->currentIndex() == 1, tjgbl->value());
    if (m_reload) m_reload();
    accept();
}

TF_Spxxgl_Pfj* F_Spxxgl_Pfj() { return Kept<TF_Spxxgl_Pfj>::get(); }

#include "moc_Spxxgl_Pfj.cpp"

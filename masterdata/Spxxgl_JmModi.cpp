#include "masterdata/Spxxgl_JmModi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/GoodsOps.h"
#include "masterdata/Spxxgl.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    FormBuilder ui(this);
    auto setButtons = [this](FormBuilder& b, const QString& caption) {
        Guarded::connect(b.button("btnOK", caption), &QPushButton::clicked, this,
                         &TF_Spxxgl_JmModi::btnOKClick);
        Guarded::connect(b.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                         [this] { reject(); });
    };
    lName = ui.make<QLabel>("lName");
    ui.row(QStringLiteral("商品名称："), lName);
    tjm = ui.make<QLineEdit>("tjm");
    tjm->setMaxLength(20);
    KeyFilter::Install(tjm);
    ui.row(QStringLiteral("简码："), tjm);
    setButtons(ui, QStringLiteral("保存(F5)"));
}

void TF_Spxxgl_JmModi::FormActivate() {
    const TF_Spxxgl* list = F_Spxxgl();
    goodsId = list->currentText(QStringLiteral("id")).toInt();
    lName->setText(list->currentText(QStringLiteral("g_name")));
    tjm->setText(list->currentText(QStringLiteral("g_jm")));
}

void TF_Spxxgl_JmModi::btnOKClick() {
    MasterData::SetGoodsShortCode(goodsId, tjm->text());
    F_Spxxgl()->refresh();
    accept();
}

TF_Spxxgl_JmModi* F_Spxxgl_JmModi() { return Kept<TF_Spxxgl_JmModi>::get(); }

#include "moc_Spxxgl_JmModi.cpp"

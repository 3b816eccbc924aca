/*
 * Edits the short code of one goods item and writes it straight back. The opener calls setGoods,
 * which only stores values; FormActivate later copies them into the widgets, so setGoods has to
 * come first. Saving writes the code through MasterData, then runs the opener's reload and closes
 * the dialog as accepted.
 */
#include "masterdata/Spxxgl_JmModi.h"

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
    // The limit holds for setText as well as for typing, so btnOKClick reads at most 20
    // characters.
    tjm->setMaxLength(20);
    KeyFilter::Install(tjm);
    ui.row(QStringLiteral("简码："), tjm);
    setButtons(ui, QStringLiteral("保存(F5)"));
}

void TF_Spxxgl_JmModi::setGoods(int id, const QString& name, const QString& shortCode,
                                std::function<void()> reload) {
    goodsId = id;
    m_name = name;
    m_shortCode = shortCode;
    m_reload = std::move(reload);
}

void TF_Spxxgl_JmModi::FormActivate() {
    lName->setText(m_name);
    tjm->setText(m_shortCode);
}

void TF_Spxxgl_JmModi::btnOKClick() {
    MasterData::SetGoodsShortCode(goodsId, tjm->text());
    // Runs after the write so the opener rereads the new code; the test is needed because calling
    // an empty std::function throws.
    if (m_reload) m_reload();
    accept();
}

TF_Spxxgl_JmModi* F_Spxxgl_JmModi() { return Kept<TF_Spxxgl_JmModi>::get(); }

#include "moc_Spxxgl_JmModi.cpp"

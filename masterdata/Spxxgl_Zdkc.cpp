/*
 * Writes one minimum stock figure to a whole batch of goods. The caller hands over the goods and a
 * reload callback through setGoods and then shows the window; FormActivate resets the figure and
 * shows how many goods are affected. btnOKClick asks first, writes by goods id, runs the callback
 * and closes with accept.
 */
#include "masterdata/Spxxgl_Zdkc.h"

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

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Zdkc"));
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    FormBuilder ui(this);
    auto setButtons = [this](FormBuilder& b, const QString& caption) {
        Guarded::connect(b.button("btnOK", caption), &QPushButton::clicked, this,
                         &TF_Spxxgl_Zdkc::btnOKClick);
        Guarded::connect(b.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                         [this] { reject(); });
    };
    lCount = ui.make<QLabel>("lCount");
    ui.row(QStringLiteral("选择商品个数："), lCount);
    tsl = ui.make<QDoubleSpinBox>("tsl");
    // Two decimals can be typed, but btnOKClick rounds with lround before writing: 12.49 goes out
    // as 12 and 12.50 as 13.
    tsl->setDecimals(2);
    tsl->setRange(0, 999999.99);
    ui.row(QStringLiteral("库存下限："), tsl);
    ui.add(new QLabel(QStringLiteral("请确认无误后点击“确认”按钮。"), this));
    setButtons(ui, QStringLiteral("确认(F5)"));
}

// Call before the window is shown, since FormActivate counts m_goods. An empty reload is allowed.
void TF_Spxxgl_Zdkc::setGoods(std::vector<MasterData::Goods> goods, std::function<void()> reload) {
    m_goods = std::move(goods);
    m_reload = std::move(reload);
}

void TF_Spxxgl_Zdkc::FormActivate() {
    tsl->setValue(0);
    lCount->setText(QString::number(m_goods.size()));
}

void TF_Spxxgl_Zdkc::btnOKClick() {
    if (!Prompt::Ask(QStringLiteral("您确定要修改选中商品的最低库存吗！"))) return;
    std::vector<int> ids;
    for (const MasterData::Goods& g : m_goods) ids.push_back(g.id);
    // The column holds whole numbers.
    const int n = MasterData::SetMinimumStock(ids, static_cast<int>(std::lround(tsl->value())));
    // Runs after the write, so the caller's list is read again with the new limits.
    if (m_reload) m_reload();
    Prompt::Info(QStringLiteral("成功修改：") + QString::number(n) + QStringLiteral("  个商品信息。"));
    accept();
}

TF_Spxxgl_Zdkc* F_Spxxgl_Zdkc() { return Kept<TF_Spxxgl_Zdkc>::get(); }

#include "moc_Spxxgl_Zdkc.cpp"

/*
 * Deletes a batch of goods after a confirmation and lists the reasons for those that were refused.
 * The opener calls setGoods() before showing, because FormActivate() takes the count from that
 * list. Each confirmed run drops the deleted goods from m_goods and then calls the opener's
 * reload, while the dialog stays open with the result.
 */
#include "masterdata/Spxxgl_Dele.h"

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

TF_Spxxgl_Dele::TF_Spxxgl_Dele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Dele"));
    setWindowTitle(QStringLiteral("批量删除商品"));
    FormBuilder ui(this);
    auto setButtons = [this](FormBuilder& b, const QString& caption) {
        Guarded::connect(b.button("btnOK", caption), &QPushButton::clicked, this,
                         &TF_Spxxgl_Dele::btnOKClick);
        Guarded::connect(b.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                         [this] { reject(); });
    };
    lCount = ui.make<QLabel>("lCount");
    ui.row(QStringLiteral("选择商品个数："), lCount);
    ui.add(new QLabel(QStringLiteral("已经发生业务的商品不会删除，\n商品删除之后无法恢复，\n"
                                     "请确认无误后点击“确认删除”按钮。"),
                      this));
    mResult = ui.make<QPlainTextEdit>("mResult");
    mResult->setReadOnly(true);
    ui.row(QStringLiteral("删除结果提示"), mResult);
    setButtons(ui, QStringLiteral("确认删除(F5)"));
}

// The dialog keeps its own copy of the list and the callback; whatever the callback captures must
// live until the next setGoods() replaces it.
void TF_Spxxgl_Dele::setGoods(std::vector<MasterData::Goods> goods, std::function<void()> reload) {
    m_goods = std::move(goods);
    m_reload = std::move(reload);
}

void TF_Spxxgl_Dele::FormActivate() {
    lCount->setText(QString::number(m_goods.size()));
    mResult->clear();
}

void TF_Spxxgl_Dele::btnOKClick() {
    if (!Prompt::Ask(QStringLiteral("您确定要删除选中商品信息吗！"))) return;
    mResult->clear();
    // Works on the list as it was handed over, not on the current selection of the opener.
    const MasterData::BatchDeleteResult r = MasterData::DeleteGoodsBatch(m_goods);
    // A second confirmation works on the goods that were kept.
    std::erase_if(m_goods, [&r](const MasterData::Goods& g) { return r.deletedCodes.contains(g.sn); });
    // One refusal per line; with none the box stays empty.
    mResult->setPlainText(r.refusals.join(QLatin1Char('\n')));
    // Runs after each confirmed batch, even one that deleted nothing; an empty callback is
    // skipped.
    if (m_reload) m_reload();
    Prompt::Info(QStringLiteral("成功删除：") + QString::number(r.deleted) +
                 QStringLiteral("  个商品信息。"));
}

TF_Spxxgl_Dele* F_Spxxgl_Dele() { return Kept<TF_Spxxgl_Dele>::get(); }

#include "moc_Spxxgl_Dele.cpp"

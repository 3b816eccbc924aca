/*
 * Builds a framed grid of captions and selectable value labels once, then refills those labels for
 * each goods item asked for. The constructor places the labels, and show() overwrites their texts
 * from one jxc_goods row and a stock lookup, handing the row back so that a caller can use its
 * other prices without reading it again. Whether the latest price has a place in the grid is
 * settled at construction, and setLastPriceVisible() depends on that choice.
 */
#include "kit/doc/GoodsPanel.h"

#include <QGridLayout>
#include <QLabel>

#include "core/database/CommNumbers.h"
#include "core/posting/CommStock.h"
#include "core/state/CommSettings.h"
#include "platform/FormBuilder.h"

namespace {

// The object name is the member's own name, so a label can be found or styled by it. Text can be
// marked and copied with the mouse but not edited.
QLabel* goodsValue(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(150);
    return l;
}

}  // namespace

QLabel* GoodsPanel::caption(const QString& text, QWidget* parent) {
    return FormBuilder::captionOf(parent, text);
}

GoodsPanel::GoodsPanel(QWidget* parent, const QString& lastPriceCaption) : QFrame(parent) {
    setObjectName(QStringLiteral("goodsPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(this);
    lblGsn = goodsValue("lblGsn", this);
    lblGname = goodsValue("lblGname", this);
    lblGgname = goodsValue("lblGgname", this);
    lblDw = goodsValue("lblDw", this);
    lblColor = goodsValue("lblColor", this);
    lblSccs = goodsValue("lblSccs", this);
    lblGbz = goodsValue("lblGbz", this);
    lblKc = goodsValue("lblKc", this);
    lblScjj = goodsValue("lblScjj", this);
    lblKc->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    g->addWidget(caption(QStringLiteral("商品编号："), this), 0, 0);
    g->addWidget(lblGsn, 0, 1);
    g->addWidget(caption(QStringLiteral("商品名称："), this), 0, 2);
    g->addWidget(lblGname, 0, 3);
    g->addWidget(caption(QStringLiteral("规格型号："), this), 1, 0);
    g->addWidget(lblGgname, 1, 1);
    g->addWidget(caption(QStringLiteral("单        位："), this), 1, 2);
    g->addWidget(lblDw, 1, 3);
    g->addWidget(caption(QStringLiteral("颜        色："), this), 2, 0);
    g->addWidget(lblColor, 2, 1);
    g->addWidget(caption(QStringLiteral("生产厂商："), this), 2, 2);
    g->addWidget(lblSccs, 2, 3);
    g->addWidget(caption(QStringLiteral("备        注："), this), 3, 0);
    // The remark spans the three remaining columns, since it can be longer than the other values.
    g->addWidget(lblGbz, 3, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("当前库存："), this), 4, 0);
    g->addWidget(lblKc, 4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Without a caption the value label still exists, because show() writes to it in either case.
    // It is hidden and gets no grid cell, and m_lastPriceCaption stays null.
    if (lastPriceCaption.isEmpty()) {
        lblScjj->hide();
        return;
    }
    m_lastPriceCaption = caption(lastPriceCaption, this);
    g->addWidget(m_lastPriceCaption, 4, 2);
    g->addWidget(lblScjj, 4, 3);
}

// This overload hides QWidget::show() for code that holds a GoodsPanel.
DBO::Rows GoodsPanel::show(const QString& goodsSn, const QString& ckSn) {
    // Should several rows carry the same g_sn, the one with the lowest id is shown.
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, g_name, gg_name, dw_name, color_name, g_bz, g_sccs, "
                                          "g_pjjj, g_scjj, g_jj, g_sj, g_lsj "
                                          "FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
                           {goodsSn});
    // Row 0 is read only when there is one; an unknown goods item gives empty text for each field.
    const auto text = [&](const char* field) { return r.isEmpty() ? QString() : r.text(0, field); };
    lblGsn->setText(text("g_sn"));
    lblGname->setText(text("g_name"));
    lblGgname->setText(text("gg_name"));
    lblDw->setText(text("dw_name"));
    lblColor->setText(text("color_name"));
    lblGbz->setText(text("g_bz"));
    lblSccs->setText(text("g_sccs"));
    lblKc->setText(Comm::StockQty(ckSn, goodsSn));
    lblScjj->setText(Comm::settings.currencySymbol() + Comm::NumText(r.isEmpty() ? 0 : r.num(0, "g_scjj")) +
                     QStringLiteral("元"));
    return r;
}

// The caption pointer tells whether the price row exists. Without this test a label that has no
// grid cell could be shown, and it would lie over the panel's top left corner.
void GoodsPanel::setLastPriceVisible(bool visible) {
    if (m_lastPriceCaption) lblScjj->setVisible(visible);
}

#include "moc_GoodsPanel.cpp"

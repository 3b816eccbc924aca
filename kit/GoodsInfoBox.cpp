/*
 * Builds eight caption and label pairs once, then refills the labels from one jxc_goods row on
 * each show(), so the stock is as fresh as the last call.
 */
#include "kit/GoodsInfoBox.h"

#include <QLabel>

#include "core/database/DBO.h"
#include "platform/FormBuilder.h"

namespace {

// The order must match `captions` in the constructor, which is paired by index. The names are also
// the columns read in show(), so each one must appear in its SELECT.
const char* const kInfoFields[8] = {"g_sn",   "g_name",     "gg_name", "dw_name",
                                    "g_sccs", "color_name", "g_kc",    "g_bz"};

}  // namespace

GoodsInfoBox::GoodsInfoBox(FormBuilder& ui) {
    FormBuilder info = ui.group("grpGoods", QStringLiteral("商品信息"));
    FormGrid g = info.grid(2);
    const QString captions[8] = {QStringLiteral("商品编号："), QStringLiteral("商品名称："),
                                 QStringLiteral("规格型号："), QStringLiteral("单        位："),
                                 QStringLiteral("生产厂商："), QStringLiteral("颜        色："),
                                 QStringLiteral("当前库存："), QStringLiteral("备        注：")};
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = info.make<QLabel>(kInfoFields[i]);
        m_fields[i]->setMinimumWidth(150);
        g.pair(captions[i], m_fields[i]);
    }
}

void GoodsInfoBox::show(const QString& gSn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz FROM jxc_goods "
                       "WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {gSn});
    // Without a row all eight labels are cleared, so nothing of the previously shown goods
    // remains.
    for (int i = 0; i < 8; ++i)
        m_fields[i]->setText(r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(kInfoFields[i])));
}

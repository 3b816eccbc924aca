/*
 * Builds a fixed-size window with a grid of push buttons, one for each row of a static table that
 * pairs an object name, a caption and a template file. A click carries its row's file name to
 * openTemplate, which hands it to the modal report designer through a Comm argument instead of a
 * parameter. The window keeps no state between clicks, so adding a template means adding a table
 * row.
 */
#include "reports/Bbsj.h"

#include <QGridLayout>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/ReportDesigner.h"

namespace {

// The caption is decoded as UTF-8, while name and file go through fromLatin1 and therefore have to
// stay plain ASCII.
struct BbsjButton {
    const char* name;
    const char* caption;
    const char* file;
};

// In the order the buttons are laid out; these are the only templates the window reaches.
const BbsjButton kBbsjButtons[] = {
    {"btnCgjh", "采购进货单", "cgjh.fr3"},
    {"btnCgth", "采购退货单", "cgth.fr3"},
    {"btnSpxs", "销售单", "spxs.fr3"},
    {"btnXsth", "销售退货单", "xsth.fr3"},
    {"btnKcdbd", "库存调拨单", "kcdbd.fr3"},
    {"btnPosxp", "POS小票", "posxp.fr3"},
    {"btnSpxs2", "销售单(含零售价)", "spxs2.fr3"},
    {"btnCgjh2", "采购进货单(无进价)", "cgjh2.fr3"},
    {"btnCgth2", "采购退货单(无进价)", "cgth2.fr3"},
    {"btnKbd2", "商品捆绑单(无进价)", "kbd2.fr3"},
    {"btnCfd2", "商品拆分单(无进价)", "cfd2.fr3"},
    {"btnKbd", "商品捆绑单", "kbd.fr3"},
    {"btnCfd", "商品拆分单", "cfd.fr3"},
    {"btnBsby", "商品报损报溢单", "bsby.fr3"},
    {"btnBsby2", "商品报损报溢单(无进价)", "bsby2.fr3"},
    {"btnYskmxb", "应收款明细表", "yskmxb.fr3"},
    {"btnYfkmxb", "应付款明细表", "yfkmxb.fr3"},
    {"btnHyxfphb", "会员消费排行表", "hyxfphb.fr3"},
    {"btnKccx", "库存查询表", "kccx.fr3"},
    {"btnCgrk", "商品入库单", "cgrk.fr3"},
    {"btnSpck", "商品出库单", "spck.fr3"},
    {"btnGoodsprice", "商品标价签", "goodsprice.fr3"},
    {"btnXsth2", "销售退货单(含零售价)", "xsth2.fr3"},
    {"btnKcdbd2", "库存调拨单(预设售价)", "kcdbd2.fr3"},
    {"btnFpcgmxb", "进货发票明细表", "fpcgmxb.fr3"},
    {"btnFpxsmxb", "销售发票明细表", "fpxsmxb.fr3"},
    {"btnGhsdzd", "供货商对帐单", "ghsdzd.fr3"},
    {"btnJthmxb", "进退货明细表", "jthmxb.fr3"},
    {"btnXsthmxb", "销售退货明细表", "xsthmxb.fr3"},
    {"btnSpxs4", "销售单(不含售价)", "spxs4.fr3"},
    {"btnXsth4", "销售退货单(不含售价)", "xsth4.fr3"},
    {"btnKcpdd", "库存盘点单", "kcpdd.fr3"},
    {"btnPosxp58", "POS小票(58)", "posxp58.fr3"},
    {"btnYsyffkd", "供货商付款单", "ysyffkd.fr3"},
    {"btnYsyfskd", "客户收款单", "ysyfskd.fr3"},
    {"btnYsyfyfk", "欠款单", "ysyfyfk.fr3"},
    {"btnYsyfysk", "客户欠款单", "ysyfysk.fr3"},
    {"btnHyxf", "会员充值单", "hyxf.fr3"},
    {"btnXjyhd", "现金银行出入款单", "xjyhd.fr3"},
    {"btnFyd", "费用、收入单", "fyd.fr3"},
    {"btnSyymx", "POS收银员明细", "possyymx.fr3"},
    {"btnSyymx58", "POS收银员明细58)", "possyymx58.fr3"},
};

// The grid fills column by column: index 13 lands in row 13 of column 0, index 14 in row 0 of
// column 1. The 42 entries make exactly three columns, and a 43rd would open a fourth.
constexpr int kBbsjRows = 14;

}  // namespace

TF_Bbsj::TF_Bbsj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(8);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int index = 0;
    for (const BbsjButton& b : kBbsjButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        button->setMinimumSize(190, 30);
        grid->addWidget(button, index % kBbsjRows, index / kBbsjRows);
        ++index;
        // The file name is captured by value, so each button owns its copy and the lambda does not
        // depend on the loop variable.
        Guarded::connect(button, &QPushButton::clicked, this,
                         [this, file = QString::fromLatin1(b.file)] { openTemplate(file); });
    }
}

void TF_Bbsj::openTemplate(const QString& file) {
    // A named local, so that it lives until Modal::Show returns; as an unnamed temporary it would
    // be gone before the designer opened.
    Comm::ArgGuard args(Comm::argExtra, file);
    Modal::Show(*F_ReportDesigner());
}

TF_Bbsj* F_Bbsj() { return Kept<TF_Bbsj>::get(); }

#include "moc_Bbsj.cpp"

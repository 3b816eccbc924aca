/*
 * Builds the menu rows of the front-desk folder, the counter first and then the reports. Listing
 * the reports opens none of them: each row keeps a function that fetches its window when called.
 */
#include "frontdesk/FrontDesk.h"

#include "frontdesk/Posxs_Crk.h"
#include "frontdesk/Posxs_Hy.h"
#include "frontdesk/Posxs_Lsz.h"
#include "frontdesk/Posxs_Ph.h"
#include "frontdesk/Posxs_Sytj.h"
#include "frontdesk/Posxs_Tc.h"
#include "frontdesk/Posxs_Tj.h"
#include "frontdesk/Qtxs.h"

namespace FrontDesk {

namespace {

// A template because each accessor returns its own window class, while the menu needs a plain
// QWidget pointer. The cast requires the full class, hence the window headers included above.
template <typename W>
MenuEntry report(const char* control, const char* name, const char* caption, int position,
                 const WindowName& cls, W* (*accessor)()) {
    MenuEntry e;
    e.panel = QStringLiteral("pos");
    e.control = QString::fromLatin1(control);
    e.functionName = QString::fromUtf8(name);
    e.caption = QString::fromUtf8(caption);
    // Position 13, for example, becomes the right "tjgl:13", so a wrong position ties the report
    // to another right.
    e.rights = {QStringLiteral("tjgl:%1").arg(position)};
    e.windowClass = cls;
    // Captures the accessor by value, since the entry outlives this call.
    e.window = [accessor] { return static_cast<QWidget*>(accessor()); };
    return e;
}

}  // namespace

std::vector<MenuEntry> MenuEntries() {
    MenuEntry counter = MenuRow(
        "2", "btn_Menu2_Btn1", "零售销售", "xsgl:6", Names::TF_Qtxs,
        [] { return static_cast<QWidget*>(F_Qtxs()); }, "user-available");
    // Replaces only the displayed caption; the other values given to MenuRow stay.
    counter.caption = QStringLiteral("前台销售");
    return {
        counter,
        report("PosLsz", "POS销售流水账", "POS销售流水账(&T)", 13, Names::TF_Posxs_Lsz, &F_Posxs_Lsz),
        report("PosTj", "POS商品销售统计", "POS商品销售统计(&U)", 14, Names::TF_Posxs_Tj, &F_Posxs_Tj),
        report("PosPh", "POS销售排行", "POS销售排行(&V)", 15, Names::TF_Posxs_Ph, &F_Posxs_Ph),
        report("PosHy", "会员消费统计", "会员消费统计(&W)", 16, Names::TF_Posxs_Hy, &F_Posxs_Hy),
        report("PosSytj", "收银员收银统计", "收银员收银统计(&X)", 17, Names::TF_Posxs_Sytj, &F_Posxs_Sytj),
        report("PosCrk", "收银员出入款管理", "收银员出入款管理(&Y)", 18, Names::TF_Posxs_Crk, &F_Posxs_Crk),
        report("PosTc", "POS销售提成", "POS销售提成(&Z)", 19, Names::TF_Posxs_Tc, &F_Posxs_Tc),
    };
}

}  // namespace FrontDesk

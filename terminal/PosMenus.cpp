/*
 * Holds the till's menus as rows of data. Each row joins a button, a caption, an action name, a
 * dialog name and a pointer to a member function of the main form; the pointer carries no form, so
 * whoever runs it must supply one. Rows under different buttons can share one command, and an
 * empty dialog name marks a command that shows no window.
 */
#include "terminal/PosMenus.h"

#include "terminal/PosMainForm.h"

// The letter after & is unique among the rows of one button, and the command name is unique in the
// whole table: 入款 is miRk under btnXtsz and miXtgnRk under btnXtgn, though both run menuRkClick.
// Keep both rules when adding a row.
const std::vector<PosMenuRow>& PosMenuTable() {
    using F = TF_PosMainForm;
    // Static, so the rows are built on the first call and the returned reference stays valid
    // afterwards.
    static const std::vector<PosMenuRow> table = {
        {"btnXtsz", QStringLiteral("商品列表字体设置(&L)"), "miFont", "", &F::menuFontClick},
        {"btnXtsz", QStringLiteral("打印当前收银员明细(&M)"), "miSyymx", "TF_Posxs_Syymx",
         &F::menuSyymxClick},
        {"btnXtsz", QStringLiteral("快捷键设置(&N)"), "miKey", "TF_PosKey", &F::menuKeyClick},
        {"btnXtsz", QStringLiteral("打印设置(&O)"), "miPrinSet", "TF_PosPrinSet", &F::menuPrinSetClick},
        {"btnXtsz", QStringLiteral("修改密码(&P)"), "miPwd", "TF_PwdModi", &F::menuPwdModiClick},
        {"btnXtsz", QStringLiteral("补打小票(&Q)"), "miDyxp", "TF_Posxs_Dyxp", &F::menuDyxpClick},
        {"btnXtsz", QStringLiteral("挂账查询(&R)"), "miJg", "TF_Posxs_Jg", &F::posJG},
        {"btnXtsz", QStringLiteral("增加会员(&T)"), "miHyAdd", "TF_Hygl_Add", &F::menuHyAddClick},
        {"btnXtsz", QStringLiteral("会员充值(&U)"), "miHyxf", "TF_Hyxf", &F::menuHyxfClick},
        {"btnXtsz", QStringLiteral("入款(&V)"), "miRk", "TF_Posxs_Rk", &F::menuRkClick},
        {"btnXtsz", QStringLiteral("出款(&W)"), "miCk", "TF_Posxs_Ck", &F::menuCkClick},
        // The display settings join this menu under their own letter: W is 出款's here.
        {"btnXtsz", QStringLiteral("客显设置(&K)"), "miKx", "TF_Posxs_Kx", &F::menuKxClick},
        {"btnXtsz", QStringLiteral("换班(&Y)"), "miHb", "TF_Posxs_Hb", &F::btnHuanbanClick},
        {"btnXtsz", QStringLiteral("退出(&Z)"), "miExit", "", &F::menuExitClick},
        {"btnXtgn", QStringLiteral("打印当前收银员明细(&R)"), "miXtgnSyymx", "TF_Posxs_Syymx",
         &F::menuSyymxClick},
        {"btnXtgn", QStringLiteral("补打小票(&S)"), "miXtgnDyxp", "TF_Posxs_Dyxp", &F::menuDyxpClick},
        {"btnXtgn", QStringLiteral("挂账查询(&T)"), "miXtgnJg", "TF_Posxs_Jg", &F::posJG},
        {"btnXtgn", QStringLiteral("兑换赠品(&U)"), "miXtgnDhzp", "TF_Dhzp", &F::menuDhzpClick},
        {"btnXtgn", QStringLiteral("入款(&W)"), "miXtgnRk", "TF_Posxs_Rk", &F::menuRkClick},
        {"btnXtgn", QStringLiteral("出款(&X)"), "miXtgnCk", "TF_Posxs_Ck", &F::menuCkClick},
        {"btnXtgn", QStringLiteral("退货(&Y)"), "miXtgnTh", "TF_Posxs_Th", &F::menuThClick},
        {"btnXtgn", QStringLiteral("锁定屏幕(&Z)"), "miXtgnSd", "TF_Xtsd", &F::suoJi},
        // 报表设计's one item repeats 打印当前收银员明细; the button stays hidden.
        {"btnBbsj", QStringLiteral("修改前台销售单(&Z)"), "miBbsj", "TF_Posxs_Syymx", &F::menuSyymxClick},
    };
    return table;
}

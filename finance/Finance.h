#pragma once
// The face of the finance folder (receivables, payables, cash and bank, invoices, scan-code payment
// records): the only header of this folder that other folders include. It declares the F_X()
// accessors of the windows other folders open and the rows this folder adds to the main window's
// menu table.
#include <QString>
#include <vector>

#include "kit/MenuEntry.h"

class TF_Wxcx;
class TF_Cwbb;
class TF_Yskdj;
class TF_Yfkdj;
class TF_Ysksk;
class TF_Yfkfk;
TF_Wxcx* F_Wxcx();
TF_Cwbb* F_Cwbb();
TF_Yskdj* F_Yskdj();
TF_Yfkdj* F_Yfkdj();
TF_Ysksk* F_Ysksk();
TF_Yfkfk* F_Yfkfk();
class TF_Yfkgl_Fk;
TF_Yfkgl_Fk* F_Yfkgl_Fk();
class TF_Yskgl;
class TF_Yfkgl;
class TF_WlzwGhs;
TF_Yskgl* F_Yskgl();
TF_Yfkgl* F_Yfkgl();
TF_WlzwGhs* F_WlzwGhs();
class TF_Xjyh;
class TF_Xjyh_Jk;
class TF_Xjyh_Ck;
class TF_Xjyh_Zz;
class TF_Yhzh;
class TF_Yhzh_Add;
class TF_Yhzh_Modi;
class TF_Yhzh_Qcjz;
TF_Xjyh* F_Xjyh();
TF_Xjyh_Jk* F_Xjyh_Jk();
TF_Xjyh_Ck* F_Xjyh_Ck();
TF_Xjyh_Zz* F_Xjyh_Zz();
TF_Yhzh* F_Yhzh();
TF_Yhzh_Add* F_Yhzh_Add();
TF_Yhzh_Modi* F_Yhzh_Modi();
TF_Yhzh_Qcjz* F_Yhzh_Qcjz();
class TF_Fyjsr;
class TF_Fyjsr_Add;
class TF_Fyjsr_Add1;
class TF_Fylx;
class TF_Fylx_Sele;
class TF_Dept;
class TF_Dept_Sele;
class TF_Gdzc;
class TF_Gdzc_Zj;
TF_Fyjsr* F_Fyjsr();
TF_Fyjsr_Add* F_Fyjsr_Add();
TF_Fyjsr_Add1* F_Fyjsr_Add1();
TF_Fylx* F_Fylx();
TF_Fylx_Sele* F_Fylx_Sele();
TF_Dept* F_Dept();
TF_Dept_Sele* F_Dept_Sele();
TF_Gdzc* F_Gdzc();
TF_Gdzc_Zj* F_Gdzc_Zj();
class TF_Fpcg;
class TF_Fpxs;
TF_Fpcg* F_Fpcg();
TF_Fpxs* F_Fpxs();

// The windows of this folder opened by name.
#define VELMORA_FINANCE_WINDOWS(X) \
    X(TF_Wxcx, Built)              \
    X(TF_Yskdj, Built)             \
    X(TF_Ysksk, Built)             \
    X(TF_Yfkdj, Built)             \
    X(TF_Yfkfk, Built)             \
    X(TF_Yskgl, Built)             \
    X(TF_Yfkgl, Built)             \
    X(TF_Xjyh, Built)              \
    X(TF_Fyjsr, Built)             \
    X(TF_Gdzc, Built)              \
    X(TF_Fpcg, Built)              \
    X(TF_Fpxs, Built)              \
    X(TF_Cwbb, Built)

namespace Finance {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_FINANCE_WINDOWS)
}  // namespace Names
#undef VELMORA_FINANCE_WINDOWS

// "单据付款" for one purchase receipt ("CJ") or purchase return ("CT"), as the windows that list them
// offer it: shows the payment dialog for `docNo` modally and answers the amount paid as text, or empty
// when the dialog was left. The dialog leaves the document's supplier in argGhsSn. A number of no such
// document is refused (shown, empty).
QString PayDocument(const QString& docNo);

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Finance

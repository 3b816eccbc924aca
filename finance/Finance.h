#pragma once
// The face of the finance folder (receivables, payables, cash and bank, invoices, scan-code payment
// records): the only header of this folder that other folders include. It lists the windows opened by
// name, the rows this folder adds to the main window's menu table and the calls other folders make;
// each window's F_X() is declared in the window's own header.
#include <QString>
#include <vector>

#include "kit/MenuEntry.h"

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

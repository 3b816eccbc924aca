#pragma once
// The face of the sales folder (wholesale sales documents): the only header of this folder that other
// folders include. It lists the windows opened by name and the rows this folder adds to the main
// window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class QueryFilterDialog;

// The windows of this folder opened by name.
#define VELMORA_SALES_WINDOWS(X) \
    X(TF_Spxs, Built)            \
    X(TF_Spxs_Add, Later)        \
    X(TF_Spxs_Sele, Later)       \
    X(TF_Spxs_Check, Later)      \
    X(TF_ModiDateXs, Later)      \
    X(TF_Xsth, Built)            \
    X(TF_Xsth_Add, Later)        \
    X(TF_Xsth_Sele, Later)       \
    X(TF_Xsth_Check, Later)      \
    X(TF_Spck, Built)            \
    X(TF_Spck_Add, Later)        \
    X(TF_Spck_Sele, Later)

namespace Sales {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_SALES_WINDOWS)
}  // namespace Names
#undef VELMORA_SALES_WINDOWS

// "整单退货" of the sales query: loads the audited sale into the customer return window as a whole
// return. A number not starting "XS" or a sale returned whole already is refused (shown, false). With
// argMode "xsth" the return window opened the query and shows the loaded return when it closes;
// otherwise the return window gets a fresh document, the sale loaded into it, and is shown.
bool ReturnSaleWhole(const QString& saleNo);

// "单据收款" for one sale ("XS") or customer return ("XT"), as the queries that list them offer it once
// they found something owed: shows the collection dialog for `docNo` modally and answers the amount
// collected as text, or empty when the dialog was left. A number of no such document is refused
// (shown, empty).
QString CollectDocument(const QString& docNo);

// "高级查询" of the sales query (TF_Xsth_Search), kept for the run: "查询(F5)" leaves "1" in argContext
// and a chosen class in argGoodsSn; criteria() holds the rest.
QueryFilterDialog* QueryFilter();

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Sales

#pragma once
// The windows opened through the opener registry (kit/Openers.h): kit's own, those kit opens in a
// feature folder, those opened both ways across folders, and those whose folder comes later. A caller
// names them here instead of in the owner's face, which it may not include or link.
#include "kit/WindowName.h"

#define VELMORA_REGISTRY_WINDOWS(X)                                                               \
    /* kit's dialogs the shell opens by name */                                                   \
    X(TF_Bqjl, Built)                                                                             \
    X(TF_Mryt, Built)                                                                             \
    X(TF_PwdModi, Built)                                                                          \
    X(TF_Skin, Built)                                                                             \
    /* the set-up guide: the help hub and the data cleanup open it */                             \
    X(TF_Guide, Built)                                                                            \
    /* master data the document windows open: handling staff, supplier editors */                 \
    X(TF_User2, Built)                                                                            \
    X(TF_Ghsgl_Add, Built)                                                                        \
    X(TF_Ghsgl_Modi, Built)                                                                       \
    /* the supplier accounts, which the supplier hub opens */                                     \
    X(TF_WlzwGhs, Built)                                                                          \
    /* later folders': opening balances and report design (the guide, the maintenance hub), */    \
    /* label design (the label window), a salesman's purchases and sales (the salesman window) */ \
    X(TF_Qcjz, Built)                                                                             \
    X(TF_Bbsj, Built)                                                                             \
    X(TF_ReportDesigner, Built)                                                                   \
    X(TF_Ywycgtj, Built)                                                                          \
    X(TF_Ywyxstj, Built)                                                                          \
    /* the purchase query, where the purchase return window picks a receipt to return whole, */   \
    /* and the sales query, where the customer return window picks a sale */                      \
    X(TF_Jthcx, Built)                                                                            \
    X(TF_Xsdjcx, Built)                                                                           \
    /* the goods' movement statistics, opened from the stock query */                             \
    X(TF_Jxctj, Built)

namespace WindowNames {
VELMORA_WINDOW_NAMES(VELMORA_REGISTRY_WINDOWS)
}  // namespace WindowNames
#undef VELMORA_REGISTRY_WINDOWS

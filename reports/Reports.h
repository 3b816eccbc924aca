#pragma once
// The face of the reports folder (statistics, document queries, the template designer): the only
// header of this folder that other folders include. It declares the F_X() accessors of the windows
// other folders open and the rows this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class TF_Bbsj;
class TF_Djcx;
class TF_Jthcx;
class TF_Jxctj;
class TF_Kccb;
class TF_Rkrbyb;
class TF_Xsdjcx;
class TF_Spxstj;
class TF_Spxsph;
class TF_Ywyxstj;
class TF_Ywycgtj;
class TF_Spcgtj;
class TF_Yyfx;
class TF_ReportDesigner;
TF_Bbsj* F_Bbsj();
TF_Djcx* F_Djcx();
TF_Jthcx* F_Jthcx();
TF_Jxctj* F_Jxctj();
TF_Kccb* F_Kccb();
TF_Rkrbyb* F_Rkrbyb();
TF_Xsdjcx* F_Xsdjcx();
TF_Spxstj* F_Spxstj();
TF_Spxsph* F_Spxsph();
TF_Ywyxstj* F_Ywyxstj();
TF_Ywycgtj* F_Ywycgtj();
TF_Spcgtj* F_Spcgtj();
TF_Yyfx* F_Yyfx();
TF_ReportDesigner* F_ReportDesigner();

// The windows of this folder opened by name (the template windows' and the document queries' names are
// kit's, since other folders open them).
#define VELMORA_REPORTS_WINDOWS(X) \
    X(TF_Djcx, Built)              \
    X(TF_Rkrbyb, Built)            \
    X(TF_Spxstj, Built) X(TF_Spxsph, Built) X(TF_Spcgtj, Built) X(TF_Kccb, Built) X(TF_Yyfx, Built)

namespace Reports {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_REPORTS_WINDOWS)
}  // namespace Names
#undef VELMORA_REPORTS_WINDOWS

// This folder's rows of the menu table, in menu order. The template windows have no button of
// their own: the maintenance hub and the label window open them by name (kit/WindowNames.h).
std::vector<MenuEntry> MenuEntries();

}  // namespace Reports

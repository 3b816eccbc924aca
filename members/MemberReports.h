#pragma once
// The built-in print layouts the member windows share.
#include "kit/report/ListReport.h"

class DataGrid;

namespace Members {

// "会员续费情况表": the top-ups a grid shows (fields xf_rq, hy_bh, hy_name, xf_je, sjje, xf_note) with
// the period [date1] to [date2], the printing time, the count and both sums.
ListReport::Data TopUpReport(const DataGrid& grid);

}  // namespace Members

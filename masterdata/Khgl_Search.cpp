/*
 * Configures the shared partner search form for customers, tying each input and its caption to the
 * kh_ column it searches; the search itself is in PartnerSearchForm.
 */
#include "masterdata/Khgl_Search.h"

#include "kit/Kept.h"

TF_Khgl_Search::TF_Khgl_Search(QWidget* parent)
    : PartnerSearchForm("TF_Khgl_Search", "客户查找",
                        {{"tname", "客户名称：", "kh_name", 64},
                         {"tlxr", "联系人：", "kh_lxr", 16},
                         {"ttele", "联系电话：", "kh_tele", 32},
                         {"taddress", "联系地址：", "kh_address", 64}},
                        parent) {}

TF_Khgl_Search* F_Khgl_Search() { return Kept<TF_Khgl_Search>::get(); }

#include "moc_Khgl_Search.cpp"

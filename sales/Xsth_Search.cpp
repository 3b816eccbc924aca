/*
 * Sets up the sales query's filter dialog with a customer picker that is fetched only when its
 * function is called, and offers the kept instance through Sales::QueryFilter as the base type.
 */
#include "sales/Xsth_Search.h"

#include "kit/Kept.h"
#include "sales/Sales.h"
#include "sales/Xsth_Search_KhSele.h"

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : QueryFilterDialog(
          {QStringLiteral("TF_Xsth_Search"), QStringLiteral("客户名称："), QStringLiteral("tkh"),
           [] { return static_cast<PartyPickDialog*>(F_Xsth_Search_KhSele()); }},
          parent) {}

TF_Xsth_Search* F_Xsth_Search() { return Kept<TF_Xsth_Search>::get(); }

namespace Sales {
QueryFilterDialog* QueryFilter() { return F_Xsth_Search(); }
}  // namespace Sales

#include "moc_Xsth_Search.cpp"

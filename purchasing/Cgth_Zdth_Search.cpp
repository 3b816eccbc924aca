/*
 * Supplies the shared filter dialog with the purchase query's names and its supplier picker, and
 * hands out one kept instance through QueryFilter().
 */
#include "purchasing/Cgth_Zdth_Search.h"

#include "kit/Kept.h"
#include "purchasing/Cgth_Zdth_Search_GhsSele.h"
#include "purchasing/Purchasing.h"

// The picker is passed as a function, so it is fetched only when that function is called.
TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : QueryFilterDialog(
          {QStringLiteral("TF_Cgth_Zdth_Search"), QStringLiteral("供  货  商："), QStringLiteral("tghs"),
           [] { return static_cast<PartyPickDialog*>(F_Cgth_Zdth_Search_GhsSele()); }},
          parent) {}

TF_Cgth_Zdth_Search* F_Cgth_Zdth_Search() { return Kept<TF_Cgth_Zdth_Search>::get(); }

namespace Purchasing {
QueryFilterDialog* QueryFilter() { return F_Cgth_Zdth_Search(); }
}  // namespace Purchasing

#include "moc_Cgth_Zdth_Search.cpp"

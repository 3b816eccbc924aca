#include "sales/Sales.h"

namespace Sales {

std::vector<MenuEntry> MenuEntries() { return {}; }

}  // namespace Sales

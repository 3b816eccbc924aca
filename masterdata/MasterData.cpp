#include "masterdata/MasterData.h"

namespace MasterData {

std::vector<MenuEntry> MenuEntries() { return {}; }

}  // namespace MasterData

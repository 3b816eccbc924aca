#include "core/DComm.h"

namespace DComm {

void EnsureDatabase() {
    // filled in with the schema
}

}  // namespace DComm

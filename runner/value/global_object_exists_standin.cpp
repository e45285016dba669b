// Stand-in until runner/value answers whether the global object exists (see
// global_object_exists_standin.h).
#include "runner/value/global_object_exists_standin.h"

namespace bw {
bool GameData_GlobalObjectExists() { return false; }
}  // namespace bw

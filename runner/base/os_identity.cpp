#include "runner/base/os_identity.h"

namespace bw::os_identity_detail {
// The version the game was made to see (6.x of the system it targets), kept fixed.
constexpr double kVersionNumber = 655360;
}  // namespace bw::os_identity_detail

double OS_GetType() { return 0.0; }
double OS_GetVersionNumber() { return bw::os_identity_detail::kVersionNumber; }

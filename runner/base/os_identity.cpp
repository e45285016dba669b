#include "runner/base/os_identity.h"

namespace bw {
namespace {
// The version the game was made to see (6.x of the system it targets), kept fixed.
constexpr double kVersionNumber = 655360;
}  // namespace
}  // namespace bw

double bw::OS_GetType() { return 0.0; }
double bw::OS_GetVersionNumber() { return bw::kVersionNumber; }

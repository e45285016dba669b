// The grid code's run-time checks flag (ds_grid_checks.h).
#include "runner/ds/ds_grid_checks.h"

namespace bw::ds {
bool g_on = true;
}  // namespace bw::ds

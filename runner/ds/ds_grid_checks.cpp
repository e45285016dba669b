// The grid code's run-time checks flag (ds_grid_checks.h).
#include "runner/ds/ds_grid_checks.h"

namespace bw::ds_detail {
bool g_on = true;
}  // namespace bw::ds_detail

#include "runner/graphics/batch_hooks.h"

namespace bw {
BatchHooks g_batchHooks;
}  // namespace bw

#include "runner/graphics/batch_hooks.h"

namespace bw {
BatchHooks& Batch_Hooks() {
  static BatchHooks hooks;
  return hooks;
}
}  // namespace bw

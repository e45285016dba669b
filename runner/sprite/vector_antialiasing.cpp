// The vector anti-aliasing settings (vector_antialiasing.h): one process-wide record, set by the
// draw built-ins and read while vector sprites draw, on the main thread.
#include "runner/sprite/vector_antialiasing.h"

namespace bw {

VectorAntiAliasing& Sprite_VectorAntiAliasing() {
  static VectorAntiAliasing settings;
  return settings;
}

}  // namespace bw

#include "runner/sprite/vector_antialiasing.h"

namespace bw {

VectorAntiAliasing& Vector_AntiAliasing() {
  static VectorAntiAliasing settings;
  return settings;
}

}  // namespace bw

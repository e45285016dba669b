// The `__Header` script asset: its global code fills the direction name table that objects append
// to sprite name prefixes ("sRod_Fire_" + DirStr[Facing]). Directions are 1 up, 2 down, 3 left,
// 4 right; position 0 is never written and reads as 0.

#include "game/core/routine.h"

namespace bw::game::header_script {

BW_VAR(DirStr);

BW_GLOBAL_SCRIPT(__Header) {
  Global(DirStr)[1] = "Up";
  Global(DirStr)[2] = "Down";
  Global(DirStr)[3] = "Left";
  Global(DirStr)[4] = "Right";
}

}  // namespace bw::game::header_script

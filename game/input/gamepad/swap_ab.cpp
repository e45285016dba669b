// Whether a layout's A and B buttons count as swapped: the PlayStation region swap alone decides,
// whatever the type asked about.

#include "game/core/routine.h"

namespace bw::game::swap_ab {

BW_FUNCTION(__input_global);
BW_VAR(__ps_region_swap);

// Argument: a simple gamepad type or icon category name (not read).
BW_SCRIPT(__input_gamepad_type_swap_ab) { Return(Member(Call(__input_global), __ps_region_swap).Truthy()); }

}  // namespace bw::game::swap_ab

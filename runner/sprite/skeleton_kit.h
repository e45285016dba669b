#pragma once
// The skeleton kit: our skeletal-animation runtime. Atlas text and skeleton JSON readers, setup
// data, posed skeletons with IK constraints, animation state with tracks and mixing, bounding polygons and clipping.
// Everything lives in namespace bw::kit.

#include "runner/sprite/skeleton_kit_animation.h"
#include "runner/sprite/skeleton_kit_animation_state.h"
#include "runner/sprite/skeleton_kit_atlas.h"
#include "runner/sprite/skeleton_kit_attachments.h"
#include "runner/sprite/skeleton_kit_bounds.h"
#include "runner/sprite/skeleton_kit_clipping.h"
#include "runner/sprite/skeleton_kit_color.h"
#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_kit_ik.h"
#include "runner/sprite/skeleton_kit_json.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

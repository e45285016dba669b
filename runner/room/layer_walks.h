#pragma once
// The three walks of the room drawing over the current room's layers, from the last layer of the
// list to the first (highest depth first; of equal depths the later one first): a draw-type event
// on the instances of the selected layers, the pre-draw event, and the drawing of every element
// of the selected layers. Around each layer they run its effect's begin and end calls, its shader,
// its begin and end scripts and the view-port handling of "gui_layer" layers.
//
// A layer is selected when it is visible and its draw-pass bits share a bit with the walk's mask
// (1 ordinary, 2 drawn in view-port space, 4 GUI). An instance runs a draw-type event or is drawn
// when it is visible, neither destroyed, deactivated nor waiting for a deferred destruction, and
// its object exists.
//
// The walks take no culling rectangle: what they draw is culled against the one set when it is
// drawn (Graphics_GetViewCullRect), which the room drawing sets before it calls them (the view's camera,
// the GUI's area, the window's) and which a layer's scripts and events may move meanwhile.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {

// A draw-type event (type 8, that subtype) on the drawable instances of the selected layers.
// While no layer has scripts and at most one instance in the room can run the event, only that
// instance's layer is wrapped.
void Room_PerformDrawEvent(int32_t type, int32_t subtype, int32_t mask);
// The pre-draw variant: every visible layer, no view-port handling and no drawing depth, layer
// scripts always run. With clearFirst the target is cleared to the window colour just before the
// first instance runs the event; returns whether it was.
bool Room_PerformPreDrawEvent(int32_t type, int32_t subtype, bool clearFirst);
// Every element of every selected layer, in list order; the draw event (or the default drawing
// of the instance's sprite) for instance elements. Nothing without a current room.
void Room_DrawLayers(int32_t mask);

// Whether the instance can run a draw-type event or be drawn (see above).
bool Room_InstanceIsDrawable(const CInstance* inst);
// Its draw event with it as the instance being drawn, or without one its sprite's default drawing.
void Room_InstanceDrawOnLayer(CInstance* inst);

// A layer's begin or end script with event_object = the layer id and the event given: a method
// runs with the camera registry's script instance as self, a script index with the shared
// layer-script instance (made when missing) as self and other, placed on the layer meanwhile.
// Nothing for a missing value or -1.
void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t subtype);
// shader_set unless the id is -1.
void Layer_SetShader(int32_t shader);

}  // namespace bw

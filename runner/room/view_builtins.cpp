/*
 * Reads and writes the view records of the current room for scripts. Each getter and setter finds
 * its record through View, from argument 0, and the setters take the new value from argument 1.
 * The four port fields share one getter macro and one setter macro. Registration expands the list
 * in the header, so a new built-in needs an entry there and an F_ function here.
 */
#include "runner/room/view_builtins.h"

#include <cmath>
#include <cstdint>

#include "runner/base/room.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {

// The view an index names in the current room (view 0 outside 0..7); null without a room.
RoomView* View(const RValue* args) {
  if (g_currentRoom == nullptr) return nullptr;
  const int32_t index = Arg_GetInt32(args, 0);
  // The unsigned compare covers both ends: -1 becomes 4294967295, which is not below 8, so it
  // picks view 0 just as 8 does.
  return &g_currentRoom->views[static_cast<uint32_t>(index) < 8u ? index : 0];
}

// To the nearest whole number, ties to even.
int32_t Rounded(const RValue* args) {
  return static_cast<int32_t>(std::nearbyint(Arg_GetReal(args, 1)));
}

}  // namespace

void F_view_get_camera(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const RoomView* v = View(args);
  // Without a room the answer is 0 here, while the other getters give -1.
  Value_ResultSetReal(result, v != nullptr ? v->cameraId : 0);
}
void F_view_get_visible(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const RoomView* v = View(args);
  Value_ResultSetReal(result, v != nullptr ? (v->visible ? 1 : 0) : -1);
}
#define BW_VIEW_PORT_GETTER(name, field)                                     \
  void F_##name(RValue& result, CInstance*, CInstance*, int, RValue* args) { \
    const RoomView* v = View(args);                    \
    Value_ResultSetReal(result, v != nullptr ? v->field : -1);                    \
  }
BW_VIEW_PORT_GETTER(view_get_xport, xport)
BW_VIEW_PORT_GETTER(view_get_yport, yport)
BW_VIEW_PORT_GETTER(view_get_wport, wport)
BW_VIEW_PORT_GETTER(view_get_hport, hport)
#undef BW_VIEW_PORT_GETTER
void F_view_get_surface_id(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const RoomView* v = View(args);
  Value_ResultSetRef(result, kHandleSurface, v != nullptr ? v->surfaceId : -1);
}

// Without a room the setters touch no view record.
void F_view_set_camera(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Argument 1 is read before the view is looked up, so it is read even when there is no room;
  // View reads the index only once it has a room.
  const int32_t id = Rounded(args);
  if (RoomView* v = View(args)) v->cameraId = id;
}
void F_view_set_visible(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t flag = Rounded(args);
  // Tested after rounding: 0.5 rounds to 0 and hides the view, 0.6 rounds to 1 and shows it, and
  // negative numbers hide it.
  if (RoomView* v = View(args)) v->visible = flag >= 1;
}
#define BW_VIEW_PORT_SETTER(name, field)                                  \
  void F_##name(RValue&, CInstance*, CInstance*, int, RValue* args) {     \
    const int32_t value = Rounded(args);            \
    if (RoomView* v = View(args)) v->field = value; \
  }
BW_VIEW_PORT_SETTER(view_set_xport, xport)
BW_VIEW_PORT_SETTER(view_set_yport, yport)
BW_VIEW_PORT_SETTER(view_set_wport, wport)
BW_VIEW_PORT_SETTER(view_set_hport, hport)
#undef BW_VIEW_PORT_SETTER
// The surface is not required to exist: a view whose surface is gone draws through its port.
void F_view_set_surface_id(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t surface = Arg_GetHandleChecked(args, 1, kHandleSurface, nullptr, true, false);
  if (RoomView* v = View(args)) v->surfaceId = surface;
}

void Room_ViewsRegisterBuiltins() {
#define BW_REGISTER_VIEW_BUILTIN(name, count) Function_Add(#name, &F_##name, count);
  BW_VIEW_BUILTINS(BW_REGISTER_VIEW_BUILTIN)
#undef BW_REGISTER_VIEW_BUILTIN
}

}  // namespace bw

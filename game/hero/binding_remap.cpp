// The controls screen's side of rebinding: the icon text of each remappable verb of a device,
// clearing a device's bindings, the two callbacks the input library's binding scan reports to,
// stepping to the next verb and ending the remapping. The remap screen object starts each scan
// while `BindingRemap_Next` is raised; the library does the listening. The bindings a clear
// empties are kept, so that a verb the player skips, or never reaches because the remapping
// ended early, gets back the key it had instead of leaving the player with no control for it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::binding_remap {

using asset::oMenu;
using asset::oInputRemap;

BW_VAR(BindingVerbs);
BW_VAR(BindingIconCount);
BW_VAR(BindingIcons);
BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(BindingRemap_Next);
BW_VAR(BindingRemap_Kept);
BW_VAR(Bindings_Remap);
BW_VAR(Menu_Active);

BW_FUNCTION(GetInputIndexStr);
BW_FUNCTION(GetInputVerbStr);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(input_binding_get_icon);
BW_FUNCTION(input_binding_set);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(array_length);
BW_FUNCTION(input_binding_scan_abort);
BW_FUNCTION(input_binding_scan_params_clear);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(io_clear);
BW_FUNCTION(string_replace);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(User_SaveControls);
BW_FUNCTION(Bindings_GetIcons);
BW_FUNCTION(BindingsRemap_CheckNext);
BW_FUNCTION(BindingsRemap_Exit);

Value VerbOfRow(RoutineFrame& f, const Value& device, const Value& row) {
  return f.Call(GetInputVerbStr, Value(f.Global(BindingVerbs)[device.Int()][row.Int()]));
}
int32_t RowCount(RoutineFrame& f, const Value& device) { return Value(f.Global(BindingIconCount)[device.Int()]).Int(); }

BW_SCRIPT(Bindings_GetIcons) {
  const Value device = Arg(0);
  const Value profile = Call(GetInputIndexStr, device);
  const int32_t rows = RowCount(*this, device);
  // Shortened for the controls list; only the first occurrence of each is rewritten.
  static const char* const kRewrites[][2] = {{"empty", ""},          {"Empty", ""},        {"arrow ", ""},
                                             {"thumbstick l", "LTS"}, {"thumbstick r", "RTS"}, {"thumbstick", "TS"}};
  for (int32_t i = 0; i < rows; ++i) {
    const Value binding = Call(input_binding_get, VerbOfRow(*this, device, i), Value(), Value(), profile);
    Value icon = Call(input_binding_get_icon, binding, Value());
    if (icon == "unknown") icon = "";
    for (const auto& r : kRewrites) icon = Call(string_replace, icon, r[0], r[1]);
    Global(BindingIcons)[device.Int()][i] = icon;
  }
}

// The binding row `row` of `device` had before the device was cleared; an empty binding when
// no clear kept one.
Value KeptBinding(RoutineFrame& f, const Value& device, const Value& row) {
  const Value kept = f.Global(BindingRemap_Kept);
  if (kept.Kind() == KIND_ARRAY && f.Call(array_length, kept) > device) {
    const Value rows = kept[device.Int()];
    if (rows.Kind() == KIND_ARRAY && f.Call(array_length, rows) > row) {
      const Value binding = rows[row.Int()];
      if (f.Call(input_value_is_binding, binding).Truthy()) return binding;
    }
  }
  return f.Call(input_binding_empty);
}

// Gives row `row` of the device being remapped back the binding it had before the clear.
void RestoreRow(RoutineFrame& f, const Value& row) {
  const Value device = f.Global(BindingRemap_InputIndex);
  f.Call(input_binding_set, VerbOfRow(f, device, row), KeptBinding(f, device, row), Value(), Value(),
         f.Call(GetInputIndexStr, device));
}

BW_SCRIPT(Bindings_Clear) {
  const Value device = Arg(0);
  const Value profile = Call(GetInputIndexStr, device);
  const int32_t rows = RowCount(*this, device);
  Value previous;
  for (int32_t i = 0; i < rows; ++i) {
    const Value verb = VerbOfRow(*this, device, i);
    previous.Set(i, Call(input_binding_get, verb, Value(), Value(), profile));
    Call(input_binding_set, verb, Call(input_binding_empty), Value(), Value(), profile);
  }
  Value kept = Global(BindingRemap_Kept);
  kept.Set(device.Int(), previous);
  Global(BindingRemap_Kept) = kept;
}

// The scan found a binding for the current row.
BW_SCRIPT(input_binding_scan_set_Success) {
  const Value device = Global(BindingRemap_InputIndex);
  Call(input_binding_set, VerbOfRow(*this, device, Global(BindingRemap_VerbIndex)), Arg(0), Value(), Value(),
       Call(GetInputIndexStr, device));
  Call(BindingsRemap_CheckNext);
}

// The scan ended without a binding: retry the row, end remapping, or skip the row. A skipped
// row, and every row an early end leaves unvisited, keeps the binding it had before the clear.
BW_SCRIPT(input_binding_scan_set_Failure) {
  const Value reason = Arg(0);
  if (reason == -10 || reason == -11) {
    Global(BindingRemap_Next) = true;
  } else if (reason == -15 || reason == -16 || reason == -20) {
    const Value device = Global(BindingRemap_InputIndex);
    for (int32_t row = Value(Global(BindingRemap_VerbIndex)).Int(); row < RowCount(*this, device); ++row)
      RestoreRow(*this, row);
    Call(BindingsRemap_Exit);
    Call(Bindings_GetIcons, device);
  } else {
    RestoreRow(*this, Global(BindingRemap_VerbIndex));
    Call(BindingsRemap_CheckNext);
  }
}

BW_SCRIPT(BindingsRemap_CheckNext) {
  const Value device = Global(BindingRemap_InputIndex);
  if (Value(Global(BindingRemap_VerbIndex)) < Value(RowCount(*this, device) - 1)) {
    Global(BindingRemap_VerbIndex) += 1;
    Global(BindingRemap_Next) = true;
  } else {
    Call(User_SaveControls);
    Call(BindingsRemap_Exit);
  }
  Call(Bindings_GetIcons, Global(BindingRemap_InputIndex));
}

BW_SCRIPT(BindingsRemap_Exit) {
  Member(oMenu, Bindings_Remap) = false;
  Member(oMenu, Menu_Active) = true;
  Call(input_binding_scan_abort, 0);
  Call(input_binding_scan_params_clear, 0);
  Call(io_clear);
  // The key that ended remapping does not act in the menu as well.
  Call(input_clear_momentary, true);
  Call(instance_destroy, oInputRemap);
}

}  // namespace bw::game::binding_remap

// The third identification step: the gamepad's definition in the SDL2 database, by its exact GUID,
// then by the description part of its GUID, then by vendor and product; the definition's name
// becomes the gamepad's description.

#include "game/core/routine.h"

namespace bw::game::sdl2_lookup {

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(string_copy);

BW_VAR(__sdl2_database);
BW_VAR(by_guid);
BW_VAR(by_description);
BW_VAR(by_vendor_product);
BW_VAR(__xinput);
BW_VAR(__guid);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__sdl2_definition);
BW_VAR(__description);

namespace {

// A definition of a line that held only a GUID has no name: the description stays as it is.
void Take(RoutineFrame& f, const Value& definition) {
  f.Self(__sdl2_definition) = definition;
  if (f.Call(is_array, definition).Truthy() && f.Call(array_length, definition) > Value(1))
    f.Self(__description) = definition[1];
}

}  // namespace

BW_SCRIPT(__input_gamepad_find_in_sdl2_database) {
  if (Self(__xinput).Truthy()) return;
  const Value database = Member(Call(__input_global), __sdl2_database);
  const Value guid = Self(__guid);
  const Value guids = Member(database, by_guid);
  if (Call(variable_struct_exists, guids, guid).Truthy()) return Take(*this, Call(variable_struct_get, guids, guid));
  Value candidate;
  const Value byDescription = Call(variable_struct_get, Member(database, by_description).Get(), Call(string_copy, guid, 1, 20));
  if (Call(is_array, byDescription).Truthy()) {
    candidate = byDescription[0];
  } else {
    const Value byIds =
        Call(variable_struct_get, Member(database, by_vendor_product).Get(), Self(__vendor) + Self(__product));
    if (Call(is_array, byIds).Truthy()) candidate = byIds[0];
  }
  if (Call(is_array, candidate).Truthy()) return Take(*this, candidate);
  Call(__input_trace, "Warning! No SDL definition found for ", guid, " (vendor=", Self(__vendor).Get(),
       ", product=", Self(__product).Get(), ")");
  Self(__sdl2_definition) = Value();
}

}  // namespace bw::game::sdl2_lookup

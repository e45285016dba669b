#pragma once
// The "Resource.." registration group of built-ins: the asset routines, one per script name
// (room_set_background_color and room_set_background_colour share one routine), each declared
// beside its definition.

namespace bw {
// Registers the group: every name once, in the order that fixes its built-in index.
void ResourceBuiltins_Register();
}  // namespace bw

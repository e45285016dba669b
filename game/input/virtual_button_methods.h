#pragma once
// The on-screen button record's (`__input_class_virtual`) methods: each file of the button's
// concerns (configuration, touch tracking, history, debug drawing) defines its methods with
// BW_VIRTUAL_METHOD, and the constructor enters them all, once, in its statics, where every
// button finds them.

#include "game/input/player_methods.h"

namespace bw::game::input_virtual {

struct VirtualRecord;
using VirtualMethodRegistration = input_player::MethodRegistration<VirtualRecord>;

}  // namespace bw::game::input_virtual

// A method of the on-screen button, entered under the member <Name> (declared by the file with
// BW_VAR(Name)); its self is the button.
#define BW_VIRTUAL_METHOD(Name) \
  BW_RECORD_METHOD_(::bw::game::input_virtual::VirtualMethodRegistration, "__input_class_virtual.", Name)

#pragma once
// The mapping lines compiled into the runner, loaded into the database first at start-up so that
// a mappings file and the environment's mapping win over them.

#include <cstdint>

namespace bw {
const char* Input_GamepadMappingsBuiltinText();
int32_t Input_GamepadMappingsBuiltinLength();
}  // namespace bw

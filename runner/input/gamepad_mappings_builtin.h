#pragma once
// The mapping lines compiled into the runner, loaded into the database first at start-up so that
// a mappings file and the environment's mapping win over them.

#include <cstdint>

namespace bw {
const char* GamepadMappings_BuiltinText();
int32_t GamepadMappings_BuiltinLength();
}  // namespace bw

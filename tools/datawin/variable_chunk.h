#pragma once
// The variable names chunk ("VARI"): the variable counts, then each name with its
// occurrence chain.

#include <cstdint>
#include <vector>

#include "tools/datawin/name_use.h"

namespace bw::datawin {

class Writer;

void WriteVariableChunk(Writer& w, bool newer, uint32_t globals, uint32_t instances,
                        uint32_t locals, const std::vector<NameUse>& variables);

}  // namespace bw::datawin

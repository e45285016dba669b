#pragma once
// The function names chunk ("FUNC"): each name with its occurrence chain.

#include <vector>

#include "tools/datawin/name_use.h"

namespace bw::datawin {

class Writer;

void WriteFunctionChunk(Writer& w, bool newer, const std::vector<NameUse>& functions);

}  // namespace bw::datawin

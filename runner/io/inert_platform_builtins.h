#pragma once
// Built-ins of other desktop application models (live tiles, charms, sharing, search, app bars)
// that this platform does not have: each answers 0 and says so on the console, so that scripts
// written for those models still run.

#include "runner/value/heap/rvalue.h"

namespace bw {
void Io_Win8Stub(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_UwpStub(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

void Win8Stubs_Register();
}  // namespace bw

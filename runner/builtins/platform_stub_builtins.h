#pragma once
// Built-ins that only other platforms implement: bound to two shared stubs so that scripts
// written for them still load and run, with the analytics entry points, which send nothing here.

struct RValue;
class CInstance;

namespace bw {
// Result real -1; reads no argument.
void Builtins_StubMinusOne(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Result real 0.
void Builtins_StubZero(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Builtins_PlatformStubBuiltinsRegister();
}  // namespace bw

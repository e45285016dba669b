#pragma once
// Built-ins that only other platforms implement: bound to two shared stubs so that scripts
// written for them still load and run, with the analytics entry points, which send nothing here.

struct RValue;
class CInstance;

// Result real -1; reads no argument.
void Builtin_StubMinusOne(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Result real 0.
void Builtin_StubZero(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
namespace bw {
void Builtins_PlatformStubBuiltinsRegister();
}  // namespace bw

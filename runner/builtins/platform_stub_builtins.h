#pragma once
// Built-ins that only other platforms implement: bound to two shared stubs so that scripts
// written for them still load and run, with the analytics entry points, which send nothing here.

struct RValue;
class CInstance;

namespace bw {
void Builtins_PlatformStubBuiltinsRegister();
}  // namespace bw

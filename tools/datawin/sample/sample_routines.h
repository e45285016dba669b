#pragma once
// The sample game's compiled routine table, handed to the loader by brasswick_sample.

struct CompiledCodeInfo;

namespace bw {
void SampleGame_FillCompiledCode(CompiledCodeInfo* info);
}  // namespace bw

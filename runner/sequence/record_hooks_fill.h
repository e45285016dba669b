#pragma once
// runner/sequence's part of the sequence records' hook table (runner/base/sequence_record_hooks.h).

namespace bw {
void Sequence_FillRecordHooks();
}  // namespace bw

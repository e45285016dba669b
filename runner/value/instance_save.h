#pragma once
// The saved form of an instance: one record per instance in a saved game state, written and
// read as typed buffer values (CInstance::SaveState / CInstance::LoadState).

namespace bw {

// Buffer value types the record uses.
enum InstanceRecordType : int {
  RECORD_U32 = 5,
  RECORD_S32 = 6,
  RECORD_F32 = 8,
};

}  // namespace bw

#include "runner/base/sequence_record_hooks.h"

namespace bw {

// The table lives on the floor that declares it, so the floors below the sequences link without
// them; runner/sequence fills it at start-up.
SequenceRecordHooks& Base_SequenceRecordHooks() {
  static SequenceRecordHooks hooks;
  return hooks;
}

}  // namespace bw

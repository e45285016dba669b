// Stand-in until runner/sequence builds the sequences' preparation (see
// sequence_preparation_standin.h).
#include "runner/sequence/sequence_preparation_standin.h"

namespace bw {
bool Prepare_Sequences() { return true; }
}  // namespace bw

/*
 * Instantiates here the two map kinds that the header declares extern.
 */
#include "runner/value/heap/id_hash_map_impl.h"

namespace bw {

template class RobinHoodIdMap<void*, IdHashLow32>;
template class RobinHoodIdMap<int32_t, IdHashLow32>;

}  // namespace bw

/*
 * Compiles the members of the id map for void* values here, through one explicit instantiation.
 */
#include "runner/value/id_hash_map_impl.h"

namespace bw {

template class RobinHoodIdMap<void*, IdHashLow32>;

}  // namespace bw

/*
 * Instantiates the int32_t id map from its implementation header.
 */
#include "runner/sequence/track_particle_map.h"

#include "runner/value/id_hash_map_impl.h"

template class bw::RobinHoodIdMap<int32_t, bw::IdHashLow32>;

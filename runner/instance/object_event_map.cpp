/*
 * Instantiates the event map's table code once for the whole program.
 */
#include "runner/instance/object_event_map.h"

#include "runner/value/heap/id_hash_map_impl.h"

template class bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64>;

#pragma once
// The sequence object model's routines: the tracks' factory and lookups, the sequence table and
// the shutdown, over the records of runner/base/sequence_record.h (sequences, tracks, keyframe
// stores, keyframes, track keys). A sequence in the table is kept alive by the global object
// container until it leaves the table.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runner/base/sequence_record.h"
#include "runner/value/vx_object.h"

// The parameter kind a track's name gives (its subType); 0 for a name that names none.
int32_t SequenceTrack_ParameterKindOfName(const char* name);

// Makes the track of a type number with its store and script class; null for an unsupported type.
CSequenceBaseTrack* SequenceTrack_Create(int32_t type);
// The type number of a track model name (the part after its two-character prefix), 0 for none.
int32_t SequenceTrack_TypeOfModelName(const char* name);
// The track of an id, null when no live track has it.
CSequenceBaseTrack* SequenceTrack_FindById(int32_t id);


// ---- the sequence table ----

namespace SequenceManager {
CSequence* CreateSequence();
void DestroySequence(CSequence* sequence);
}  // namespace SequenceManager
CSequence* Sequence_Get(int32_t index);
CSequence* Sequence_FindByName(const char* name);
bool Sequence_IsRegistered(const VxObjectBase* object);
bool Sequence_Exists(int32_t index);
const char* Sequence_GetName(int32_t index);  // "<undefined>" for a missing one
int32_t Sequence_FindIndex(const char* name);
void Sequence_ListIndexes(std::vector<int32_t>* out);

// The distinct object indices of the sequence's instance-track keys, in the order first met.
void Sequence_GetObjects(const CSequence* sequence, std::vector<int32_t>* out);

namespace bw {
int32_t SequenceTable_Capacity();
void SequenceTable_Reset();          // test support: empties the table without freeing
}  // namespace bw

// Shutdown: the sequence tables and the animation curves freed.
void Sequences_Free();

#pragma once
// Stand-in until runner/sequence builds the sequence update: the table of playing sequence
// instances (ids are slots, pinned for the collector while listed) and their events, which run
// nothing yet; no instance advances its head.

#include <cstdint>

class CSequenceInstance;

// A new instance in the table; null when the table cannot take one.
CSequenceInstance* SequenceInstance_Create();
CSequenceInstance* SequenceInstance_Get(int32_t id);
// Event 0 create, 1 destroy, 12 clean up.
void SequenceInstance_PerformEvent(CSequenceInstance* instance, int32_t event);
// Out of the table; the collector frees it once nothing refers to it.
void SequenceInstance_Remove(int32_t id);
namespace bw {
int32_t SequenceInstance_EventsForTests();
}  // namespace bw

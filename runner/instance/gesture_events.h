#pragma once
// The queue of gesture events (event 13): the record of each recognised gesture event with its
// map of details, the instances that receive its local event, the dispatch at the end of the
// gesture step and the release of the records and their maps.

#include <cstdint>

namespace bw {

// An owned array of instance ids: the instances that get a gesture's local events.
struct GestureInstanceList {
  int32_t* ids = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
void Instance_GestureInstanceListFree(GestureInstanceList& list);

struct GestureEvent {
  int32_t subtype;
  int32_t map;
  const GestureInstanceList* instances;  // the queuing gesture's list, shared
  // How many of its ids the event goes to: those the list held when the event was queued, so
  // instances gathered later in the step (a flick's) do not receive earlier events.
  int32_t count;
};

// Gathers the instances of the objects listed for (type, subtype) whose shape holds the window
// point (x, y); without `append` the list starts empty, with it ids already there are not added
// twice.
void Gesture_CollectInstances(int32_t type, int32_t subtype, int32_t x, int32_t y,
                                      GestureInstanceList& list, bool append);
void Gesture_QueueEvent(int32_t subtype, int32_t map, const GestureInstanceList* instances);
// Each queued event in order: the local event on its instances, then the global one; the map is
// what `event_data` reads while it runs.
void Gesture_DispatchEvents();
// Frees every queued record and deletes its map.
void Gesture_FreeEvents();
int32_t Instance_GestureQueuedCount();
const GestureEvent& Instance_GestureQueuedEvent(int32_t index);

}  // namespace bw

#pragma once
// Placement of the instance at another position: what it would meet if it stood there.

#include <cstdint>

class CDS_List;
class CInstance;

namespace bw {

CInstance* Instance_PlaceQuery(CInstance* self, float px, float py, int32_t target, CDS_List* list);
bool Instance_PlaceMeeting(CInstance* self, int32_t target, float px, float py);
bool Instance_PlaceEmpty(CInstance* self, float px, float py, int32_t target);
bool Instance_PlaceFree(CInstance* self, float px, float py);

// Set by tests only: every placement test then moves the instance there and back, so that the
// answers given from the box at the trial position can be compared with those of the move.
extern bool g_placementAlwaysMoves;

}  // namespace bw

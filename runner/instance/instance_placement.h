#pragma once
// Placement tests (the CInstance placement members are declared in runner/base/instance.h).

namespace bw {

// Set by tests only: every placement test then moves the instance there and back, so that the
// answers given from the box at the trial position can be compared with those of the move.
extern bool g_placementAlwaysMoves;

}  // namespace bw

#pragma once
// The run-time checks flag as the grid code sees it: on at start; it decides whether ds_grid_set
// and ds_grid_get test their cells and whether the grid statistics warn about mixed values. The
// grid code owns it; the ds_grid built-ins set it when they bind their accessors.

namespace bw {
namespace ds {
extern bool g_on;
}  // namespace ds

inline bool Ds_DsGridChecksOn() { return ds::g_on; }
inline void Ds_DsGridSetChecksOn(bool on) { ds::g_on = on; }
}  // namespace bw

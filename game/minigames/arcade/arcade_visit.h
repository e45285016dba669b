#pragma once
// What a cabinet does as its visit opens (state 1): it becomes the active cabinet, sizes the arcade
// camera to its own, and makes its game surface anew. The idle Begin Step may already keep a
// surface of that size; it is freed first, so a visit leaves no surface behind.

#include "game/core/routine.h"

namespace bw::game::arcade {

namespace visit_names {
inline BW_VAR(Arcade_ActiveInst);
inline BW_VAR(CamW);
inline BW_VAR(CamH);
inline BW_VAR(RoomW);
inline BW_VAR(RoomH);
inline BW_VAR(GameSurface);
inline BW_BUILTIN_VAR(id);
inline BW_FUNCTION(Arcade_SetCam);
inline BW_FUNCTION(surface_exists);
inline BW_FUNCTION(surface_free);
inline BW_FUNCTION(surface_create);
}  // namespace visit_names

inline void OpenVisit(RoutineFrame& f) {
  using namespace visit_names;
  f.Global(Arcade_ActiveInst) = f.Self(id).Get();
  f.Call(Arcade_SetCam, f.Self(CamW).Get(), f.Self(CamH).Get());
  if (f.Call(surface_exists, f.Self(GameSurface).Get()).Truthy()) f.Call(surface_free, f.Self(GameSurface).Get());
  f.Self(GameSurface) = f.Call(surface_create, f.Self(RoomW).Get(), f.Self(RoomH).Get());
}

}  // namespace bw::game::arcade

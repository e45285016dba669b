// `oOrb`: the carried form of an orb item. It breaks at the first touch of a flight and releases
// what its kind holds: a pattern of fire or ice towers, or fairies (one, and by chance more).

#include "game/core/routine.h"

namespace bw::game::orbs {

// Sets up an orb's throw and break rules on creation, then waits in End Step for State to reach
// the destroyed value. At that point Index picks what is created at the orb's position, a burst
// follows, and the orb removes itself, which also keeps the release from running again.
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(g);
BW_VAR(vz_Init);
BW_VAR(DestroyOnContact);
BW_VAR(DestroyedBySword);
BW_VAR(DestroyedByProjectile);
BW_VAR(DestroyedByExitRoom);
BW_VAR(Index);
BW_VAR(TowerObj);
BW_VAR(From);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Prob);

namespace {
constexpr int64_t kDestroyed = 5;
constexpr int32_t kTowerPattern = 138, kFireTower = 140, kIceTower = 153;
constexpr int32_t kFairy = 173;
constexpr int32_t kBurst = 252;
enum OrbKind : int64_t { Fire = 0, Ice = 1, Fairy = 2 };

// The struct goes in as instance_create_layer's last argument, so the pattern already has its
// TowerObj when its Create event runs.
Value TowerValues(int32_t tower) {
  const Value v = RoutineFrame::NewStruct();
  RoutineFrame::Member(v, TowerObj) = tower;
  return v;
}

void ReleaseFairies(RoutineFrame& f, int count, double px, double py) {
  for (int i = 0; i < count; ++i) {
    const Value v = RoutineFrame::NewStruct();
    RoutineFrame::Member(v, From) = int64_t(0);
    f.Call(instance_create_layer, px, py, f.Self(layer).Get(), kFairy, v);
  }
}
}  // namespace

BW_OBJECT_EVENT(oOrb, Create, 0) {
  // The parent runs first so that the values below win over its own.
  Call(event_inherited);
  Self(Speed) = 4;
  Self(g) = -0.1;
  Self(vz_Init) = 0.5;
  Self(DestroyOnContact) = true;
  Self(DestroyedBySword) = true;
  Self(DestroyedByProjectile) = true;
  Self(DestroyedByExitRoom) = true;
}

// End Step
BW_OBJECT_EVENT(oOrb, Step, 2) {
  if (Self(State).Get() != Value(kDestroyed)) return;
  const double px = Self(x).Get().Real(), py = Self(y).Get().Real();
  switch (Self(Index).Get().Int()) {
    case Fire:
      Call(instance_create_layer, px, py - 5, "ObjsHighest", kTowerPattern, TowerValues(kFireTower));
      break;
    case Ice:
      Call(instance_create_layer, px, py - 5, "ObjsHighest", kTowerPattern, TowerValues(kIceTower));
      break;
    case Fairy:
      // One fairy is certain. The bonus tests are chained, each tried only after the one before
      // fails, so the total is 1, 2, 8 or 25.
      ReleaseFairies(*this, 1, px - 4, py - 5);
      if (Call(Prob, 0.2).Truthy())
        ReleaseFairies(*this, 1, px - 4, py - 5);
      else if (Call(Prob, 0.02).Truthy())
        ReleaseFairies(*this, 7, px + 4, py - 5);
      else if (Call(Prob, 0.001).Truthy())
        ReleaseFairies(*this, 24, px + 4, py - 5);
      break;
    default:
      break;
  }
  // An Index outside the three kinds releases nothing, yet still gets the burst and the removal.
  Call(instance_create_layer, px, py - 8, "ObjsHighest", kBurst);
  Call(instance_destroy, Self(id).Get());
}

}  // namespace bw::game::orbs

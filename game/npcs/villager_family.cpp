// The villagers that differ from their kind of NPC only in a few values: the sitting ones with the
// facing they fall back to and how near the hero must come before they turn to him, the walking
// ones with the closed path they walk, and Orvessa, who says her lines once and her first answer
// ever after.

#include "game/core/routine.h"

namespace bw::game::villager_family {

BW_VAR(Dialogue);
BW_VAR(MainDir);
BW_VAR(LookDist);
BW_VAR(PathX);
BW_VAR(PathY);
BW_VAR(Path);
BW_VAR(PathNodes);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_Started_GrandChild);
BW_VAR(ResponseIndex);
BW_VAR(DB_Inst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(array_length);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_exists);
BW_FUNCTION(NPC_SetNextPathIndex);
BW_FUNCTION(NPC_UpdateState);

namespace {
constexpr int kKeep = 0;  // the kind's own value

// After the kind's Create: the facing first, then the distance.
void Sitting(RoutineFrame& f, int mainDir, int lookDist) {
  f.Call(event_inherited);
  if (mainDir != kKeep) f.Self(MainDir) = mainDir;
  if (lookDist != kKeep) f.Self(LookDist) = lookDist;
}

struct Node {
  int dx, dy;
};

constexpr int kRandomWait = 0;  // the first wait drawn from 1 to 60 steps

// The path as offsets from where the villager was made, walked in `order` and round again; the
// first wait before it sets off is `firstWait` steps, or 1 to 60.
void Walking(RoutineFrame& f, std::initializer_list<Node> nodes, std::initializer_list<int> order,
             int firstWait = kRandomWait) {
  f.Call(event_inherited);
  int i = 0;
  for (const Node& n : nodes) {
    f.Self(PathX)[i] = f.Self(x) + Value(n.dx);
    f.Self(PathY)[i] = f.Self(y) + Value(n.dy);
    ++i;
  }
  Value path = RoutineFrame::Array({});
  i = 0;
  for (int node : order) path.Set(i++, node);
  f.Self(Path) = path;
  f.Self(PathNodes) = f.Call(array_length, f.Self(Path));
  f.Call(NPC_SetNextPathIndex);
  f.Call(NPC_UpdateState, 0);
  f.Self(alarm)[0] = firstWait != kRandomWait ? Value(firstWait) : f.Call(irandom_range, 1, 60);
}
}  // namespace

BW_OBJECT_EVENT(oVillager_ArcadeKid1, Create, 0) { Sitting(*this, 1, kKeep); }
BW_OBJECT_EVENT(oVillager_BarGirl, Create, 0) { Sitting(*this, 1, 2); }
BW_OBJECT_EVENT(oVillager_Brad, Create, 0) { Sitting(*this, 3, 8); }
BW_OBJECT_EVENT(oVillager_Creep, Create, 0) { Sitting(*this, 4, 8); }
BW_OBJECT_EVENT(oVillager_Farmer, Create, 0) { Sitting(*this, 4, kKeep); }
BW_OBJECT_EVENT(oVillager_Gambler, Create, 0) { Sitting(*this, 1, 4); }
BW_OBJECT_EVENT(oTMNT_Don, Create, 0) { Sitting(*this, kKeep, 24); }
BW_OBJECT_EVENT(oTMNT_Mic, Create, 0) { Sitting(*this, 2, 128); }
BW_OBJECT_EVENT(oVillager_Orvessa, Create, 0) { Sitting(*this, 4, kKeep); }

BW_OBJECT_EVENT(oVillager_Orvessa, Step, 0) {
  Call(event_inherited);
  if (Self(DB_Init_GrandChild).Truthy()) {
    Self(DB_Init_GrandChild) = false;
    Self(DB_Started_GrandChild) = true;
  } else if (Self(DB_Started_GrandChild).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    Self(DB_Started_GrandChild) = false;
    Self(ResponseIndex) = 0;
  }
}

BW_OBJECT_EVENT(oVillager_Cowboy, Create, 0) { Walking(*this, {{0, 0}, {0, -96}, {-80, -96}}, {0, 1, 2, 1}); }
BW_OBJECT_EVENT(oVillager_DesertMan, Create, 0) {
  Walking(*this, {{0, 0}, {56, 0}, {56, -48}, {56, 48}, {-56, 0}, {-56, -48}}, {0, 1, 2, 1, 3, 1, 4, 5, 4});
}
BW_OBJECT_EVENT(oVillager_SwordMan, Create, 0) { Walking(*this, {{0, 0}, {80, 0}, {-80, 0}}, {0, 1, 0, 2}); }
BW_OBJECT_EVENT(oVillager_Woman, Create, 0) { Walking(*this, {{0, 0}, {168, 0}, {0, 168}}, {0, 1, 0, 2}); }
// A test villager: its first three lines are fixed whatever the template gave, set before the
// kind's Create reads them, and its first wait is always 60 steps.
BW_OBJECT_EVENT(oVillager_Walking_0, Create, 0) {
  Self(Dialogue)[0] = "Test 123";
  Self(Dialogue)[1] = "Test 456";
  Self(Dialogue)[2] = "Test 789";
  Walking(*this, {{0, 0}, {64, 0}, {64, 32}}, {0, 1, 2, 1}, 60);
}

}  // namespace bw::game::villager_family

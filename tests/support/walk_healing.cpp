// The walk's healing: a hurt hero eats, drinks or lets out a fairy from his bags as a player does,
// by the inventory screen (which pauses the game) and the item key: the food, pops, potions and
// fairies he found in chests or bought.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// Item classes that heal: food, a pop, a potion, a fairy.
constexpr int kFood = 13, kPop = 35, kPotion = 36, kFairy = 12;

// The hearts a food gives by its kind: each of the five groups two more than the one before,
// from 2; the golden egg fills every heart.
double FoodHearts(int kind, double containers) {
  static const std::vector<std::vector<int>> groups = {{0, 1, 2, 3, 4, 5, 6},
                                                       {7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 38},
                                                       {14, 15, 16, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 39, 40},
                                                       {30, 32, 33, 34, 35, 36, 37, 41, 42, 43},
                                                       {44, 45, 46, 47, 48, 49, 50}};
  if (kind == 51) return containers;
  for (size_t g = 0; g < groups.size(); ++g)
    if (std::find(groups[g].begin(), groups[g].end(), kind) != groups[g].end()) return 2.0 + double(g);
  return 0;
}

}  // namespace

double HealingHearts(int itemClass, int kind, double containers) {
  double hearts = 0;
  if (itemClass == kFood) hearts = FoodHearts(kind, containers);
  if (itemClass == kPop) hearts = 3;
  if (itemClass == kFairy) hearts = 8;
  if (itemClass == kPotion) hearts = kind == 4 ? 8 : kind == 0 || kind == 2 ? containers : 0;
  // No more than his heart containers hold.
  return std::min(hearts, containers);
}

namespace {

struct Remedy {
  int itemClass, kind;
  double hearts;
};

// The healing items in his bags.
std::vector<Remedy> Remedies(const GameState& s) {
  const std::vector<std::string> classes = Parts(s.Text(kBagItems[0])), kinds = Parts(s.Text(kBagItems[1])),
                                 amounts = Parts(s.Text(kBagItems[2]));
  const double containers = s.Number(ItemAmount(kContainers));
  std::vector<Remedy> found;
  for (size_t i = 0; i < classes.size() && i < kinds.size() && i < amounts.size(); ++i) {
    const int c = std::atoi(classes[i].c_str()), k = std::atoi(kinds[i].c_str());
    if (classes[i] == "none" || Flag(amounts[i]) <= 0) continue;
    if (const double h = HealingHearts(c, k, containers); h > 0) found.push_back({c, k, h});
  }
  return found;
}

}  // namespace

namespace {

// The curse state: whether he is cursed, and by which effect (the effect's number stays when the
// curse is lifted).
const std::string kCursed = "global.Cursed", kCurseEffect = "global.CurseEffect";
// The task that lifts it, as the curse's message and the inventory screen tell it: its kind (kill,
// open, buy, collect), the steps left, and for collecting, the item class; shown on the state
// lines the walk's record keeps, for telling what held a curse on.
const std::string kCurseTask = "global.CurseTask", kCurseTaskCount = "global.CurseTaskCount",
                  kCurseTaskItem = "global.CurseTaskItem";

}  // namespace

std::vector<std::string> HealingItems() { return {kInDoorway, kCursed, kCurseEffect, kCurseTask, kCurseTaskCount, kCurseTaskItem}; }

bool CursedBy(const GameState& s, int effect) { return Flag(s.Text(kCursed)) == 1 && s.Number(kCurseEffect) == effect; }

// Under this curse the item rules refuse food, pops and potions, and a fairy let out heals nothing.
bool HealingCursed(const GameState& s) { return CursedBy(s, kNoHealingCurse); }

int RemediesInBags(const GameState& s) { return int(Remedies(s).size()); }

// The blows grow with the levels: a quarter heart to a heart or so on the first, three and more
// from level 8 on.
bool LowOnHearts(const GameState& s) {
  const double health = s.Number(ItemAmount(kHealth)), level = s.Number("global.Level.Index");
  const double blow = level >= 8 ? 3.5 : level >= 4 ? 2.5 : 1.5;
  return health > 0 && health <= blow;
}

bool WaitHealing(Walk& w, int steps, const std::function<bool(const GameState&)>& until) {
  const int from = w.State().step;
  while (w.Driver().Running() && !until(w.State()) && w.State().step - from < steps) {
    if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
    const double health = w.State().Number(ItemAmount(kHealth));
    w.WaitUntil(steps - (w.State().step - from),
                [&](const GameState& t) { return until(t) || t.Number(ItemAmount(kHealth)) < health; });
  }
  return until(w.State());
}

RemedyChoice RemedyToTake(const GameState& s, bool urgent) {
  const double health = s.Number(ItemAmount(kHealth)), containers = s.Number(ItemAmount(kContainers));
  if (std::isnan(health) || health <= 0 || health >= containers || HealingCursed(s)) return {};
  const std::vector<Remedy> remedies = Remedies(s);
  if (remedies.empty()) return {};
  const double missing = containers - health;
  // The one that heals what he misses with the least left over, else the one that heals most.
  const Remedy* pick = nullptr;
  for (const Remedy& r : remedies)
    if (r.hearts <= missing + 0.5 && (pick == nullptr || r.hearts > pick->hearts)) pick = &r;
  // Low on hearts, the next blow may fell him: he heals by whatever he has, what heals most
  // first. Not yet so low but bound to heal now (before a boss), with nothing that heals no more
  // than he misses, he takes what heals least: it wastes least.
  const bool low = LowOnHearts(s);
  if (pick == nullptr && !(low || urgent)) return {};
  if (pick == nullptr && !low)
    for (const Remedy& r : remedies)
      if (pick == nullptr || r.hearts < pick->hearts) pick = &r;
  if (pick == nullptr || (low && pick->hearts < 3))
    for (const Remedy& r : remedies)
      if (pick == nullptr || r.hearts > pick->hearts) pick = &r;
  return {pick->itemClass, pick->kind, pick->hearts};
}

bool HealWhenHurt(Walk& w, bool urgent) {
  const double containers = w.State().Number(ItemAmount(kContainers));
  const RemedyChoice chosen = RemedyToTake(w.State(), urgent);
  if (std::getenv("BW_WALK_TRACE"))
    std::printf("TRACE heal step %d health %s urgent %d remedies %d chosen %d failed at %.2f state %s\n", w.State().step,
                w.State().Text(ItemAmount(kHealth)).c_str(), int(urgent), RemediesInBags(w.State()), chosen.itemClass, w.healFailedAt,
                w.State().Text("oTavin.State").c_str());
  // A remedy the item key did not take he does not try again until his hearts have changed.
  if (w.State().Number(ItemAmount(kHealth)) == w.healFailedAt) return false;
  w.healFailedAt = -1;
  if (chosen.itemClass < 0) return false;
  // He steps out of the doorway first, and lets a blow's knock-back end: the keys do nothing then.
  if (Flag(w.State().Text(kInDoorway)) != 0) StepInFromDoor(w, [](const GameState&) { return false; });
  w.WaitUntil(60, [](const GameState& t) {
    const double state = t.Number("oTavin.State");
    return state == 0 || state == 1 || state == 2;
  });
  const auto failed = [&](const std::string& why) {
    w.Note(why);
    w.healFailedAt = w.State().Number(ItemAmount(kHealth));
    return false;
  };
  if (!Equip(w, chosen.itemClass, chosen.kind)) return failed("no healing by class " + std::to_string(chosen.itemClass));
  const double before = w.State().Number(ItemAmount(kHealth));
  if (!w.PressUntil(kZ, [&](const GameState& t) { return t.Number(ItemAmount(kHealth)) > before; }, 3, 20)) {
    const std::string why = "the item key did not heal him with class " + std::to_string(chosen.itemClass) + " (health " +
                            w.State().Text(ItemAmount(kHealth)) + ", state " + w.State().Text("oTavin.State") + ", cursed " +
                            w.State().Text(kCursed) + " by effect " + w.State().Text(kCurseEffect) + ", equipped " +
                            w.State().Text("global.Inventory.SlotEquiped[*]") + ")";
    w.Reached(why);
    return failed(why);
  }
  // The hearts fill in over some steps.
  w.WaitUntil(120, [&](const GameState& t) { return t.Number(ItemAmount(kHealth)) >= std::min(containers, before + chosen.hearts); });
  w.Reached("healed by class " + std::to_string(chosen.itemClass) + " kind " + std::to_string(chosen.kind) + " in level " +
            w.State().Text("global.Level.Index") + " room " + w.State().Text("global.CurrentRoomIndex") + ": health " +
            std::to_string(before) + " to " + w.State().Text(ItemAmount(kHealth)));
  return true;
}

RemedyChoice RemedyBeforeBoss(const GameState& s, bool last) {
  // Every boss but the last leaves a heart container that fills all his hearts: what he drinks at
  // its door heals only what the fight itself would take, and the worst of that the fight's own
  // healing meets when he is low. He keeps his bags for the rooms after it. The last boss takes
  // his items: he goes in by all of them.
  if (last) return RemedyToTake(s, true);
  return LowOnHearts(s) ? RemedyToTake(s, true) : RemedyChoice{};
}

// Before a boss's door he heals by his bags: before the last boss by all of them; a careful
// hero before any other only while low, as its fall fills his hearts; a hero not so careful by
// what heals no more than he misses.
void HealBeforeBoss(Walk& w, bool all) {
  const std::string came = w.State().Text(ItemAmount(kHealth));
  for (int n = 0; n < 8; ++n) {
    if (w.careful && RemedyBeforeBoss(w.State(), all).itemClass < 0) break;
    if (!HealWhenHurt(w, all || w.careful)) break;
  }
  const GameState& s = w.State();
  const bool inside = s.Number("global.CurrentRoomIndex") == s.Number("global.Level.RoomIndex_Boss");
  w.Reached(std::string(inside ? "in the boss room" : "at the boss door") + " of level " + s.Text("global.Level.Index") +
            ": health " + s.Text(ItemAmount(kHealth)) + " of " + s.Text(ItemAmount(kContainers)) + " (" + came +
            " as he came), " + std::to_string(RemediesInBags(s)) + " things that heal in his bags, " +
            std::to_string(int(Rupees(s))) + " rupees");
}

bool HealBeforeBossDoor(Walk& w) {
  const GameState& s = w.State();
  if (!w.careful || s.Number("global.Level.IsBossLevel") != 1 || s.Number("global.SaveLevel") == 1) return false;
  const int boss = int(s.Number("global.Level.RoomIndex_Boss"));
  const std::string door = "level " + s.Text("global.Level.Index") + " room " + s.Text("global.CurrentRoomIndex");
  if (s.Number("global.CurrentRoomIndex") == boss || w.bossDoorsHealedAt.count(door)) return false;
  const std::vector<DoorSeen> doors = Doors(s);
  if (std::none_of(doors.begin(), doors.end(), [boss](const DoorSeen& d) { return d.leadsTo == boss; })) return false;
  w.bossDoorsHealedAt.insert(door);
  HealBeforeBoss(w, s.Number("global.Level.Index") == 13);
  return true;
}

}  // namespace bw::test::walk

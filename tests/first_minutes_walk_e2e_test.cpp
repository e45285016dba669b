// End to end: the first minutes of the game as a new player plays them, on the shipped program
// and its data file, moved by key presses alone and watched through the runner's state lines
// (tests/support/playthrough_driver.h): the title, a new user through the name entry, New Game,
// level 0 walked to the castle door, the bombs equipped in the inventory screen, the door bombed
// and entered, level 1's first room fought with the sword, its stairs down to level 2, on down to
// the save level after level 3 (the first save tent), a save there, the program quit and started
// again, and Continue back on that level with the same hearts and items. The enemies of every
// room entered on the way are fought with the sword.
//
// The walk is a list of stages; each either reaches its goal within its steps or stops the walk
// with what it saw. Every stage reached prints "walk STAGE at step N (T s): STATE LINE", T the
// seconds since the walk began, so a failing run says how far the game let the player come.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/playthrough_driver.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::first_minutes_walk_e2e_test {

namespace fs = std::filesystem;
using test::GameState;
using test::PlaythroughDriver;

// The default keys of the game's verbs.
constexpr int kEnter = 13, kShift = 16, kControl = 17, kAlt = 18;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kZ = 'Z';
constexpr int kTitleRoom = 1, kMenuRoom = 2, kDungeonRoom = 3;
// The user menu's menus: the user list, a new user's menu, a user's menu with a saved game, the
// new game's options, the name entry.
constexpr int kUserList = 0, kNewUserMenu = 1, kSavedUserMenu = 2, kNewGameMenu = 3, kNameEntry = 5;
// The new game's "Bonus Item" entry, its menu, and that menu's wooden shield.
constexpr int kBonusItemEntry = 2, kBonusItemMenu = 10, kWoodenShield = 4;
// Item classes of the inventory's item data: bombs, health, heart containers.
constexpr int kBombs = 5, kHealth = 17, kContainers = 18;

std::string ItemAmount(int itemClass) {
  return "global.Inventory.ItemData[" + std::to_string(itemClass) + "].Amount";
}
// Bombs are counted by kind.
const std::string kBombCounts = ItemAmount(kBombs) + "[*]";
// The boss knights: where each stands on the ground, how high its hop has lifted it, where it
// walks (its velocity and the waypoint the fight gave it), its state, whether a blow may land, its
// angle on the turning circle and its place in the formations.
const std::string kKnights = "oBoss_Zidov[x|y_base|z|vx|vy|WaypointX|WaypointY|State|Hit_Allowed|CircleAngle|ID]";
// The enemies where they stand, with their floor levels.
const std::string kEnemyLevels = "oEnemy[x|y|FloorLevel]";
// The doors of the current room: corner, the room each leads to, status, wall and floor level.
const std::string kDoors = "oDoor[x|y|ConnectedRoomIndex|Status|Location|FloorLevel]";
// The two-level rooms' layout, every room's in turn: the lower floor's rectangles and the flights
// of stairs between the levels (where each stands, how tall it is, which way it rises), in room
// coordinates.
const std::string kLowerFloors = "global.Level.Rooms[*].Template.LowerFloor";
const std::string kStairs = "global.Level.Rooms[*].Template.Stairs";
const std::vector<std::string> kLayoutItems = {kLowerFloors,         kLowerFloors + "[*].x",     kLowerFloors + "[*].y",
                                               kLowerFloors + "[*].width", kLowerFloors + "[*].height", kStairs,
                                               kStairs + "[*].x",     kStairs + "[*].y",          kStairs + "[*].height",
                                               kStairs + "[*].gid"};
// The items in the inventory's bags: class, index and amount of every slot.
const std::vector<std::string> kBagItems = {"global.Inventory.Bags[*].Slots[*].ItemClass",
                                            "global.Inventory.Bags[*].Slots[*].ItemIndex",
                                            "global.Inventory.Bags[*].Slots[*].Amount"};

// What the walk reads after every step.
std::vector<std::string> WalkItems() {
  std::vector<std::string> items = {"room",
                                    "oMenu.Menu_ActiveIndex",
                                    "oMenu.NameEntry_Name",
                                    "oMenu.NameEntryCross_GridY",
                                    "oMenu.Selector_Index_Options",
                                    "global.StartingGear",
                                    "global.LetterGridRows",
                                    "global.Level.Index",
                                    "global.SaveLevel",
                                    "#oIntro",
                                    "#oDialogueBox",
                                    "oDialogueBox.Status",
                                    "oDialogueBox.InputChoice",
                                    "#oMenu_Game",
                                    "#oSave",
                                    "#oTavin",
                                    "oTavin.x",
                                    "oTavin.y",
                                    "oTavin.State",
                                    "oTavin.FloorLevel",
                                    "oCastleWallDoor.x",
                                    "oCastleWallDoor.y",
                                    "oItem_Bombs[x|y]",
                                    "oBush[x|y|Item]",
                                    "global.Inventory.SlotEquiped[*]",
                                    "global.Inventory.SlotSelected[*]",
                                    "global.Inventory.Bags[*].Slots",
                                    "global.Inventory.Bags[5].Status",
                                    "#oInventory",
                                    "oEnemy[x|y]",
                                    "oEnemy[object_index|State]",
                                    kEnemyLevels,
                                    "oSaveTent.x",
                                    "oSaveTent.y",
                                    "oBoss_Zidov_C.RoomX",
                                    "oBoss_Zidov_C.RoomY",
                                    "oBoss_Zidov[Energy|State]",
                                    kKnights,
                                    "oBoss_Zidov_C.State",
                                    "oBoss_Zidov_C.WaypointScriptIndex",
                                    "oBoss_Zidov_C.CircleRadius",
                                    "global.CurrentRoomIndex",
                                    "global.CurrentRoomX",
                                    "global.CurrentRoomY",
                                    "global.CurrentRoomW",
                                    "global.CurrentRoomH",
                                    "global.Level.RoomIndex_BossAdjacent",
                                    "global.Level.RoomIndex_Boss",
                                    "global.Level.IsBossLevel",
                                    "oItem[x|y]",
                                    "global.Level.Rooms[*].Doors",
                                    "global.Level.Rooms[*].Doors[*].ConnectedRoomIndex",
                                    kDoors,
                                    ItemAmount(kHealth),
                                    ItemAmount(kContainers),
                                    kBombCounts};
  items.insert(items.end(), kBagItems.begin(), kBagItems.end());
  items.insert(items.end(), kLayoutItems.begin(), kLayoutItems.end());
  return items;
}

// The bombs the hero carries, of all kinds.
double Bombs(const GameState& s) {
  double n = 0;
  std::istringstream in(s.Text(kBombCounts));
  for (std::string one; std::getline(in, one, '/');) n += std::atof(one.c_str());
  return n;
}

// The hearts and items a save must bring back.
std::string HeartsAndItems(const GameState& s) {
  std::string text;
  for (const std::string& item : {ItemAmount(kHealth), ItemAmount(kContainers), kBombCounts})
    text += item + "=" + s.Text(item) + " ";
  for (const std::string& item : kBagItems) text += item + "=" + s.Text(item) + " ";
  return text;
}

// Texts of a '/'-joined list.
std::vector<std::string> Parts(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string one; std::getline(in, one, '/');) parts.push_back(one);
  return parts;
}

// Points "x:y/x:y" of a list item.
struct Point {
  double x, y;
};
std::vector<Point> Points(const std::string& text) {
  std::vector<Point> points;
  std::istringstream in(text);
  for (std::string one; std::getline(in, one, '/');) {
    const size_t colon = one.find(':');
    if (colon == std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(one.c_str(), &end);
    const double y = std::strtod(one.c_str() + colon + 1, &end);
    points.push_back({x, y});
  }
  return points;
}

// The points, the one nearest the hero first.
std::vector<Point> NearestFirst(const GameState& s, std::vector<Point> points) {
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) {
    return std::hypot(a.x - hx, a.y - hy) < std::hypot(b.x - hx, b.y - hy);
  });
  return points;
}

// One run of the program and the walk's record of it.
class Walk {
 public:
  Walk(const fs::path& log, uint32_t seed) : log_(log, std::ios::app) {
    test::PlaythroughOptions options;
    options.program = test::BuildProgramPath("brasswick");
    options.args = {"-game", test::BuildProgramPath("data.win")};
    options.items = WalkItems();
    options.seed = seed;
    // The walk down to the save level, the boss fought on the way, takes some tens of thousands.
    options.stepLimit = 80000;
    driver_ = std::make_unique<PlaythroughDriver>(options);
  }

  PlaythroughDriver& Driver() { return *driver_; }
  const GameState& State() const { return driver_->State(); }

  void Reached(const std::string& stage) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f s", seconds);
    const std::string line =
        "walk " + stage + " at step " + std::to_string(State().step) + " (" + took + "): " + State().line;
    reached_.push_back(stage);
    log_ << line << "\n";
    log_.flush();
    std::printf("%s\n", line.c_str());
  }
  const std::vector<std::string>& ReachedStages() const { return reached_; }

  // Presses `key` until `until` holds: a press, then up to `wait` steps with nothing held, at most
  // `tries` times (a menu may still be sliding in when the first press comes).
  bool PressUntil(int key, const std::function<bool(const GameState&)>& until, int tries = 6, int wait = 40) {
    for (int t = 0; t < tries; ++t)
      if (driver_->PressUntil(key, wait, until)) return true;
    return false;
  }
  bool WaitUntil(int steps, const std::function<bool(const GameState&)>& until) {
    return until(State()) || driver_->HoldUntil({}, steps, until);
  }

  // Walks the hero toward (x, y) with the arrow keys until he is within `near` pixels of it, or
  // `until` holds, answering dialogue boxes on the way. A hero who stops moving steps aside, one
  // way and then the other, further each time, and goes on; after eight such detours, or when the
  // steps run out, the walk fails.
  bool WalkTo(double x, double y, double near, int steps, const std::function<bool(const GameState&)>& until) {
    double lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
    int still = 0, detours = 0, detourSteps = 0, detourKey = 0;
    for (int s = 0; s < steps; ++s) {
      const GameState& now = State();
      if (until(now)) return true;
      const double hx = now.Number("oTavin.x"), hy = now.Number("oTavin.y");
      if (std::hypot(hx - x, hy - y) <= near) return true;
      std::vector<int> held;
      if (guard_ && now.Number("#oDialogueBox") == 0 && Guard()) {
        still = 0;
        lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
        continue;
      } else if (now.Number("#oDialogueBox") > 0) {
        held = {s % 2 == 0 ? kAlt : 0};
      } else if (detourSteps > 0) {
        held = {detourKey};
        --detourSteps;
      } else {
        if (x < hx - 2) held.push_back(kLeft);
        if (x > hx + 2) held.push_back(kRight);
        if (y < hy - 2) held.push_back(kUp);
        if (y > hy + 2) held.push_back(kDown);
      }
      if (!driver_->Step(held)) return false;
      const double nx = State().Number("oTavin.x"), ny = State().Number("oTavin.y");
      still = (nx == lastX && ny == lastY && State().Number("#oDialogueBox") == 0) ? still + 1 : 0;
      lastX = nx, lastY = ny;
      if (still < 20) continue;
      if (detours == 8) {
        Note("the hero stopped at (" + State().Text("oTavin.x") + ", " + State().Text("oTavin.y") +
             ") on his way to (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
        return false;
      }
      ++detours;
      const bool across = std::abs(y - ny) > std::abs(x - nx);
      detourKey = across ? (detours % 2 == 1 ? kLeft : kRight) : (detours % 2 == 1 ? kUp : kDown);
      detourSteps = 24 * ((detours + 1) / 2) + (detours % 2 == 0 ? 24 * (detours / 2) : 0);
      still = 0;
    }
    return until(State());
  }
  // While on guard the hero, walking, turns to an enemy on his floor level that comes within the
  // sword's reach close to his line and swings at it, as a player does who would rather strike
  // first than be struck. One on the other level, above or below him, his sword cannot reach.
  void SetGuard(bool on) { guard_ = on; }
  bool Guard() {
    const double hx = State().Number("oTavin.x"), hy = State().Number("oTavin.y");
    const std::string level = State().Text("oTavin.FloorLevel");
    for (const std::string& one : Parts(State().Text(kEnemyLevels))) {
      const std::vector<Point> at = Points(one);
      if (at.empty() || one.substr(one.rfind(':') + 1) != level) continue;
      const Point e = at[0];
      const double dx = e.x - hx, dy = e.y - hy;
      const bool across = std::abs(dx) >= std::abs(dy);
      const double off = across ? std::abs(dy) : std::abs(dx);
      if (std::hypot(dx, dy) > kGuardReach || off > kGuardLine) continue;
      const int face = across ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
      // He turns to it and swings, and lets the swing end.
      driver_->Step({face});
      driver_->Step({face, kControl});
      driver_->HoldUntil({}, 14, [](const GameState&) { return false; });
      return true;
    }
    return false;
  }
  const std::string& Stuck() const { return stuck_; }
  // What the walk saw go wrong, for the failure's message.
  void Note(const std::string& why) { stuck_ += (stuck_.empty() ? "" : "; ") + why; }

 private:
  std::ofstream log_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<PlaythroughDriver> driver_;
  std::vector<std::string> reached_;
  std::string stuck_;
  bool guard_ = false;
  static constexpr double kGuardReach = 30, kGuardLine = 14;
};

bool InRoom(const GameState& s, int room) { return s.Number("room") == room; }
bool InMenu(const GameState& s, int menu) { return InRoom(s, kMenuRoom) && s.Number("oMenu.Menu_ActiveIndex") == menu; }
bool OnLevel(const GameState& s, int level) {
  return InRoom(s, kDungeonRoom) && s.Number("global.Level.Index") == level && s.Number("#oTavin") != 0;
}

// The front end from the start: title, then the user list.
bool PlayTitle(Walk& w) {
  if (!w.WaitUntil(900, [](const GameState& s) { return InRoom(s, kTitleRoom); })) return false;
  w.Reached("title");
  // The first key chooses the keyboard; the next one leaves the title.
  const auto never = [](const GameState&) { return false; };
  w.Driver().HoldUntil({}, 20, never);
  w.Driver().PressUntil(kShift, 20, never);
  return w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kUserList); }, 10, 60);
}

// The user list's first slot is empty: the name entry, "A" typed, down to the grid's last row
// (its first cell is OK) and OK; the new user is chosen.
bool PlayNewUser(Walk& w) {
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNameEntry); })) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return s.Text("oMenu.NameEntry_Name") == "\"A\""; })) return false;
  const auto atLastRow = [](const GameState& s) {
    return s.Number("oMenu.NameEntryCross_GridY") == s.Number("global.LetterGridRows") - 1;
  };
  if (!w.Driver().HoldUntil({kDown}, 300, atLastRow)) return false;
  // The cross settles on the row before the press counts.
  w.Driver().HoldUntil({}, 20, [](const GameState&) { return false; });
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kUserList); })) return false;
  w.Reached("new user");
  return w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewUserMenu); });
}

// Moves the options window's selector down to item `item` of the open menu, a press at a time.
bool SelectorTo(Walk& w, int item) {
  for (int presses = 0; presses < 12; ++presses) {
    const double at = w.State().Number("oMenu.Selector_Index_Options");
    if (at == item) return true;
    w.PressUntil(kDown, [at](const GameState& s) { return s.Number("oMenu.Selector_Index_Options") != at; }, 2, 20);
  }
  return w.State().Number("oMenu.Selector_Index_Options") == item;
}

// The new game's options: the Bonus Item menu, its item `gear` highlighted, and back (leaving
// the menu makes the highlighted item the choice).
bool ChooseBonusItem(Walk& w, int gear) {
  if (!SelectorTo(w, kBonusItemEntry)) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kBonusItemMenu); })) return false;
  if (!SelectorTo(w, gear)) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewGameMenu); })) return false;
  if (w.State().Number("global.StartingGear") != gear) {
    w.Note("the bonus item chosen is " + w.State().Text("global.StartingGear") + ", not " + std::to_string(gear));
    return false;
  }
  w.Reached("bonus item " + std::to_string(gear) + " chosen");
  return SelectorTo(w, 0);
}

bool PlayNewGame(Walk& w) {
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewGameMenu); })) return false;
  // The wooden shield: one point of defence takes a quarter heart off every blow, and it turns
  // shots aside; no other bonus item spares the hero as much on the way down.
  if (!ChooseBonusItem(w, kWoodenShield)) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) return false;
  if (!w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, 0); })) return false;
  w.Reached("new game on level 0");
  return true;
}

// The inventory screen: a slot is its bag and its index in the bag, as the cursor names it.
using Slot = std::pair<int, int>;

Slot Selected(const GameState& s) {
  const std::vector<std::string> at = Parts(s.Text("global.Inventory.SlotSelected[*]"));
  return at.size() == 2 ? Slot{std::atoi(at[0].c_str()), std::atoi(at[1].c_str())} : Slot{-1, -1};
}

// The first slot holding an item of `itemClass`, by the bags' slot counts ("array(N)" each) over
// the bags' items listed one after the other; {-1, -1} when none holds one.
Slot SlotOf(const GameState& s, int itemClass) {
  const std::vector<std::string> counts = Parts(s.Text("global.Inventory.Bags[*].Slots"));
  const std::vector<std::string> classes = Parts(s.Text(kBagItems[0]));
  size_t at = 0;
  for (size_t bag = 0; bag < counts.size(); ++bag) {
    const int n = std::atoi(counts[bag].c_str() + std::min<size_t>(counts[bag].size(), 6));  // "array(N)"
    for (int i = 0; i < n && at < classes.size(); ++i, ++at)
      if (std::atoi(classes[at].c_str()) == itemClass && classes[at] != "none") return {int(bag), i};
  }
  return {-1, -1};
}

bool InventoryOpen(const GameState& s) {
  return s.Number("#oInventory") > 0 && s.Number("global.Inventory.Bags[5].Status") == 2;
}

// Moves the inventory's cursor to `target` with the arrow keys. Where each key leads from each
// slot is learnt by pressing it: the cursor goes by the moves it knows to the nearest slot with
// a key not tried yet, tries it, and goes on until a known way leads to the target.
bool CursorTo(Walk& w, Slot target) {
  const int keys[4] = {kUp, kDown, kLeft, kRight};
  std::map<std::pair<Slot, int>, Slot> learnt;
  const auto press = [&](int key) {
    const Slot from = Selected(w.State());
    // The cursor moves in the step of the press; a few steps more let the screen settle.
    if (!w.Driver().Step({key}) || !w.Driver().HoldUntil({}, 3, [](const GameState&) { return false; })) return false;
    learnt[{from, key}] = Selected(w.State());
    return true;
  };
  for (int presses = 0; presses < 120; ++presses) {
    const Slot here = Selected(w.State());
    if (here == target) return true;
    // Breadth first over the moves learnt: the first key of the way to the target, else of the
    // way to the nearest slot with an untried key.
    std::map<Slot, int> firstKey = {{here, 0}};
    std::vector<Slot> queue = {here};
    int toTarget = 0, toTry = 0;
    for (size_t q = 0; q < queue.size() && toTarget == 0; ++q) {
      for (int key : keys) {
        const auto known = learnt.find({queue[q], key});
        const int first = firstKey[queue[q]] != 0 ? firstKey[queue[q]] : key;
        if (known == learnt.end()) {
          if (toTry == 0) toTry = first;
          continue;
        }
        if (firstKey.count(known->second) != 0) continue;
        firstKey[known->second] = first;
        if (known->second == target) toTarget = first;
        queue.push_back(known->second);
      }
    }
    const int key = toTarget != 0 ? toTarget : toTry;
    if (key == 0) {
      w.Note("the inventory's cursor finds no way to bag " + std::to_string(target.first) + " slot " +
             std::to_string(target.second));
      return false;
    }
    if (!press(key)) return false;
  }
  return Selected(w.State()) == target;
}

// Equips the first item of `itemClass` as a player does: the inventory opened with its key, the
// cursor moved onto the item, the item key pressed (it equips the item under the cursor), and the
// inventory closed again.
bool Equip(Walk& w, int itemClass) {
  if (!w.PressUntil(kEnter, InventoryOpen, 4, 60)) {
    w.Note("the inventory did not open");
    return false;
  }
  const Slot slot = SlotOf(w.State(), itemClass);
  if (slot.first < 0) {
    w.Note("no item of class " + std::to_string(itemClass) + " in the bags");
    return false;
  }
  if (!CursorTo(w, slot)) return false;
  const std::string equipped = std::to_string(slot.first) + "/" + std::to_string(slot.second);
  if (!w.PressUntil(kZ, [&](const GameState& s) { return s.Text("global.Inventory.SlotEquiped[*]") == equipped; }, 3, 10)) {
    w.Note("the item key did not equip bag " + equipped + " (equipped: " + w.State().Text("global.Inventory.SlotEquiped[*]") + ")");
    return false;
  }
  if (!w.PressUntil(kEnter, [](const GameState& s) { return s.Number("#oInventory") == 0; }, 4, 60)) {
    w.Note("the inventory did not close");
    return false;
  }
  return true;
}

// Level 0: the intro's walk-in ends; the bombs lying about are picked up; he walks to the castle
// door, which is closed, equips the bombs, lays one before it, steps back, and walks in once it
// is open.
bool PlayLevel0(Walk& w) {
  // The hero's own visible flag stays off (a depth-sorted drawer draws him), so the walk-in is
  // waited out by its length.
  w.Driver().HoldUntil({}, 600, [](const GameState&) { return false; });
  const auto nextLevel = [](const GameState& s) { return OnLevel(s, 1); };
  // The free bombs are in bushes: he cuts the bushes of the room he is in with the sword, from
  // below, nearest first, and picks up the bombs they leave, until he carries some. Without any
  // he walks to the door all the same, since where he gets to tells what else is wrong.
  const auto carrying = [](const GameState& s) { return Bombs(s) > 0; };
  for (int tries = 0; tries < 12 && !carrying(w.State()); ++tries) {
    const std::vector<Point> lying = Points(w.State().Text("oItem_Bombs[x|y]"));
    if (!lying.empty()) {
      w.WalkTo(lying[0].x, lying[0].y, 2, 600, carrying);
      w.WaitUntil(30, carrying);
      continue;
    }
    const std::vector<Point> bushes = NearestFirst(w.State(), Points(w.State().Text("oBush[x|y|Item]")));
    if (bushes.empty()) break;
    const std::string before = w.State().Text("oBush[x|y|Item]");
    w.WalkTo(bushes[0].x + 8, bushes[0].y + 30, 3, 900, carrying);
    w.Driver().HoldUntil({kUp}, 3, carrying);
    w.PressUntil(kControl, [&](const GameState& s) { return s.Text("oBush[x|y|Item]") != before; }, 3, 30);
    w.WaitUntil(40, [](const GameState&) { return false; });
  }
  if (carrying(w.State()))
    w.Reached("carrying bombs");
  else
    w.Note("the hero found no bombs to carry");
  const double doorX = w.State().Number("oCastleWallDoor.x"), doorY = w.State().Number("oCastleWallDoor.y");
  if (std::isnan(doorX) || std::isnan(doorY)) return false;
  // Before the door's middle, facing it.
  if (!w.WalkTo(doorX + 16, doorY + 48, 6, 3000, nextLevel)) return false;
  w.Driver().HoldUntil({kUp}, 4, [](const GameState&) { return false; });
  w.Reached("at the castle door");
  {
    const double bombs = Bombs(w.State());
    if (bombs <= 0) return false;
    // The item key lays the item equipped: the bombs are equipped first.
    if (!Equip(w, kBombs)) return false;
    w.Reached("bombs equipped");
    if (!w.PressUntil(kZ, [&](const GameState& s) { return Bombs(s) < bombs; }, 3, 20)) {
      w.Note("the item key laid no bomb (equipped: " + w.State().Text("global.Inventory.SlotEquiped[*]") + ")");
      return false;
    }
    w.Driver().HoldUntil({kDown}, 40, [](const GameState&) { return false; });
    w.WaitUntil(180, [](const GameState&) { return false; });
    w.Reached("bomb laid at the door");
  }
  if (!w.WalkTo(doorX + 16, doorY - 64, 0, 1500, nextLevel) && !w.WaitUntil(600, nextLevel)) return false;
  w.Reached("into the castle: level 1");
  return true;
}

// The arrow key toward a point along one axis.
int Toward(double from, double to, int less, int more) { return to < from ? less : more; }

// Picks up what lies about in the room: he walks onto each item, nearest first, until none is left
// or `until` holds.
void PickUpItems(Walk& w, const std::function<bool(const GameState&)>& until) {
  for (int tries = 0; tries < 12 && !until(w.State()); ++tries) {
    const std::vector<Point> items = NearestFirst(w.State(), Points(w.State().Text("oItem[x|y]")));
    if (items.empty()) return;
    const std::string before = w.State().Text("oItem[x|y]");
    w.WalkTo(items[0].x, items[0].y, 2, 300, [&](const GameState& s) { return until(s) || s.Text("oItem[x|y]") != before; });
    w.WaitUntil(20, until);
  }
}

// The enemies of the room the hero is in, fought with the sword until none is left, as a player
// fights: he picks the nearest, steps to its side along the way it lies from him (so that he faces
// it), swings as it comes within the sword's reach, and steps back out of its way after each swing.
// Afterwards he picks up what they left. True when the room is clear; a line says how many there
// were and the health he has left.
bool FightRoom(Walk& w, const std::string& where, int limit = 3600) {
  const size_t found = Points(w.State().Text("oEnemy[x|y]")).size();
  const std::string level = w.State().Text("global.Level.Index"), room = w.State().Text("global.CurrentRoomIndex");
  const auto dead = [](const GameState& s) { return s.Number(ItemAmount(kHealth)) <= 0 || s.Number("#oIntro") > 0; };
  const auto gone = [&](const GameState& s) {
    return dead(s) || s.Text("global.Level.Index") != level || s.Text("global.CurrentRoomIndex") != room;
  };
  int waited = 0;
  for (int steps = 0; steps < limit; ++steps) {
    const std::vector<Point> enemies = NearestFirst(w.State(), Points(w.State().Text("oEnemy[x|y]")));
    // A hero who dies fighting starts the game again; one who left the room goes on from where
    // he is. Neither counts the room's enemies as fought.
    if (dead(w.State())) {
      w.Note("the hero died fighting in " + where);
      return false;
    }
    if (gone(w.State())) {
      w.Note("the hero left " + where + " while fighting");
      return true;
    }
    if (enemies.empty()) {
      PickUpItems(w, gone);
      if (found > 0)
        w.Reached(where + ": " + std::to_string(found) + " enemies fought, health " + w.State().Text(ItemAmount(kHealth)));
      return true;
    }
    if (!w.Driver().Running()) return false;
    const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
    const Point e = enemies[0];
    const double dx = e.x - hx, dy = e.y - hy, d = std::hypot(dx, dy);
    const bool across = std::abs(dx) >= std::abs(dy);
    const int face = across ? Toward(hx, e.x, kLeft, kRight) : Toward(hy, e.y, kUp, kDown);
    const double off = across ? std::abs(dy) : std::abs(dx);  // how far it is off his line
    constexpr double kReach = 26, kLine = 12;
    if (d <= kReach && off <= kLine) {
      // In front of him and within reach: he turns to it and swings, and lets the swing end.
      w.Driver().Step({face});
      w.Driver().Step({face, kControl});
      w.Driver().HoldUntil({}, 14, gone);
      steps += 15;
    } else if (d <= kReach) {
      // Close but off his line: a step across onto it.
      w.Driver().Step({across ? Toward(hy, e.y, kUp, kDown) : Toward(hx, e.x, kLeft, kRight)});
    } else if (waited < 40) {
      // He lets it come, facing it.
      w.Driver().Step({});
      ++waited;
    } else {
      // It does not come: he goes to it, onto its line first.
      w.Driver().Step({off > kLine ? (across ? Toward(hy, e.y, kUp, kDown) : Toward(hx, e.x, kLeft, kRight)) : face});
      waited = d > 60 ? 40 : 30;
    }
  }
  w.Note(std::to_string(Points(w.State().Text("oEnemy[x|y]")).size()) + " of " + std::to_string(found) +
         " enemies are left in " + where + " (health " + w.State().Text(ItemAmount(kHealth)) + ")");
  return false;
}

// Level 1's first room: the hero arrives in it, and fights what is there.
bool PlayLevel1Fight(Walk& w) {
  // The level's arrival (the stairs' walk down, the fade) ends first.
  w.WaitUntil(120, [](const GameState&) { return false; });
  const size_t found = Points(w.State().Text("oEnemy[x|y]")).size();
  if (!FightRoom(w, "level 1's first room")) return false;
  if (found == 0) w.Reached("level 1's first room holds no enemies");
  return true;
}

// A list item over every room's list ("global.Level.Rooms[*].LIST[*]..."), split by room by the
// lists' lengths (`lists`, "global.Level.Rooms[*].LIST": "array(N)" each); a room whose list is
// empty or missing prints one "none" in the item and gets no values.
std::vector<std::vector<std::string>> ByRoom(const GameState& s, const std::string& lists, const std::string& item) {
  const std::vector<std::string> counts = Parts(s.Text(lists)), values = Parts(s.Text(item));
  std::vector<std::vector<std::string>> rooms(counts.size());
  size_t at = 0;
  for (size_t r = 0; r < counts.size(); ++r) {
    const int n = std::atoi(counts[r].c_str() + std::min<size_t>(counts[r].size(), 6));  // "array(N)"
    if (n == 0) ++at;
    for (int i = 0; i < n && at < values.size(); ++i, ++at) rooms[r].push_back(values[at]);
  }
  return rooms;
}

// The level's room graph from its record: for each room the rooms its doors lead to.
std::vector<std::vector<int>> RoomGraph(const GameState& s) {
  const std::vector<std::vector<std::string>> connected =
      ByRoom(s, "global.Level.Rooms[*].Doors", "global.Level.Rooms[*].Doors[*].ConnectedRoomIndex");
  std::vector<std::vector<int>> graph(connected.size());
  for (size_t r = 0; r < connected.size(); ++r)
    for (const std::string& one : connected[r])
      if (one != "none" && std::atoi(one.c_str()) >= 0) graph[r].push_back(std::atoi(one.c_str()));
  return graph;
}

// The rooms from `from` to `to` by the fewest doors, both ends included; empty when none joins them.
std::vector<int> RoomPath(const std::vector<std::vector<int>>& graph, int from, int to) {
  if (from < 0 || to < 0 || size_t(from) >= graph.size() || size_t(to) >= graph.size()) return {};
  std::vector<int> before(graph.size(), -2);
  std::vector<int> queue = {from};
  before[from] = -1;
  for (size_t q = 0; q < queue.size(); ++q)
    for (int next : graph[queue[q]])
      if (size_t(next) < graph.size() && before[next] == -2) before[next] = queue[q], queue.push_back(next);
  if (before[to] == -2) return {};
  std::vector<int> path;
  for (int r = to; r != -1; r = before[r]) path.insert(path.begin(), r);
  return path;
}

// A live door of the current room: its corner, where it leads, its status, its wall and its floor
// level (-1 when not shown).
struct DoorSeen {
  double x, y;
  int leadsTo, status;
  std::string location;
  int level;
};
std::vector<DoorSeen> Doors(const GameState& s) {
  std::vector<DoorSeen> doors;
  for (const std::string& one : Parts(s.Text(kDoors))) {
    std::vector<std::string> f;
    std::istringstream in(one);
    for (std::string v; std::getline(in, v, ':');) f.push_back(v);
    if (f.size() != 6) continue;
    doors.push_back({std::atof(f[0].c_str()), std::atof(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()),
                     f[4].size() >= 2 ? f[4].substr(1, f[4].size() - 2) : f[4], f[5] == "none" ? -1 : std::atoi(f[5].c_str())});
  }
  return doors;
}

// The arrow key that goes through a door in that wall.
int Through(const std::string& location) {
  if (location == "Top" || location == "top") return kUp;
  if (location == "Bottom" || location == "bottom") return kDown;
  if (location == "Left" || location == "left") return kLeft;
  return kRight;
}

// A rectangle of the level, left and top edges in it, right and bottom ones not.
struct Box {
  double left, top, right, bottom;
  bool Holds(const Point& p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
};
// A flight of stairs between the floor levels: 32 pixels wide, its steps the middle 16 between
// its rails; it rises to the upper floor at its top or at its bottom.
struct Flight {
  Box box;
  bool upperAtTop;
  // Where the hero stands on each level to take it: in line with its steps, just off them.
  Point Upper() const { return {box.left + 16, upperAtTop ? box.top - 6 : box.bottom + 14}; }
  Point Lower() const { return {box.left + 16, upperAtTop ? box.bottom + 12 : box.top - 4}; }
};
// The current room's two levels as its template lays them out: the room, the rectangles of its
// lower floor (a ledge along their edges keeps the upper floor's walkers out) and its stairs.
struct RoomLevels {
  Box room;
  std::vector<Box> lower;
  std::vector<Flight> stairs;
};
RoomLevels Levels(const GameState& s) {
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  RoomLevels levels{{rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")}, {}, {}};
  const int room = int(s.Number("global.CurrentRoomIndex"));
  const auto member = [&](const std::string& lists, const char* name) {
    const std::vector<std::vector<std::string>> all = ByRoom(s, lists, lists + "[*]." + name);
    std::vector<double> values;
    if (room >= 0 && size_t(room) < all.size())
      for (const std::string& one : all[room]) values.push_back(std::atof(one.c_str()));
    return values;
  };
  const std::vector<double> fx = member(kLowerFloors, "x"), fy = member(kLowerFloors, "y"),
                            fw = member(kLowerFloors, "width"), fh = member(kLowerFloors, "height");
  for (size_t i = 0; i < fx.size() && i < fy.size() && i < fw.size() && i < fh.size(); ++i)
    levels.lower.push_back({rx + fx[i], ry + fy[i], rx + fx[i] + fw[i], ry + fy[i] + fh[i]});
  const std::vector<double> sx = member(kStairs, "x"), sy = member(kStairs, "y"), sh = member(kStairs, "height"),
                            kind = member(kStairs, "gid");
  for (size_t i = 0; i < sx.size() && i < sy.size() && i < sh.size() && i < kind.size(); ++i)
    levels.stairs.push_back({{rx + sx[i], ry + sy[i], rx + sx[i] + 32, ry + sy[i] + sh[i]}, kind[i] == 8});
  return levels;
}

// Walks the hero to (x, y) on the floor level he is on. On the upper floor the lower floor is a
// hole fenced by its ledge: he goes round it by the corners of its fence, the shortest way whose
// legs stay clear of it, as a player walks round a pit.
bool WalkOnLevel(Walk& w, const RoomLevels& levels, double x, double y, double near, int steps,
                 const std::function<bool(const GameState&)>& until) {
  const Point hero{w.State().Number("oTavin.x"), w.State().Number("oTavin.y")}, goal{x, y};
  if (w.State().Number("oTavin.FloorLevel") != 1 || levels.lower.empty()) return w.WalkTo(x, y, near, steps, until);
  // The ground his feet may not cross: his box reaches 6 pixels to either side and 11 up.
  std::vector<Box> fences;
  for (const Box& b : levels.lower) fences.push_back({b.left - 8, b.top - 6, b.right + 8, b.bottom + 14});
  const auto clear = [&](const Point& a, const Point& b) {
    const int n = int(std::hypot(b.x - a.x, b.y - a.y) / 2) + 1;
    for (int i = 0; i <= n; ++i) {
      const Point p{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n};
      for (const Box& f : fences)
        if (f.Holds(p)) return false;
    }
    return true;
  };
  std::vector<Point> nodes = {hero, goal};
  const Box inside{levels.room.left + 24, levels.room.top + 40, levels.room.right - 24, levels.room.bottom - 24};
  for (const Box& f : fences)
    for (const Point& c : {Point{f.left - 1, f.top - 1}, Point{f.right + 1, f.top - 1}, Point{f.left - 1, f.bottom + 1},
                           Point{f.right + 1, f.bottom + 1}})
      if (inside.Holds(c)) nodes.push_back(c);
  // The shortest way from the hero (node 0) to the goal (node 1) over clear legs.
  std::vector<double> dist(nodes.size(), 1e18);
  std::vector<int> before(nodes.size(), -1);
  std::vector<bool> done(nodes.size(), false);
  dist[0] = 0;
  for (size_t round = 0; round < nodes.size(); ++round) {
    int u = -1;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (!done[i] && (u < 0 || dist[i] < dist[u])) u = int(i);
    if (u < 0 || dist[u] >= 1e18) break;
    done[u] = true;
    for (size_t v = 0; v < nodes.size(); ++v) {
      if (done[v] || !clear(nodes[u], nodes[v])) continue;
      const double d = dist[u] + std::hypot(nodes[v].x - nodes[u].x, nodes[v].y - nodes[u].y);
      if (d < dist[v]) dist[v] = d, before[v] = u;
    }
  }
  std::vector<Point> way;
  for (int v = before[1] >= 0 ? before[1] : -1; v > 0; v = before[v]) way.insert(way.begin(), nodes[v]);
  for (const Point& p : way)
    if (!w.WalkTo(p.x, p.y, 4, steps, until)) return until(w.State());
  return w.WalkTo(x, y, near, steps, until);
}

// The hero takes the nearest flight of stairs to floor level `level`: he walks to its end on his
// level, in line with its steps, and on up or down them until he stands on the other level.
bool TakeStairs(Walk& w, const RoomLevels& levels, int level, const std::function<bool(const GameState&)>& until) {
  const bool up = level == 1;
  const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
  const auto start = [up](const Flight& f) { return up ? f.Lower() : f.Upper(); };
  const Flight* nearest = nullptr;
  for (const Flight& f : levels.stairs)
    if (nearest == nullptr || std::hypot(start(f).x - hx, start(f).y - hy) <
                                  std::hypot(start(*nearest).x - hx, start(*nearest).y - hy))
      nearest = &f;
  if (nearest == nullptr) return false;
  const Point from = start(*nearest);
  if (!WalkOnLevel(w, levels, from.x, from.y, 2, 1500, until)) return false;
  const int key = up == nearest->upperAtTop ? kUp : kDown;
  return w.Driver().HoldUntil({key}, 240, [&](const GameState& s) {
    return until(s) || (s.Number("oTavin.FloorLevel") == level && s.Number("oTavin.State") != 5);
  });
}

// A door is walked through from in front of its middle, toward its wall; a door on the other floor
// level is reached by the room's stairs first.
bool WalkThrough(Walk& w, const DoorSeen& door, const std::function<bool(const GameState&)>& until) {
  const RoomLevels levels = Levels(w.State());
  if (door.level >= 0 && door.level != w.State().Number("oTavin.FloorLevel") && !levels.stairs.empty() &&
      !TakeStairs(w, levels, door.level, until))
    return until(w.State());
  const int key = Through(door.location);
  const double mx = door.x + 16, my = door.y + 16;
  const double fx = mx + (key == kLeft ? 40 : key == kRight ? -40 : 0), fy = my + (key == kUp ? 40 : key == kDown ? -40 : 0);
  if (!WalkOnLevel(w, levels, fx, fy, 4, 1500, until)) return until(w.State());
  return w.Driver().HoldUntil({key}, 240, until);
}

// A knight as the state lines show it (kKnights).
struct Knight {
  double x, yBase, z, vx, vy, wx, wy;
  int state;
  bool open;
  double angle;
  int slot;
};

double Flag(const std::string& text) { return text == "true" ? 1 : text == "false" ? 0 : std::atof(text.c_str()); }

std::vector<Knight> Knights(const GameState& s) {
  std::vector<Knight> knights;
  for (const std::string& one : Parts(s.Text(kKnights))) {
    std::vector<double> f;
    std::istringstream in(one);
    for (std::string v; std::getline(in, v, ':');) f.push_back(Flag(v));
    if (f.size() == 11) knights.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], int(f[7]), f[8] != 0, f[9], int(f[10])});
  }
  return knights;
}

// The knights' fight. Six knights hop in step through a fixed cycle of formations, walking from
// place to place; each takes ten sword hits, and the last one, its energy full again, jumps at the
// hero and stamps down where he stood. The hero reads where each knight stands and where it walks
// to, and plays it as a careful player does: every step he goes the way that keeps his body clear
// of the knights' bodies (their hops lift them, so a knight is dangerous over the whole height of
// its hop) for the next steps, toward a place beside or below a knight he may strike; there, with
// the knight low in its hop and nothing else coming at him for the length of a swing, he swings.
// A hit knocks the knight away from him. Just after a blow he is invulnerable for a while and
// presses on. True when none is left.
bool FightKnights(Walk& w, int limit) {
  const double roomX = w.State().Number("oBoss_Zidov_C.RoomX"), roomY = w.State().Number("oBoss_Zidov_C.RoomY");
  if (std::isnan(roomX) || std::isnan(roomY)) return FightRoom(w, "the boss room", limit);
  const size_t found = Knights(w.State()).size();
  const auto dead = [](const GameState& s) { return s.Number(ItemAmount(kHealth)) <= 0 || s.Number("#oIntro") > 0; };
  // The hero's contact box spans 12 pixels across his feet and 12 up from them; a knight's body is
  // 20 pixels square about its middle, which its hop lifts from its ground point by up to 21.
  constexpr double kHalfWidths = 16, kAboveFeet = 21, kBelowFeet = 11, kHop = 21, kSpeed = 1.5;
  // The floor he can stand on, and how far ahead he looks.
  const double left = roomX + 46, right = roomX + 210, top = roomY + 52, bottom = roomY + 215;
  constexpr int kAhead = 14;
  constexpr double kMargin = 2;  // pixels of room he keeps between his body and theirs
  // Whether his feet at (px, py) touch, give or take `margin`, knight `k` at ground (kx, ky) whose
  // height may be anything from z0 to z1.
  const auto touches = [&](double px, double py, double kx, double ky, double z0, double z1, double margin) {
    if (std::abs(px - kx) >= kHalfWidths + margin) return false;
    return ky - z0 > py - kAboveFeet - margin && ky - z1 < py + kBelowFeet + margin;
  };
  // Where each knight will stand on each of the next steps, as the fight moves it: it walks at its
  // speed toward its waypoint and stops on it; on the turning circle its waypoint goes round with
  // the circle; the last knight in the air comes down on its waypoint. A knight knocked back can
  // hurt nobody until its knock-back ends.
  using Paths = std::vector<std::vector<Point>>;
  // The formations' places of the six knights, by formation and place, and how many steps each
  // formation lasts: the still circle, the turning circle (which starts where the still one
  // stands), the row at the top and the row at the bottom, all held within the arena.
  constexpr double kWalk = 1.25, kDegree = 3.14159265358979 / 180;
  constexpr int kFormationSteps[4] = {130, 460, 170, 120};
  const double kStartAngles[6] = {-120, -60, 0, -180, -240, -300};
  const auto place = [&](int formation, int slot) -> Point {
    double px, py;
    if (formation <= 1) {
      px = std::round(128 + 75 * std::cos(kStartAngles[slot] * kDegree)), py = std::round(128 + 75 * std::sin(kStartAngles[slot] * kDegree));
    } else {
      px = 53 + 30 * slot, py = formation == 2 ? 64 : 216;
    }
    return {roomX + std::clamp(px, 56.0, 200.0), roomY + std::clamp(py, 64.0, 208.0)};
  };
  // Where each knight will stand on each of the next steps, as the fight moves it: it walks at its
  // speed toward its waypoint and stops on it; on the turning circle its waypoint goes round with
  // the circle; when the formation changes, it walks to its place in the next. The last knight in
  // the air comes down on its waypoint. A knight knocked back can hurt nobody until its knock-back
  // ends. `formationLeft` is how many steps the formation has to run, or -1 when unknown.
  using Paths = std::vector<std::vector<Point>>;
  const auto foresee = [&](const GameState& s, const std::vector<Knight>& ks, bool lastPhase, int formationLeft) {
    const int formationNow = int(s.Number("oBoss_Zidov_C.WaypointScriptIndex"));
    const double radius = s.Number("oBoss_Zidov_C.CircleRadius");
    const bool fighting = s.Number("oBoss_Zidov_C.State") == 5 && formationNow >= 0 && formationNow < 4 && !std::isnan(radius);
    Paths paths;
    for (const Knight& k : ks) {
      std::vector<Point> path(kAhead + 1);
      double x = k.x, y = k.yBase, vx = k.vx, vy = k.vy, angle = k.angle, wx = k.wx, wy = k.wy;
      int formation = formationNow;
      for (int t = 0; t <= kAhead; ++t) {
        if (lastPhase && k.z > 0) {
          path[t] = {k.wx, k.wy};
          continue;
        }
        if (k.state == 10) {
          path[t] = t <= 8 ? Point{-1e6, -1e6} : Point{k.x + k.vx * 8, k.yBase + k.vy * 8};
          continue;
        }
        path[t] = {x, y};
        if (!fighting || k.state != 5 || k.slot < 0 || k.slot > 5) {
          x += vx, y += vy;
          continue;
        }
        if (t == formationLeft) {
          formation = (formation + 1) % 4;
          angle = kStartAngles[k.slot];
          const Point to = place(formation, k.slot);
          wx = to.x, wy = to.y;
          const double d = std::hypot(wx - x, wy - y);
          vx = d > 0 ? kWalk * (wx - x) / d : 0, vy = d > 0 ? kWalk * (wy - y) / d : 0;
        }
        if (formation == 1) {
          angle -= kWalk + (75 - radius) / 40 * 0.4;
          wx = roomX + 128 + radius * std::cos(angle * kDegree), wy = roomY + 128 + radius * std::sin(angle * kDegree);
          const double d = std::hypot(wx - x, wy - y);
          if (d > 0) vx = kWalk * (wx - x) / d, vy = kWalk * (wy - y) / d;
        }
        const auto walk = [](double& p, double& v, double to) {
          if (v != 0 && ((v > 0 && p + v >= to) || (v < 0 && p + v <= to))) p = to, v = 0;
          else p += v;
        };
        walk(x, vx, wx);
        walk(y, vy, wy);
      }
      paths.push_back(path);
    }
    return paths;
  };
  const auto clampX = [&](double v) { return std::clamp(v, left, right); };
  const auto clampY = [&](double v) { return std::clamp(v, top, bottom); };
  // How bad it is to go (dx, dy) a step for the next steps from (px, py), knight `skip` left out;
  // the first `safeSteps` steps count for nothing (he cannot be hurt then).
  const auto danger = [&](const std::vector<Knight>& ks, const Paths& paths, bool lastPhase, double px, double py,
                          double dx, double dy, int skip, int safeSteps) {
    double bad = 0;
    for (int t = 1; t <= kAhead; ++t) {
      const double hx = clampX(px + dx * kSpeed * t), hy = clampY(py + dy * kSpeed * t);
      for (size_t i = 0; i < ks.size(); ++i) {
        if (int(i) == skip) continue;
        const Knight& k = ks[i];
        const Point at = paths[i][t];
        if (t > safeSteps && touches(hx, hy, at.x, at.y, 0, lastPhase ? 0 : kHop, kMargin)) bad += 100.0 * (kAhead + 1 - t);
        if (t > safeSteps && lastPhase && k.z < 10 && t <= 8 && touches(hx, hy, k.x, k.yBase, 0, k.z, kMargin))
          bad += 50.0 * (kAhead + 1 - t);
        const double d = std::hypot(at.x - hx, at.y - 6 - hy);
        if (d < 36) bad += (36 - d) * 0.3;
      }
      // Cornered against the walls he has nowhere to go.
      if (hx <= left + 6 || hx >= right - 6) bad += 2;
      if (hy <= top + 6 || hy >= bottom - 6) bad += 2;
    }
    return bad;
  };
  const double kDirs[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  int lastHealthStep = -1000;
  double lastHealth = w.State().Number(ItemAmount(kHealth));
  int hits = 0, formationSeen = -1, formationSince = -1;
  bool foughtBefore = false;
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& now = w.State();
    if (dead(now)) {
      w.Note("the hero died fighting the knights (" + std::to_string(Knights(now).size()) + " left, " +
             std::to_string(hits) + " swings)");
      return false;
    }
    if (!w.Driver().Running()) return false;
    const std::vector<Knight> ks = Knights(now);
    if (ks.empty()) {
      w.Reached("the boss room: " + std::to_string(found) + " knights fought, health " + now.Text(ItemAmount(kHealth)));
      return true;
    }
    const double health = now.Number(ItemAmount(kHealth));
    if (health < lastHealth) lastHealthStep = now.step;
    lastHealth = health;
    // A blow leaves him invulnerable for 80 steps, the first of them knocked back.
    const int safeSteps = std::max(0, lastHealthStep + 70 - now.step);
    const bool lastPhase = now.Number("oBoss_Zidov_C.State") == 7;
    const double px = now.Number("oTavin.x"), py = now.Number("oTavin.y");
    // The formation's start, told by its number changing (the first by the fight beginning).
    const int formation = int(now.Number("oBoss_Zidov_C.WaypointScriptIndex"));
    const bool fighting = now.Number("oBoss_Zidov_C.State") == 5;
    if (fighting && (formation != formationSeen || !foughtBefore)) formationSince = now.step, formationSeen = formation;
    foughtBefore = fighting;
    const int formationLeft = fighting && formationSince >= 0 && formation >= 0 && formation < 4
                                  ? std::max(1, kFormationSteps[formation] - (now.step - formationSince))
                                  : -1;
    const Paths paths = foresee(now, ks, lastPhase, formationLeft);
    // Knocked back, he has no say.
    if (now.Number("oTavin.State") != 2 && now.Number("oTavin.State") != 1) {
      w.Driver().Step({});
      continue;
    }
    // A knight within the swing's reach that a blow may land on, and nothing else coming at him
    // while he swings: he turns to it and swings.
    int strike = -1, face = 0;
    for (size_t i = 0; i < ks.size() && strike < 0; ++i) {
      const Knight& k = ks[i];
      if (!k.open || (k.state != 5 && k.state != 7)) continue;
      // The swing's reach from his feet: up to 36 pixels above them, 22 to either side, a little
      // below; a knight's body is 10 pixels about its middle.
      const double dx = k.x - px, kyd = k.yBase - k.z;
      if (std::abs(dx) <= 9 && kyd >= py - 44 && kyd <= py - 23) face = kUp;
      else if (lastPhase && std::abs(dx) <= 9 && kyd >= py + 12 && kyd <= py + 24) face = kDown;
      else if (std::abs(kyd - (py - 5)) <= 10 && std::abs(dx) >= 17 && std::abs(dx) <= 30) face = dx < 0 ? kLeft : kRight;
      else continue;
      if (danger(ks, paths, lastPhase, px, py, 0, 0, int(i), safeSteps) < 100) strike = int(i);
    }
    if (strike >= 0) {
      ++hits;
      w.Driver().Step({face});
      w.Driver().Step({face, kControl});
      w.Driver().HoldUntil({}, 24, [&](const GameState& s) { return dead(s) || s.Number("oTavin.State") != 12; });
      steps += 4;
      continue;
    }
    // The place to strike from: beside or below a knight that may be struck (the last knight on
    // the spot it will land on), the one he gets to soonest and most safely.
    double bestScore = 1e18;
    Point goal{clampX(roomX + 128), clampY(roomY + 136)};
    for (size_t i = 0; i < ks.size(); ++i) {
      const Knight& k = ks[i];
      const bool airborne = lastPhase && k.z > 0;
      if (!(k.state == 5 || k.state == 7) || (!k.open && !airborne && !lastPhase)) continue;
      const Point at = paths[i][10];
      for (const Point& s : {Point{at.x, at.y + 25}, Point{at.x - 21, at.y + 5}, Point{at.x + 21, at.y + 5}}) {
        if (s.x < left || s.x > right || s.y < top || s.y > bottom) continue;
        const double d = std::hypot(s.x - px, s.y - py);
        const double score = d / kSpeed + danger(ks, paths, lastPhase, s.x, s.y, 0, 0, airborne ? -1 : int(i), 0) * 2;
        if (score < bestScore) bestScore = score, goal = s;
      }
    }
    // The step that keeps him clear and brings him nearest the goal.
    double best = 1e18;
    std::vector<int> held;
    for (const auto& dir : kDirs) {
      const double bad = danger(ks, paths, lastPhase, px, py, dir[0], dir[1], -1, safeSteps);
      const double nx = clampX(px + dir[0] * kSpeed * 4), ny = clampY(py + dir[1] * kSpeed * 4);
      const double score = bad + std::hypot(goal.x - nx, goal.y - ny);
      if (score < best) {
        best = score;
        held.clear();
        if (dir[0] < 0) held.push_back(kLeft);
        if (dir[0] > 0) held.push_back(kRight);
        if (dir[1] < 0) held.push_back(kUp);
        if (dir[1] > 0) held.push_back(kDown);
      }
    }
    w.Driver().Step(held);
  }
  w.Note(std::to_string(Knights(w.State()).size()) + " of " + std::to_string(found) + " knights are left (health " +
         w.State().Text(ItemAmount(kHealth)) + ", " + std::to_string(hits) + " swings)");
  return false;
}

// The boss room: its boss fought with the sword until no part of it is left, what the fallen boss
// leaves (the heart container, then its crystal, which he holds up) picked up, and out by the door
// the crystal opens in the top wall, which leads down; true once `arrived` holds.
bool PlayBossRoom(Walk& w, const std::function<bool(const GameState&)>& arrived) {
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  // The boss stands still until its fight begins; he waits by the door for it to move.
  const std::string still = w.State().Text("oEnemy[x|y]");
  w.WaitUntil(600, [&](const GameState& s) { return s.Text("oEnemy[x|y]") != still; });
  if (!FightKnights(w, 30000)) return false;
  const auto exitOpen = [&](const GameState& s) {
    if (arrived(s)) return true;
    for (const DoorSeen& d : Doors(s))
      if (d.status == 4 && d.location == "Top") return true;
    return false;
  };
  for (int tries = 0; tries < 20 && !exitOpen(w.State()); ++tries) {
    PickUpItems(w, exitOpen);
    w.WaitUntil(60, [&](const GameState& s) { return exitOpen(s) || !Points(s.Text("oItem[x|y]")).empty(); });
  }
  if (arrived(w.State())) return true;
  for (const DoorSeen& d : Doors(w.State())) {
    if (d.status != 4 || d.location != "Top") continue;
    w.Reached("the boss fallen, its crystal taken: the boss room's top door open, health " +
              w.State().Text(ItemAmount(kHealth)));
    return WalkThrough(w, d, arrived) || w.WaitUntil(600, arrived);
  }
  w.Note("the boss room " + room + " shows no open door in its top wall (doors: " +
         w.State().Text(kDoors) + ")");
  return false;
}

// The stairs down: through the level's rooms by its room graph to the room of the floor's exit
// door (the room before the boss's; on a boss floor the boss room, whose boss must fall first) and
// through it; level `next` begins, or the save level the game puts before it. A door he does not
// get through is one he cannot take (a door on the other floor level behind the room's wall, say):
// he goes another way, as a player would. With `fight` the enemies of each room entered are fought
// first; without, the hero walks past them.
bool PlayStairs(Walk& w, int next, bool fight) {
  const auto arrived = [next](const GameState& s) { return OnLevel(s, next) || s.Number("global.SaveLevel") == 1; };
  const double level = w.State().Number("global.Level.Index");
  // Walking past the enemies, he strikes at those that come at him.
  w.SetGuard(!fight);
  // The key into the exit door, once it is seen: a hero who goes in while fighting is walked on
  // down the stairs with it, as a player holds on.
  int exitKey = kUp;
  std::set<std::pair<int, int>> shut;  // (room, room beyond) of the doors he did not get through
  std::set<int> foughtShut;             // the rooms whose enemies he fought to open their doors
  for (int rooms = 0; rooms < 60; ++rooms) {
    // Through the exit door the next level is built over some steps, its number set last.
    if (w.State().Number("global.Level.Index") != level && !arrived(w.State()))
      w.Driver().HoldUntil({exitKey}, 600, arrived);
    if (arrived(w.State())) {
      w.Reached(OnLevel(w.State(), next) ? "down the stairs: level " + std::to_string(next)
                                         : std::string("down the stairs: the save level"));
      return true;
    }
    const int here = int(w.State().Number("global.CurrentRoomIndex"));
    const bool bossLevel = w.State().Number("global.Level.IsBossLevel") == 1;
    const int exitRoom = int(w.State().Number(bossLevel ? "global.Level.RoomIndex_Boss" : "global.Level.RoomIndex_BossAdjacent"));
    if (bossLevel && here == exitRoom) {
      if (!PlayBossRoom(w, arrived)) return false;
      continue;
    }
    std::vector<std::vector<int>> graph = RoomGraph(w.State());
    for (const auto& [from, to] : shut)
      if (size_t(from) < graph.size()) graph[from].erase(std::remove(graph[from].begin(), graph[from].end(), to), graph[from].end());
    std::vector<int> path = RoomPath(graph, here, exitRoom);
    // Some rooms keep their doors shut while their enemies live: with no other way left he fights
    // them and tries the doors again.
    if (path.empty() && !Points(w.State().Text("oEnemy[x|y]")).empty() && foughtShut.insert(here).second) {
      if (!FightRoom(w, "level " + w.State().Text("global.Level.Index") + " room " + std::to_string(here) + ", its doors shut"))
        return false;
      for (auto s = shut.begin(); s != shut.end();) s = s->first == here ? shut.erase(s) : std::next(s);
      continue;
    }
    if (path.empty()) {
      w.Note("no way by the room graph from room " + std::to_string(here) + " to room " + std::to_string(exitRoom));
      return false;
    }
    const std::vector<DoorSeen> doors = Doors(w.State());
    for (const DoorSeen& d : doors)
      if (d.status == 4) exitKey = Through(d.location);
    const DoorSeen* take = nullptr;
    for (const DoorSeen& d : doors)
      if (path.size() == 1 ? d.status == 4 : d.leadsTo == path[1]) take = &d;
    if (take == nullptr) {
      w.Note("room " + std::to_string(here) + " shows no door toward " +
             (path.size() == 1 ? std::string("the exit") : "room " + std::to_string(path[1])));
      return false;
    }
    const auto left = [here, arrived](const GameState& s) {
      return arrived(s) || s.Number("global.CurrentRoomIndex") != here;
    };
    if (!WalkThrough(w, *take, left) && !w.WaitUntil(240, left)) {
      w.Note("the hero did not get through room " + std::to_string(here) + "'s " + take->location + " door (status " +
             std::to_string(take->status) + ") at (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
      if (take->leadsTo < 0) return false;
      shut.insert({here, take->leadsTo});
      continue;
    }
    // The scroll into the next room ends before the keys move him again; what waits there is
    // fought.
    w.WaitUntil(90, [](const GameState&) { return false; });
    const int entered = int(w.State().Number("global.CurrentRoomIndex"));
    if (fight && !arrived(w.State()) && w.State().Number("global.Level.Index") == level && !(bossLevel && entered == exitRoom) &&
        !FightRoom(w, "level " + w.State().Text("global.Level.Index") + " room " + w.State().Text("global.CurrentRoomIndex")))
      return false;
  }
  return false;
}

// Whether the enemies of every room on the way are fought; the boss is fought whatever this says.
constexpr bool kFightOnTheWay = false;

// Down level after level until the save level, the first place a player can save.
bool PlaySaveLevelStairs(Walk& w) {
  for (int levels = 0; levels < 4; ++levels) {
    if (w.State().Number("global.SaveLevel") == 1) return true;
    if (!PlayStairs(w, int(w.State().Number("global.Level.Index")) + 1, kFightOnTheWay)) return false;
  }
  return w.State().Number("global.SaveLevel") == 1;
}

// A save at the save tent: the hero walks up to it and presses the action key, and the save
// screen opens (it saves as it opens); its second choice, "Quit to Desktop", ends the program.
bool PlaySaveAndQuit(Walk& w, std::string* hearts, int* level) {
  const double tentX = w.State().Number("oSaveTent.x"), tentY = w.State().Number("oSaveTent.y");
  if (std::isnan(tentX)) {
    w.Note("no save tent on this level");
    return false;
  }
  const auto saving = [](const GameState& s) { return s.Number("#oSave") > 0; };
  // Facing the tent, his front edge on it: the action key asks "Take a break? Save and quit?".
  w.WalkTo(tentX - 24, tentY + 12, 3, 2000, saving);
  const auto asking = [](const GameState& s) { return s.Number("#oDialogueBox") > 0 && s.Number("oDialogueBox.Status") == 4; };
  for (int answer = 0; answer < 2 && !saving(w.State()); ++answer) {
    w.Driver().HoldUntil({kRight}, 40, [&](const GameState& s) { return s.Number("oTavin.x") >= tentX; });
    if (!w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") > 0; }, 4, 30) || !w.WaitUntil(300, asking)) {
      w.Note("the action key at the tent asked nothing (hero at " + w.State().Text("oTavin.x") + ", " +
             w.State().Text("oTavin.y") + ")");
      return false;
    }
    // The answers are offered side by side; he takes the first, then, if that was not yes, the other.
    if (answer == 1) w.PressUntil(kRight, [](const GameState& s) { return s.Number("oDialogueBox.InputChoice") == 1; }, 3, 10);
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 3, 20);
    w.WaitUntil(90, saving);
  }
  if (!saving(w.State())) {
    w.Note("the save screen did not open at the tent");
    return false;
  }
  *hearts = HeartsAndItems(w.State());
  *level = int(w.State().Number("global.Level.Index"));
  w.Reached("saved at the save tent");
  w.WaitUntil(60, [](const GameState&) { return false; });
  w.PressUntil(kDown, [](const GameState&) { return false; }, 1, 20);
  w.PressUntil(kEnter, [](const GameState&) { return false; }, 1, 300);
  if (w.Driver().Running()) w.Note("Quit to Desktop did not end the program");
  return !w.Driver().Running();
}

bool PlayContinue(Walk& w, int level, const std::string& hearts) {
  if (!PlayTitle(w)) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); })) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) return false;
  if (!w.WaitUntil(600, [&](const GameState& s) { return OnLevel(s, level); })) return false;
  w.Reached("continued on level " + std::to_string(level));
  return HeartsAndItems(w.State()) == hearts;
}

// The game's options file: the window of a run without a display never has the focus, and with
// the default preference the game pauses while it has none.
void WriteOptions(const fs::path& saveFolder) {
  fs::create_directories(saveFolder);
  std::ofstream(saveFolder / "options.ini") << "[Preferences]\nAltTabPause=0\n";
}

constexpr uint32_t kSeed = 7;
// The run's seed: kSeed, or BW_WALK_SEED to try the walk on other levels and fights.
uint32_t Seed() {
  const char* seed = std::getenv("BW_WALK_SEED");
  return seed != nullptr ? uint32_t(std::strtoul(seed, nullptr, 10)) : kSeed;
}

using Stages = std::vector<std::pair<std::string, std::function<bool()>>>;

// Plays the stages in turn until one fails: what stopped the walk, or "" when every stage passed.
std::string PlayStages(Walk& w, const Stages& stages) {
  for (const auto& [name, play] : stages) {
    if (play()) continue;
    return "the walk stopped in \"" + name + "\" at step " + std::to_string(w.State().step) + ": " +
           (w.Stuck().empty() ? "" : w.Stuck() + "; ") + (w.Driver().Running() ? "" : w.Driver().Error() + "; ") +
           "last state: " + w.State().line;
  }
  return "";
}

// The first minutes, by keys alone: a new user, a new game, level 0's castle door bombed open and
// level 1 walked to its stairs, down to level 2.
Stages FirstMinutes(Walk& w) {
  return {
      {"title", [&] { return PlayTitle(w); }},
      {"new user", [&] { return PlayNewUser(w); }},
      {"new game", [&] { return PlayNewGame(w); }},
      {"level 0 to the castle and in", [&] { return PlayLevel0(w); }},
      {"level 1's first room fought", [&] { return PlayLevel1Fight(w); }},
      {"the stairs to level 2", [&] { return PlayStairs(w, 2, kFightOnTheWay); }},
  };
}

TEST(FirstMinutesWalk, ANewPlayerReachesLevelTwoByKeysAlone) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;  // played step by step, not by the clock
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", Seed());
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  const std::string failure = PlayStages(w, FirstMinutes(w));
  const std::vector<std::string> reached = w.ReachedStages();
  w.Driver().Finish(5000);
  EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  EXPECT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);
}

// On from level 2 to the first save tent, which stands on the save level after level 3's boss; a
// save there, the program quit and started again, and Continue on the same level with the same
// hearts and items. The six knights of level 3's boss take ten sword hits each (the last one ten
// more) and the hero has three or four hearts when he meets them, a blow costing him 0.75 of one:
// the walk fights them by reading their paths (FightKnights). BW_WALK_OUTPUT=FILE keeps the
// program's state lines of the first run; BW_WALK_SEED plays another seed.
TEST(FirstMinutesWalk, ANewPlayerSavesAtTheTentQuitsAndContinues) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;  // played step by step, not by the clock
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  const fs::path log = home.Path() / "walk.log";
  std::vector<std::string> reached;
  std::string failure, hearts;
  int savedLevel = -1;
  {
    Walk w(log, Seed());
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    Stages stages = FirstMinutes(w);
    stages.push_back({"the stairs on to the save level", [&] { return PlaySaveLevelStairs(w); }});
    stages.push_back({"a save at the save tent, then quit", [&] { return PlaySaveAndQuit(w, &hearts, &savedLevel); }});
    failure = PlayStages(w, stages);
    if (const char* keep = std::getenv("BW_WALK_OUTPUT")) std::ofstream(keep) << w.Driver().Output();
    reached = w.ReachedStages();
    w.Driver().Finish(5000);
    EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  }
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);

  Walk again(log, Seed());
  ASSERT_TRUE(again.Driver().Running()) << again.Driver().Error();
  EXPECT_TRUE(PlayContinue(again, savedLevel, hearts)) << "saved: " << hearts << "\ncontinued: " << again.State().line;
  again.Driver().Finish(5000);
}

}  // namespace bw::first_minutes_walk_e2e_test

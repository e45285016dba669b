#include "tests/support/game_walk.h"
#include "tests/support/walk_village.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/process_runner.h"
#include "tests/support/walk_hazards.h"

namespace bw::test::walk {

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
                                    "oDialogueBox.Script",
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
                                    kEnemyKinds,
                                    kSwordLevel,
                                    kEnemyLevels,
                                    kEnemyHeights,
                                    "oSaveTent.x",
                                    "oSaveTent.y",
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
                                    kSigns,
                                    kPots,
                                    kPotLevels,
                                    kGuruBars,
                                    kZidovs,
                                    kEyegores,
                                    kWalls,
                                    kHeroBox,
                                    "global.Paused",
                                    "oCamera.RoomTransition",
                                    ItemAmount(kHealth),
                                    ItemAmount(kContainers),
                                    kBombCounts};
  items.insert(items.end(), kBagItems.begin(), kBagItems.end());
  items.insert(items.end(), kLayoutItems.begin(), kLayoutItems.end());
  for (const auto& boss :
       {KnightItems, RovozazItems, DozazidItems, FinalBossItems, ShopItems, SpecialsItems, VillageItems, HealingItems,
        GuardItems, HazardItems, ToolItems, GearItems}) {
    const std::vector<std::string> more = boss();
    items.insert(items.end(), more.begin(), more.end());
  }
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

// The pieces of a text between its `separator`s.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream in(text);
  for (std::string one; std::getline(in, one, separator);) pieces.push_back(one);
  return pieces;
}

std::vector<std::string> Parts(const std::string& text) { return Split(text, '/'); }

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

// Whether the sword cannot fell an enemy of this kind, or need not: set in the walls (the beam
// eye, the wall enemy, the statue), invincible, an obstacle or hiding underground; or, while the
// sword is below its third level, the electric blob and the jellyfish giving off its shock, which
// shock the hero who strikes them.
bool SwordProof(const std::string& kindStateShock, double swordLevel) {
  static const std::set<int> kinds = {72, 76, 103, 73, 97, 123, 88, 89, 105, 113, 79, 85, 101, 124, 129};
  const std::vector<std::string> f = [&] {
    std::vector<std::string> parts;
    std::istringstream in(kindStateShock);
    for (std::string v; std::getline(in, v, ':');) parts.push_back(v);
    return parts;
  }();
  const int kind = f.empty() ? -1 : std::atoi(f[0].c_str());
  const bool shocking = f.size() >= 3 && Flag(f[2]) != 0;
  if (swordLevel < 3 && (kind == 75 || (kind == 70 && shocking))) return true;
  return kinds.count(kind) != 0;
}

// Only those in the room he is in count: he fights what he sees.
std::vector<std::string> FoesWithLevels(const GameState& s) {
  const std::vector<std::string> all = Parts(s.Text(kEnemyLevels)), kinds = Parts(s.Text(kEnemyKinds));
  const double sword = s.Number(kSwordLevel);
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const Box room{rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")};
  std::vector<std::string> foes;
  for (size_t i = 0; i < all.size(); ++i) {
    const std::vector<Point> at = Points(all[i]);
    if (!at.empty() && !std::isnan(room.right) && !room.Holds(at[0])) continue;
    if (i >= kinds.size() || !SwordProof(kinds[i], sword)) foes.push_back(all[i]);
  }
  return foes;
}

std::vector<Point> Foes(const GameState& s) {
  std::string joined;
  for (const std::string& one : FoesWithLevels(s)) joined += (joined.empty() ? "" : "/") + one;
  return Points(joined);
}

// The points, the one nearest the hero first.
std::vector<Point> NearestFirst(const GameState& s, std::vector<Point> points) {
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) {
    return std::hypot(a.x - hx, a.y - hy) < std::hypot(b.x - hx, b.y - hy);
  });
  return points;
}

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

// The first slot holding an item of `itemClass` (of kind `kind`, unless that is -1), by the bags'
// slot counts ("array(N)" each) over the bags' items listed one after the other; {-1, -1} when none
// holds one.
Slot SlotOf(const GameState& s, int itemClass, int kind) {
  const std::vector<std::string> counts = Parts(s.Text("global.Inventory.Bags[*].Slots"));
  const std::vector<std::string> classes = Parts(s.Text(kBagItems[0])), kinds = Parts(s.Text(kBagItems[1]));
  size_t at = 0;
  for (size_t bag = 0; bag < counts.size(); ++bag) {
    const int n = std::atoi(counts[bag].c_str() + std::min<size_t>(counts[bag].size(), 6));  // "array(N)"
    for (int i = 0; i < n && at < classes.size(); ++i, ++at)
      if (std::atoi(classes[at].c_str()) == itemClass && classes[at] != "none" &&
          (kind < 0 || (at < kinds.size() && std::atoi(kinds[at].c_str()) == kind)))
        return {int(bag), i};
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
    // The cursor moves in the step of the press; a few steps more let the screen settle (a wait
    // whose condition never holds ends false: only a program that stopped ends the press).
    if (!w.Driver().Step({key})) return false;
    w.Driver().HoldUntil({}, 3, [](const GameState&) { return false; });
    learnt[{from, key}] = Selected(w.State());
    return w.Driver().Running();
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
bool Equip(Walk& w, int itemClass, int kind) {
  if (!w.PressUntil(kEnter, InventoryOpen, 4, 60)) {
    w.Note("the inventory did not open");
    return false;
  }
  // A choice that fails leaves the screen closed again, as it found it.
  const auto close = [&] { w.PressUntil(kEnter, [](const GameState& s) { return s.Number("#oInventory") == 0; }, 4, 60); };
  const Slot slot = SlotOf(w.State(), itemClass, kind);
  if (slot.first < 0) {
    w.Note("no item of class " + std::to_string(itemClass) + " in the bags");
    close();
    return false;
  }
  if (!CursorTo(w, slot)) {
    close();
    return false;
  }
  const std::string equipped = std::to_string(slot.first) + "/" + std::to_string(slot.second);
  if (!w.PressUntil(kZ, [&](const GameState& s) { return s.Text("global.Inventory.SlotEquiped[*]") == equipped; }, 3, 10)) {
    w.Note("the item key did not equip bag " + equipped + " (equipped: " + w.State().Text("global.Inventory.SlotEquiped[*]") + ")");
    close();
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
bool PlayLevel0(Walk& w, const std::function<void(const std::string&)>& stop) {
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
  if (stop) stop("castle door");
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
    if (stop) {
      // The blast as it goes off, then the rest of the wait.
      const int from = w.State().step;
      if (w.WaitUntil(180, [](const GameState& s) { return s.Number("#oBombExplosion") > 0; })) stop("bomb blast");
      w.WaitUntil(std::max(0, 180 - (w.State().step - from)), [](const GameState&) { return false; });
    } else {
      w.WaitUntil(180, [](const GameState&) { return false; });
    }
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
// fights: he picks the nearest and lets it come, or goes to it when it does not; he swings as it
// comes within the sword's reach, a step across onto its line first. The wary hero deals with it
// as his guard does once it is near (Walk::Guard).
// Afterwards he picks up what they left. True when the room is clear; a line says how many there
// were and the health he has left.
bool FightRoom(Walk& w, const std::string& where, int limit) {
  const size_t found = Foes(w.State()).size();
  const std::string level = w.State().Text("global.Level.Index"), room = w.State().Text("global.CurrentRoomIndex");
  const auto dead = [](const GameState& s) { return s.Number(ItemAmount(kHealth)) <= 0 || s.Number("#oIntro") > 0; };
  const auto gone = [&](const GameState& s) {
    return dead(s) || s.Text("global.Level.Index") != level || s.Text("global.CurrentRoomIndex") != room;
  };
  int waited = 0;
  for (int steps = 0; steps < limit; ++steps) {
    const std::vector<Point> enemies = NearestFirst(w.State(), Foes(w.State()));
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
    if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
    // He fights where no moving block reaches.
    if (DodgeBlocks(w)) continue;
    const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
    const Point e = enemies[0];
    // The wary hero deals with what comes within reach of him as on his way (Walk::Guard).
    if (w.wary && w.Guard(e.x, e.y, false)) continue;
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
  w.Note(std::to_string(Foes(w.State()).size()) + " of " + std::to_string(found) +
         " enemies are left in " + where + " (health " + w.State().Text(ItemAmount(kHealth)) + ")");
  return false;
}

// Level 1's first room: the hero arrives in it, and fights what is there.
bool PlayLevel1Fight(Walk& w) {
  // The level's arrival (the stairs' walk down, the fade) ends first.
  w.WaitUntil(120, [](const GameState&) { return false; });
  const size_t found = Foes(w.State()).size();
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

RoomLevels Levels(const GameState& s) {
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  RoomLevels levels{{rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")}, {}, {}, {}};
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
  // A spike floor hurts the feet that stand on it, a spiked block the box that meets it: he keeps
  // a few pixels off either.
  constexpr double kOff = 3;
  const std::vector<double> kx = member(kSpikeFloors, "x"), ky = member(kSpikeFloors, "y"),
                            kw = member(kSpikeFloors, "width"), kh = member(kSpikeFloors, "height");
  for (size_t i = 0; i < kx.size() && i < ky.size() && i < kw.size() && i < kh.size(); ++i)
    levels.spikes.push_back({rx + kx[i] - kOff, ry + ky[i] - kOff, rx + kx[i] + kw[i] + kOff, ry + ky[i] + kh[i] + kOff});
  // His feet keep his box, as the state line shows it about them, off the blocks.
  const HeroBox hero = HeroBoxOf(s);
  for (const std::vector<double>& b : Records(s, kSpikeBlocks, NAN))
    if (b.size() == 4 && !std::isnan(b[0]))
      levels.spikes.push_back({b[0] - hero.right - kOff, b[1] - hero.bottom - kOff, b[2] - hero.left + kOff, b[3] - hero.top + kOff});
  return levels;
}

std::vector<std::string> Fields(const std::string& one) { return Split(one, ':'); }

// A guru bar turns its four gurus round its block, the farthest 58 pixels out, each guru 16
// pixels across; his feet keep his box (6 pixels to either side, 11 up, 1 down) clear of the whole
// circle, with a pixel to spare.
std::vector<Box> GuruSweeps(const GameState& s) {
  constexpr double kTip = 58 + 8, kSpare = 1;
  std::vector<Box> sweeps;
  for (const std::string& one : Parts(s.Text(kGuruBars))) {
    const std::vector<Point> at = Points(one);
    const std::vector<std::string> f = Fields(one);
    if (at.empty() || f.size() != 5 || std::atof(f[4].c_str()) <= 0) continue;
    const Point c = at[0];
    sweeps.push_back({c.x - kTip - 6 - kSpare, c.y - kTip - 1 - kSpare, c.x + kTip + 6 + kSpare, c.y + kTip + 11 + kSpare});
  }
  return sweeps;
}

// Whether the straight way from a to b comes within `r` of c.
bool Passes(const Point& a, const Point& b, const Point& c, double r) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  const double t = len > 0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / len, 0.0, 1.0) : 0;
  return std::hypot(a.x + t * dx - c.x, a.y + t * dy - c.y) < r;
}

// A guru bar's row turns a full circle in some 150 steps and its farthest guru sweeps 66 pixels
// out; the hero walks 1.5 pixels a step. A player waits outside the sweep where he would go in
// until the row has just passed him, follows it round the block at half its reach (nearer or
// farther where walls or blocks stand in that round), keeping behind it, and leaves the sweep
// where his way goes on.
void PastGuruBars(Walk& w, double x, double y, const std::function<bool(const GameState&)>& until) {
  constexpr double kOutside = 84, kAround = 46, kPi = 3.14159265358979;
  for (const std::string& one : Parts(w.State().Text(kGuruBars))) {
    const std::vector<Point> at = Points(one);
    const std::vector<std::string> f = Fields(one);
    if (until(w.State()) || at.empty() || f.size() != 5 || std::atof(f[4].c_str()) <= 0) continue;
    const Point c = at[0], hero{w.State().Number("oTavin.x"), w.State().Number("oTavin.y")};
    if (!Passes(hero, {x, y}, c, kOutside)) continue;
    // Angles as the game counts them: 0 to the right, 90 up.
    const auto angle = [&](double px, double py) { return std::fmod(std::atan2(c.y - py, px - c.x) * 180 / kPi + 360, 360.0); };
    const auto toward = [&](double a, double r) {
      return Point{c.x + r * std::cos(a * kPi / 180), c.y - r * std::sin(a * kPi / 180)};
    };
    const double from = angle(hero.x, hero.y), span = std::fmod(angle(x, y) - from + 360, 360.0);
    const Point wait = toward(from, kOutside);
    if (std::hypot(hero.x - c.x, hero.y - c.y) > kOutside) w.WalkTo(wait.x, wait.y, 3, 600, until);
    // How far the row has turned past the angle `a`, 0 to 360.
    const auto past = [&](const GameState& s, double a) {
      for (const std::string& bar : Parts(s.Text(kGuruBars))) {
        const std::vector<std::string> g = Fields(bar);
        if (g.size() == 5 && std::hypot(std::atof(g[0].c_str()) - c.x, std::atof(g[1].c_str()) - c.y) < 1)
          return std::fmod(std::atof(g[2].c_str()) - a + 720, 360.0);
      }
      return 90.0;
    };
    const auto justPassed = [&](const GameState& s) { return past(s, from) > 15 && past(s, from) < 40; };
    // Each point of the round clear of the room's walls and blocks, at half the reach where it can.
    const std::vector<Box> walls = WallFences(w.State(), int(w.State().Number("oTavin.FloorLevel")));
    const auto around = [&](double a) {
      for (const double r : {46.0, 40.0, 52.0, 34.0, 58.0, 28.0, 24.0, 20.0}) {
        const Point p = toward(a, r);
        if (std::none_of(walls.begin(), walls.end(), [&](const Box& b) { return b.Holds(p); })) return p;
      }
      return toward(a, kAround);
    };
    w.WaitUntil(200, [&](const GameState& s) { return until(s) || justPassed(s); });
    for (double a = 0; a < span; a += 20) {
      // Close round the block he would overtake the row: he keeps behind it.
      w.WaitUntil(80, [&](const GameState& s) { return until(s) || (past(s, from + a) > 20 && past(s, from + a) < 180); });
      const Point p = around(from + a);
      if (!w.WalkTo(p.x, p.y, 4, 200, until)) break;
    }
    const Point out = toward(from + span, kOutside);
    w.WalkTo(out.x, out.y, 4, 300, until);
  }
}

// A Zidov statue sleeps until the hero's box comes within 24 pixels of its own, then hops after
// him for good and hits hard: a player walks round it at a distance, or, where there is no room
// for that, past it without touching it. His box reaches 6 pixels to either side of his feet, 11
// up and 1 down.
// An eyegore stands with its eye shut until the boxes come within 30 pixels, then walks at him for
// 200 steps and hits for three hearts: he keeps his box that far from it.
std::vector<Box> SleepingStatues(const GameState& s, bool wake) {
  constexpr double spare = 4;
  std::vector<Box> statues;
  for (const auto& [item, wakeReach] : {std::pair{kZidovs, 24.0}, std::pair{kEyegores, 30.0}}) {
    const double reach = wake ? wakeReach : 0;
    for (const std::string& one : Parts(s.Text(item))) {
      const std::vector<double> f = Numbers(one);
      if (f.size() != 7 || f[2] != 0) continue;
      statues.push_back({f[3] - reach - 6 - spare, f[4] - reach - 1 - spare, f[5] + reach + 6 + spare, f[6] + reach + 11 + spare});
    }
  }
  return statues;
}

bool LeftBe(const GameState& s, const Point& p) {
  for (const std::string& one : Parts(s.Text(kZidovs))) {
    const std::vector<Point> at = Points(one);
    const std::vector<std::string> f = Fields(one);
    if (!at.empty() && f.size() == 7 && (f[2] == "0" || f[2] == "1") && std::hypot(at[0].x - p.x, at[0].y - p.y) < 1) return true;
  }
  // With its eye shut an eyegore takes no harm from the sword, and a swing at it wakes it.
  for (const std::string& one : Parts(s.Text(kEyegores))) {
    const std::vector<Point> at = Points(one);
    const std::vector<std::string> f = Fields(one);
    if (!at.empty() && f.size() == 7 && f[2] == "0" && std::hypot(at[0].x - p.x, at[0].y - p.y) < 1) return true;
  }
  // A bar's block stands 8 pixels up and left of its middle.
  for (const Point& c : Points(s.Text(kGuruBars)))
    if (std::hypot(c.x - 8 - p.x, c.y - 8 - p.y) < 1) return true;
  return false;
}

// A wall stops the hero's box, 6 pixels to either side of his feet, 11 up and 1 down.
std::vector<Box> WallFences(const GameState& s, int level) {
  std::vector<Box> fences;
  for (const std::string& one : Parts(s.Text(kWalls))) {
    const std::vector<std::string> f = Fields(one);
    if (f.size() != 6 || (f[5] != "true" && f[5] != "1")) continue;
    if (f[4] != std::to_string(level) && f[4] != "2") continue;
    fences.push_back({std::atof(f[0].c_str()) - 6, std::atof(f[1].c_str()) - 1, std::atof(f[2].c_str()) + 6,
                      std::atof(f[3].c_str()) + 11});
  }
  return fences;
}

Box FeetGround(const RoomLevels& levels, int level, const Point& hero) {
  // His box reaches 6 pixels to either side of his feet, 11 up and 1 down.
  Box ground{levels.room.left + 46, levels.room.top + 51, levels.room.right - 46, levels.room.bottom - 41};
  for (const Box& b : levels.lower)
    if (level == 0 && b.Holds(hero)) ground = {b.left + 30, b.top + 35, b.right - 30, b.bottom - 25};
  return ground;
}

bool InsideOuterWall(const Box& ground, const std::vector<Box>& fences, const Point& goal, double slack) {
  const Box within{ground.left - slack, ground.top - slack, ground.right + slack, ground.bottom + slack};
  return !within.Holds(goal) && std::any_of(fences.begin(), fences.end(), [&](const Box& f) {
    return Box{f.left + slack, f.top + slack, f.right - slack, f.bottom - slack}.Holds(goal);
  });
}

// A door cuts a gap only 16 pixels wide in the wall band behind it, and the hero's box is 12: a
// hero just come in (on the lower floor he stands in front of the door, where the upper floor's
// wall would be) goes along the doorway onto its middle and then straight in, as a player walks
// in through a door before turning.
void StepInFromDoor(Walk& w, const std::function<bool(const GameState&)>& until) {
  const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
  const int level = int(w.State().Number("oTavin.FloorLevel"));
  for (const DoorSeen& d : Doors(w.State())) {
    if (d.level >= 0 && d.level != level) continue;
    const int key = Through(d.location);
    // The doorway and the 24 pixels outside it.
    const Box doorway{d.x - (key == kLeft ? 24 : 0), d.y - (key == kUp ? 24 : 0), d.x + 32 + (key == kRight ? 24 : 0),
                      d.y + 32 + (key == kDown ? 24 : 0)};
    if (!doorway.Holds({hx, hy})) continue;
    const bool across = key == kUp || key == kDown;
    const double mx = d.x + 16, my = d.y + 16;
    w.WalkTo(across ? mx : hx, across ? hy : my + 5, 2, 120, until);
    w.WalkTo(mx + (key == kLeft ? 28 : key == kRight ? -28 : 0), my + (key == kUp ? 28 : key == kDown ? -28 : 0), 3, 240,
             until);
    return;
  }
}

// The level from which his way keeps spike floors clear as the keys walk it.
constexpr double kDeepLevel = 11;

// Where the arrow keys toward `b` take feet at `a` off the straight line: both keys held, on the
// slant, until one axis is done, then the other alone.
Point KeysBend(const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, slant = std::min(std::abs(dx), std::abs(dy));
  return {a.x + std::copysign(slant, dx), a.y + std::copysign(slant, dy)};
}

// The shortest way from `hero` to `goal` by the corners of the fences whose legs stay clear of
// them, the corners passed on the way; false when the fences leave none. A spike floor hurts the
// feet the keys put on it, not those of a straight line: on the deep levels, where he has no heart
// to spare, each leg keeps it clear as the keys walk it, on the slant first.
bool WayRound(const RoomLevels& levels, const std::vector<Box>& fences, const Point& hero, const Point& goal, int level,
              std::vector<Point>* way, bool deep) {
  std::vector<Box> spikes;
  for (const Box& b : levels.spikes)
    if (deep && !b.Holds(hero) && !b.Holds(goal)) spikes.push_back(b);
  const auto straight = [](const Point& a, const Point& b, const std::vector<Box>& boxes) {
    const int n = int(std::hypot(b.x - a.x, b.y - a.y) / 2) + 1;
    for (int i = 0; i <= n; ++i) {
      const Point p{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n};
      for (const Box& f : boxes)
        if (f.Holds(p)) return false;
    }
    return true;
  };
  const auto clear = [&](const Point& a, const Point& b) {
    const Point bend = KeysBend(a, b);
    return straight(a, b, fences) && straight(a, bend, spikes) && straight(bend, b, spikes);
  };
  std::vector<Point> nodes = {hero, goal};
  const Box inside = FeetGround(levels, level, hero);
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
  way->clear();
  if (dist[1] >= 1e18) return false;
  for (int v = before[1]; v > 0; v = before[v]) way->insert(way->begin(), nodes[v]);
  return true;
}

// Walks the hero to (x, y) on the floor level he is on, in from a doorway he stands in first. The
// room's walls and blocks stand in his way; on the upper floor the lower floor is a hole fenced by
// its ledge, on either floor a guru bar sweeps the ground round it, and a sleeping statue wakes
// when he comes near: he goes round them by the corners of their fences, the shortest way whose
// legs stay clear of them, as a player walks round a pit. Where the statues leave no way round he
// walks past them untouched; where the sweeps leave none he goes past the bars behind their gurus
// first.
bool WalkOnLevelAnywhere(Walk& w, const RoomLevels& levels, double x, double y, double near, int steps,
                         const std::function<bool(const GameState&)>& until) {
  StepInFromDoor(w, until);
  std::vector<Point> way;
  // So low on hearts that one blow may fell him, he does not hold to a way planned round the
  // enemies where they stood: every few steps he looks again and goes round them where they are
  // now, as a wary player keeps clear of what is coming at him.
  for (int looks = 0; looks < 60 && LowOnHearts(w.State()); ++looks) {
    if (until(w.State())) return true;
    const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
    if (std::hypot(hx - x, hy - y) <= near) return true;
    if (!PlanWay(w.State(), levels, {x, y}, true, &way)) break;
    const Point next = way.empty() ? Point{x, y} : way.front();
    int taken = 0;
    const auto looked = [&](const GameState& s) { return until(s) || ++taken > 20; };
    if (!w.WalkTo(next.x, next.y, way.empty() ? near : 4, steps, looked)) return until(w.State());
    if (way.empty() && taken <= 20) return true;
  }
  if (!PlanWay(w.State(), levels, {x, y}, true, &way)) {
    PastGuruBars(w, x, y, until);
    PlanWay(w.State(), levels, {x, y}, false, &way);
  }
  for (const Point& p : way)
    if (!w.WalkTo(p.x, p.y, 4, steps, until)) return until(w.State());
  return w.WalkTo(x, y, near, steps, until);
}

bool WalkOnLevel(Walk& w, const RoomLevels& levels, double x, double y, double near, int steps,
                 const std::function<bool(const GameState&)>& outerUntil) {
  // A place in the walls round the floor he does not make for: pressing on at it only takes him
  // round the room by his detours, and out by whatever doorway they meet. Nor does a walk about
  // the room lead him out of it: a doorway he slips through on the way ends it.
  const int level = int(w.State().Number("oTavin.FloorLevel"));
  const Point hero{w.State().Number("oTavin.x"), w.State().Number("oTavin.y")};
  if (InsideOuterWall(FeetGround(levels, level, hero), WallFences(w.State(), level), {x, y}, near + 2)) return false;
  const double room = w.State().Number("global.CurrentRoomIndex");
  const auto left = [room](const GameState& s) { return s.Number("global.CurrentRoomIndex") != room; };
  const std::function<bool(const GameState&)> until = [&](const GameState& s) { return outerUntil(s) || left(s); };
  const bool arrived = WalkOnLevelAnywhere(w, levels, x, y, near, steps, until);
  return outerUntil(w.State()) || (arrived && !left(w.State()));
}

// The corners of the hero's way to `goal` round the fences of his floor level: the room's walls,
// the lower floor's ledge on the upper floor, the guru bars' sweeps (with `sweeps`) and the
// sleeping statues' waking ground, or else their bodies; round the other enemies where they stand
// too where that leaves a way. A fence he or the goal stands in does not
// count. Without `sweeps`, where the statues close every way they do not count either, and where
// the walls do (a wall he cannot see), only the ledge does. False when, with `sweeps`, no way is
// left.
bool PlanWay(const GameState& s, const RoomLevels& levels, const Point& goal, bool sweeps, std::vector<Point>* way) {
  const Point hero{s.Number("oTavin.x"), s.Number("oTavin.y")};
  const bool deep = s.Number("global.Level.Index") >= kDeepLevel;
  std::vector<Box> ledges, swept, wakings, bodies, walls;
  const auto apart = [&](const std::vector<Box>& all, std::vector<Box>* kept) {
    for (const Box& b : all)
      if (!b.Holds(hero) && !b.Holds(goal)) kept->push_back(b);
  };
  const int level = int(s.Number("oTavin.FloorLevel"));
  if (level == 1) {
    // Along the top edge his feet may come up to it: there the upper floor is often a narrow walk
    // under the wall, with stairs rising to it. A sign stands on a 32-pixel block below its point,
    // with a notch in its top that catches the feet of one who walks into it.
    std::vector<Box> fenced;
    for (const Box& b : levels.lower) fenced.push_back({b.left - 8, b.top - 2, b.right + 8, b.bottom + 14});
    for (const Point& p : Points(s.Text(kSigns))) fenced.push_back({p.x - 23, p.y - 34, p.x + 23, p.y + 12});
    apart(fenced, &ledges);
  }
  if (sweeps) apart(GuruSweeps(s), &swept);
  apart(SleepingStatues(s, true), &wakings);
  apart(SleepingStatues(s, false), &bodies);
  apart(WallFences(s, level), &walls);
  apart(levels.spikes, &walls);
  const auto with = [](std::vector<Box> fences, const std::vector<Box>& more) {
    fences.insert(fences.end(), more.begin(), more.end());
    return fences;
  };
  // The other enemies of his level where they stand now, with room to pass them. A moving block
  // will not stand where it is now: he times his steps past it instead (ClearOfBlocks).
  std::vector<Box> enemies;
  {
    std::vector<Box> near;
    const std::vector<std::string> all = Parts(s.Text(kEnemyLevels)), kinds = Parts(s.Text(kEnemyKinds));
    for (size_t i = 0; i < all.size(); ++i) {
      const std::string& one = all[i];
      const std::vector<Point> at = Points(one);
      if (at.empty() || one.substr(one.rfind(':') + 1) != std::to_string(level) || LeftBe(s, at[0])) continue;
      if (i < kinds.size() && kinds[i].rfind(std::to_string(kMovingBlockKind) + ":", 0) == 0) continue;
      near.push_back({at[0].x - 24, at[0].y - 20, at[0].x + 24, at[0].y + 28});
    }
    apart(near, &enemies);
  }
  // The pots of his level stand as blocks, 16 pixels wide from 12 above their point to 4 below;
  // where they close every way he goes as near them as he can (and lifts those before a door).
  std::vector<Box> pots;
  {
    std::vector<Box> standing;
    for (const std::vector<double>& f : Records(s, kPotLevels, -1))
      if (f.size() == 3 && (f[2] == level || f[2] < 0)) standing.push_back({f[0] - 15, f[1] - 14, f[0] + 15, f[1] + 16});
    apart(standing, &pots);
  }
  const std::vector<Box> hard = with(with(ledges, walls), swept);
  for (const std::vector<Box>& firm : {with(hard, pots), hard})
    if (WayRound(levels, with(with(firm, wakings), enemies), hero, goal, level, way, deep) ||
        WayRound(levels, with(firm, wakings), hero, goal, level, way, deep) || WayRound(levels, with(firm, bodies), hero, goal, level, way, deep))
      return true;
  if (sweeps) return false;
  if (!WayRound(levels, hard, hero, goal, level, way, deep)) WayRound(levels, ledges, hero, goal, level, way, deep);
  return true;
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
  // Within two pixels on each axis the arrow keys no longer move him: that is in line.
  if (!WalkOnLevel(w, levels, from.x, from.y, 3, 1500, until)) return false;
  const int key = up == nearest->upperAtTop ? kUp : kDown;
  if (!w.Driver().HoldUntil({key}, 240, [&](const GameState& s) {
        return until(s) || (s.Number("oTavin.FloorLevel") == level && s.Number("oTavin.State") != 5);
      }))
    return false;
  // On he goes until he is off the steps: at their top end he stands on the ledge of the lower
  // floor, and a step aside there would take him over it.
  const Box& steps = nearest->box;
  w.Driver().HoldUntil({key}, 30, [&](const GameState& s) {
    const double y = s.Number("oTavin.y");
    return until(s) || (key == kUp ? y < steps.top - 8 : y > steps.bottom + 8);
  });
  return true;
}

// The status the door at (x, y) shows now, or -1 when it is gone.
int DoorStatus(const GameState& s, const DoorSeen& door) {
  for (const DoorSeen& d : Doors(s))
    if (d.x == door.x && d.y == door.y) return d.status;
  return -1;
}

// A curtain hangs over the doorway: the hero walks up against it, facing its wall, and draws it
// aside with the action key; should that not do it, he cuts it open with the sword.
bool OpenCurtain(Walk& w, const DoorSeen& door, int key, const std::function<bool(const GameState&)>& until) {
  const auto open = [&](const GameState& s) { return until(s) || DoorStatus(s, door) != kCurtained; };
  w.Driver().HoldUntil({key}, 30, open);
  for (int tries = 0; tries < 3 && !open(w.State()); ++tries) {
    w.Driver().Step({key});
    w.PressUntil(kAlt, open, 1, 20);
    if (open(w.State())) break;
    w.Driver().Step({key});
    w.Driver().Step({key, kControl});
    w.Driver().HoldUntil({}, 20, open);
  }
  if (!open(w.State())) {
    w.Note("the curtain over the " + door.location + " door did not open");
    return false;
  }
  return true;
}

// A curtain may hang on this side of the doorway he came in by, sealing it behind him and holding
// him in it: he cuts it open with the sword, facing into the room.
void CutCurtainBehind(Walk& w) {
  const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
  for (const DoorSeen& d : Doors(w.State())) {
    if (d.status != kCurtained || hx < d.x - 8 || hx > d.x + 40 || hy < d.y - 8 || hy > d.y + 48) continue;
    const int into = Through(d.location) == kUp ? kDown : Through(d.location) == kDown ? kUp : Through(d.location) == kLeft ? kRight : kLeft;
    const auto open = [&](const GameState& s) { return DoorStatus(s, d) != kCurtained; };
    for (int tries = 0; tries < 4 && !open(w.State()); ++tries) {
      w.Driver().Step({into});
      w.Driver().Step({into, kControl});
      w.WaitUntil(20, open);
    }
    return;
  }
}

// Pots may stand where he must go, before a door (fx, fy) he goes through with `key`: he lifts
// each from beside it, facing it, with the action key, turns about and throws it back the way he
// came.
void LiftPotsBefore(Walk& w, const RoomLevels& levels, double fx, double fy, int key,
                    const std::function<bool(const GameState&)>& until) {
  const int back = key == kUp ? kDown : key == kDown ? kUp : key == kLeft ? kRight : kLeft;
  // Beside a pot on his side of it: its block is 16 pixels square above its point.
  const auto beside = [key](const Point& pot) {
    return key == kRight ? Point{pot.x - 15, pot.y} : key == kLeft ? Point{pot.x + 15, pot.y}
           : key == kDown ? Point{pot.x, pot.y - 18} : Point{pot.x, pot.y + 14};
  };
  for (int n = 0; n < 4 && !until(w.State()); ++n) {
    // Each pot holds him a while where enemies may come at him: low on hearts, he heals first.
    if (LowOnHearts(w.State())) HealWhenHurt(w, true);
    // Of the pots before the door the one nearest him first: the side he lifts a pot from is his
    // side of it, where a pot behind it would leave him no room. A careful hero sees that a pot
    // with a wall on his side of it (one set in a niche or on a ledge) cannot be lifted from
    // there, and is not in his way.
    const std::vector<Box> walls = WallFences(w.State(), int(w.State().Number("oTavin.FloorLevel")));
    const auto walled = [&](const Point& p) {
      return w.careful && std::any_of(walls.begin(), walls.end(), [&](const Box& b) { return b.Holds(p); });
    };
    const Point* pot = nullptr;
    const std::vector<Point> pots = NearestFirst(w.State(), Points(w.State().Text(kPots)));
    for (const Point& p : pots)
      if (std::hypot(p.x - fx, p.y - fy) < 48 && !walled(beside(p))) {
        pot = &p;
        break;
      }
    if (pot == nullptr) return;
    const Point at = beside(*pot);
    const std::string before = w.State().Text(kPots);
    WalkOnLevel(w, levels, at.x, at.y, 3, 600, until);
    w.Driver().Step({key});
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("oTavin.State") == 6; }, 2, 20);
    w.WaitUntil(30, [](const GameState&) { return false; });
    w.Driver().Step({back});
    w.Driver().Step({});
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("oTavin.State") == 10; }, 2, 20);
    w.WaitUntil(40, [](const GameState&) { return false; });
    if (w.State().Text(kPots) == before) return;
  }
}

// A door is walked through from in front of its middle, toward its wall; a door on the other floor
// level is reached by the room's stairs first, and a curtained one opened first.
bool WalkThrough(Walk& w, const DoorSeen& door, const std::function<bool(const GameState&)>& until) {
  const RoomLevels levels = Levels(w.State());
  if (door.level >= 0 && door.level != w.State().Number("oTavin.FloorLevel") && !levels.stairs.empty() &&
      !TakeStairs(w, levels, door.level, until))
    return until(w.State());
  const int key = Through(door.location);
  // Through a side wall his body, which stands six pixels above his feet, goes in line with the
  // doorway's middle; a feet's line a few pixels higher catches on the wall above it.
  const bool side = key == kLeft || key == kRight;
  const double mx = door.x + 16, my = door.y + 16 + (side ? 6 : 0);
  // He walks up to the door from a little way off, pots in the way lifted aside first; where
  // something else stands in the way there he comes in closer, into the gap between it and the wall.
  // A place off the door inside a guru bar's sweep is no place to wait on: he walks up from the
  // nearer one where that is clear of it.
  const auto front = [&](double off) {
    return Point{mx + (key == kLeft ? off : key == kRight ? -off : 0), my + (key == kUp ? off : key == kDown ? -off : 0)};
  };
  const std::vector<Box> sweeps = GuruSweeps(w.State());
  const auto swept = [&](const Point& p) { return std::any_of(sweeps.begin(), sweeps.end(), [&](const Box& b) { return b.Holds(p); }); };
  const bool farSwept = swept(front(40)) && !swept(front(20));
  bool before = false;
  for (const double off : {40.0, 20.0}) {
    if (off == 40 && farSwept) continue;
    const double fx = front(off).x, fy = front(off).y;
    if (off == 40 || farSwept) LiftPotsBefore(w, levels, fx, fy, key, until);
    if ((before = WalkOnLevel(w, levels, fx, fy, 4, 1500, until))) break;
    if (until(w.State())) return true;
  }
  if (!before) return false;
  if (door.status == kCurtained && !OpenCurtain(w, door, key, until)) return until(w.State());
  // In line with the doorway's middle first, a step at a time: the gap a door cuts in a lower
  // floor's outline is barely wider than he is, and its walls stand on either side. A shove that
  // puts him out of line again (an enemy's blow) stops him at the wall: he lines up anew.
  for (int tries = 0; tries < 4; ++tries) {
    for (int s = 0; s < 40; ++s) {
      const double off = side ? w.State().Number("oTavin.y") - my : w.State().Number("oTavin.x") - mx;
      if (std::abs(off) <= 1.5 || until(w.State())) break;
      // A blow that leaves him low he heals from before he goes on.
      if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
      // What comes at him while he lines up (a step a wall's corner stops may take a while) he
      // turns on first, unless he runs from it through the open door.
      const bool run = (door.status == 0 || door.leadsTo < 0) && RunsForDoor(w.State(), {mx, my}, door.leadsTo < 0);
      if (w.wary && w.Guarding() && !run && w.Guard(mx, my, false)) continue;
      if (!w.Driver().Step({side ? (off > 0 ? kUp : kDown) : (off > 0 ? kLeft : kRight)})) return false;
    }
    // Pressing on into the doorway (a shut door holds him there) the wary hero turns on what comes
    // at him.
    for (int s = 0; s < 60; ++s) {
      if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
      if (DodgeBlocks(w)) continue;
      const bool run = (door.status == 0 || door.leadsTo < 0) && RunsForDoor(w.State(), {mx, my}, door.leadsTo < 0);
      if (w.wary && w.Guarding() && !run && w.Guard(mx, my, false)) continue;
      if (!w.Driver().Step({key})) return false;
      if (until(w.State())) return true;
    }
  }
  return until(w.State());
}



std::vector<int> BestStep(const std::function<double(double, double)>& score) {
  static const double kDirs[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  double best = 1e18;
  std::vector<int> held;
  for (const auto& dir : kDirs) {
    const double value = score(dir[0], dir[1]);
    if (value >= best) continue;
    best = value;
    held.clear();
    if (dir[0] < 0) held.push_back(kLeft);
    if (dir[0] > 0) held.push_back(kRight);
    if (dir[1] < 0) held.push_back(kUp);
    if (dir[1] > 0) held.push_back(kDown);
  }
  return held;
}

std::vector<int> SafestStep(const Point& hero, const Point& goal, double speed,
                            const std::function<double(double, double)>& bad, const std::function<Point(Point)>& leave) {
  return BestStep([&](double dx, double dy) {
    const Point to = leave({hero.x + dx * speed * 4, hero.y + dy * speed * 4});
    return bad(dx, dy) + std::hypot(goal.x - to.x, goal.y - to.y);
  });
}

bool FightBoss(Walk& w, int limit) {
  switch (int(w.State().Number("global.Level.Index"))) {
    case 3: return FightKnights(w, limit);
    case 7: return FightRovozaz(w, limit);
    case 11: return FightDozazid(w, limit);
    case 13: return FightFinalBoss(w, limit);
    default: return FightRoom(w, "the boss room", limit);
  }
}

bool Dead(const GameState& s) { return s.Number(ItemAmount(kHealth)) <= 0 || s.Number("#oIntro") > 0; }

double Flag(const std::string& text) { return text == "true" ? 1 : text == "false" ? 0 : std::atof(text.c_str()); }

std::vector<double> Numbers(const std::string& one, double missing) {
  std::vector<double> numbers;
  for (const std::string& v : Fields(one)) numbers.push_back(v == "none" || v == "undefined" ? missing : Flag(v));
  return numbers;
}

std::vector<std::vector<double>> Records(const GameState& s, const std::string& item, double missing) {
  std::vector<std::vector<double>> records;
  for (const std::string& one : Parts(s.Text(item))) records.push_back(Numbers(one, missing));
  return records;
}


// The boss room: its boss fought with the sword until no part of it is left, what the fallen boss
// leaves (the heart container, then its crystal, which he holds up) picked up, and out by the door
// the crystal opens in the top wall, which leads down; true once `arrived` holds.
bool PlayBossRoom(Walk& w, const std::function<bool(const GameState&)>& arrived) {
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  // The boss stands still until its fight begins; he waits by the door for it to move.
  const std::string still = w.State().Text("oEnemy[x|y]");
  w.WaitUntil(600, [&](const GameState& s) { return s.Text("oEnemy[x|y]") != still; });
  if (!FightBoss(w, 30000)) return false;
  // The last boss leaves no door: the ending follows.
  if (GameWon(w.State())) return true;
  const auto exitOpen = [&](const GameState& s) {
    if (arrived(s)) return true;
    for (const DoorSeen& d : Doors(s))
      if (d.status == 4 && d.location == "Top") return true;
    return false;
  };
  const auto settle = [&] {
    for (int tries = 0; tries < 20 && !exitOpen(w.State()); ++tries) {
      PickUpItems(w, exitOpen);
      w.WaitUntil(60, [&](const GameState& s) { return exitOpen(s) || !Points(s.Text("oItem[x|y]")).empty(); });
    }
  };
  settle();
  // A box the fallen boss's gifts left up holds the game paused, and the door opens only after
  // it: he reads it away, then waits for the door again.
  const auto boxUp = [](const GameState& s) { return s.Number("#oDialogueBox") > 0; };
  if (!exitOpen(w.State()) && boxUp(w.State())) {
    w.PressUntil(kAlt, [&](const GameState& s) { return !boxUp(s); }, 20, 30);
    settle();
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

// A split room of level 11 has its lower floor in a narrow channel that holds about half the
// room's enemies, each of them hitting for a third of his hearts and more, worms and octoroks
// that take several swings each: a blow's invincibility he spends on swings there leaves him
// among them as it ends. A player spends it on his way instead, walking on past them out of the
// channel (by its stairs or its door) while it covers him, until its last steps.
bool PressesOnInvincible(const GameState& s, int invincibleFor) {
  constexpr double kChannelLevel = 11;
  constexpr int kLastSafeSteps = 20;
  if (s.Number("global.Level.Index") != kChannelLevel || s.Number("global.SaveLevel") == 1 || Flag(s.Text("oTavin.Invincible")) == 0 ||
      invincibleFor <= kLastSafeSteps || s.Number("oTavin.FloorLevel") != 0)
    return false;
  const double state = s.Number("oTavin.State");
  if (state != kStanding && state != kWalking) return false;
  const Point hero{s.Number("oTavin.x"), s.Number("oTavin.y")};
  const std::vector<Box> lower = Levels(s).lower;
  return std::any_of(lower.begin(), lower.end(), [&](const Box& b) { return b.Holds(hero); });
}

// The stairs down: through the level's rooms by its room graph to the room of the floor's exit
// door (the room before the boss's; on a boss floor the boss room, whose boss must fall first) and
// through it; level `next` begins, or the save level the game puts before it. A door he does not
// get through is one he cannot take (a door on the other floor level behind the room's wall, say):
// he goes another way, as a player would. With `fight` the enemies of each room entered are fought
// first; without, the hero walks past them.
bool PlayStairs(Walk& w, int next, bool fight, const std::function<bool(const GameState&)>& stop) {
  // From a save level the stairs lead to the level after it; from any other, to the next level
  // or to the save level the game puts before it.
  const bool fromSaveLevel = w.State().Number("global.SaveLevel") == 1;
  const auto arrived = [next, fromSaveLevel](const GameState& s) {
    return fromSaveLevel ? OnLevel(s, next) && s.Number("global.SaveLevel") == 0
                         : OnLevel(s, next) || s.Number("global.SaveLevel") == 1;
  };
  const double level = w.State().Number("global.Level.Index");
  // Walking past the enemies, he strikes at those that come at him.
  w.SetGuard(!fight);
  // The key into the exit door, once it is seen: a hero who goes in while fighting is walked on
  // down the stairs with it, as a player holds on.
  int exitKey = kUp;
  std::set<std::pair<int, int>> shut;  // (room, room beyond) of the doors he did not get through
  std::set<int> foughtShut;             // the rooms whose enemies he fought to open their doors
  int retries = 0;                      // the times he tried the doors given up again
  int backedOut = 0;                    // the times he left the exit's room by another door
  for (int rooms = 0; rooms < 60; ++rooms) {
    if (Dead(w.State())) {
      w.Note("the hero died on level " + w.State().Text("global.Level.Index") + " in room " +
             w.State().Text("global.CurrentRoomIndex"));
      return false;
    }
    // Through the exit door the next level is built over some steps, its number set last.
    if (w.State().Number("global.Level.Index") != level && !arrived(w.State()))
      w.Driver().HoldUntil({exitKey}, 600, arrived);
    if (arrived(w.State())) {
      w.Reached(OnLevel(w.State(), next) ? "down the stairs: level " + std::to_string(next)
                                         : std::string("down the stairs: the save level"));
      return true;
    }
    if (stop && stop(w.State())) return true;
    const int here = int(w.State().Number("global.CurrentRoomIndex"));
    const bool bossLevel = w.State().Number("global.Level.IsBossLevel") == 1;
    const int exitRoom = int(w.State().Number(bossLevel ? "global.Level.RoomIndex_Boss" : "global.Level.RoomIndex_BossAdjacent"));
    if (bossLevel && here == exitRoom) {
      // Before the boss he heals what his bags can heal; before the last one, which takes his
      // items, by all of them.
      HealBeforeBoss(w, level == 13);
      if (!PlayBossRoom(w, arrived)) return false;
      if (GameWon(w.State())) return true;
      continue;
    }
    // In each room on the way he heals from his bags when hurt enough; until he has bought in a
    // shop, he gathers rupees and looks for one; while hurt, he gathers hearts, and makes for the
    // level's fairy room when one is a few doors off.
    HealWhenHurt(w);
    if (VisitFairyWhenHurt(w)) continue;
    if (!ShopOnTheWay(w)) return false;
    // What he went for may have taken him out of the room, or down the stairs.
    if (w.State().Number("global.CurrentRoomIndex") != here || w.State().Number("global.Level.Index") != level) {
      w.WaitUntil(90, arrived);
      continue;
    }
    std::vector<std::vector<int>> graph = RoomGraph(w.State());
    for (const auto& [from, to] : shut)
      if (size_t(from) < graph.size()) graph[from].erase(std::remove(graph[from].begin(), graph[from].end(), to), graph[from].end());
    std::vector<int> path = RoomPath(graph, here, exitRoom);
    // Going back to a shop, he makes for its room instead, when a way leads there.
    if (w.shopping.backTo >= 0 && (path = RoomPath(graph, here, w.shopping.backTo)).empty())
      w.shopping.backTo = -1, path = RoomPath(graph, here, exitRoom);
    // Some rooms keep their doors shut while their enemies live: with no other way left he fights
    // them and tries the doors again.
    if (path.empty() && !Foes(w.State()).empty() && foughtShut.insert(here).second) {
      if (!FightRoom(w, "level " + w.State().Text("global.Level.Index") + " room " + std::to_string(here) + ", its doors shut"))
        return false;
      for (auto s = shut.begin(); s != shut.end();) s = s->first == here ? shut.erase(s) : std::next(s);
      continue;
    }
    // The doors given up may have been given up too soon (a shove through the wrong doorway, an
    // enemy in the way that has gone): with no way left he tries them all again, twice at most.
    if (path.empty() && !shut.empty() && retries < 2) {
      ++retries;
      shut.clear();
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
    // A room that shut its doors behind him keeps them shut while its enemies live: he fights them
    // before he walks up to a shutter that will not open (and what waits in front of it).
    if (take->status == kShutter && !Foes(w.State()).empty() && foughtShut.insert(here).second) {
      if (!FightRoom(w, "level " + w.State().Text("global.Level.Index") + " room " + std::to_string(here) + ", shut in"))
        return false;
      continue;
    }
    if (std::getenv("BW_WALK_TRACE")) {
      std::string way;
      for (int r : path) way += " " + std::to_string(r);
      std::printf("TRACE stairs step %d room %d way%s door %s to %d status %d (doors %s)\n", w.State().step, here, way.c_str(),
                  take->location.c_str(), take->leadsTo, take->status, w.State().Text(kDoors).c_str());
    }
    const auto left = [here, arrived](const GameState& s) {
      return arrived(s) || s.Number("global.CurrentRoomIndex") != here;
    };
    GatherBeforeLeaving(w);
    if (w.State().Number("global.CurrentRoomIndex") != here || Dead(w.State())) continue;
    // A foe that stands by the exit door backs him out of its room each time he makes for it (his
    // guard keeps him off it, and it stands there again when he comes back): the third time he
    // runs for the door with his guard down, as a player dashes past it for the stairs.
    const bool dash = take->leadsTo < 0 && backedOut >= 2;
    if (dash) w.SetGuard(false);
    const bool through = WalkThrough(w, *take, left);
    if (dash) w.SetGuard(!fight);
    if (!through && !WaitHealing(w, 240, left)) {
      w.Note("the hero did not get through room " + std::to_string(here) + "'s " + take->location + " door (status " +
             std::to_string(take->status) + ") at (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
      if (take->leadsTo < 0) return false;
      shut.insert({here, take->leadsTo});
      continue;
    }
    // The scroll into the next room ends before the keys move him again; what waits there is
    // fought.
    w.WaitUntil(90, [](const GameState&) { return false; });
    CutCurtainBehind(w);
    const int entered = int(w.State().Number("global.CurrentRoomIndex"));
    if (take->leadsTo < 0 && !arrived(w.State()) && w.State().Number("global.Level.Index") == level && entered != here)
      ++backedOut;
    // A way to the door that led him out by another door instead is one he cannot take.
    if (w.State().Number("global.Level.Index") == level && take->leadsTo >= 0 && entered != take->leadsTo)
      shut.insert({here, take->leadsTo});
    if (fight && !arrived(w.State()) && w.State().Number("global.Level.Index") == level && !(bossLevel && entered == exitRoom) &&
        !FightRoom(w, "level " + w.State().Text("global.Level.Index") + " room " + w.State().Text("global.CurrentRoomIndex")))
      return false;
  }
  w.Note("60 rooms on level " + w.State().Text("global.Level.Index") + " and not down the stairs (last in room " +
         w.State().Text("global.CurrentRoomIndex") + ")");
  return false;
}

// Down level after level until the save level, the first place a player can save.
bool PlaySaveLevelStairs(Walk& w) {
  for (int levels = 0; levels < 4; ++levels) {
    if (w.State().Number("global.SaveLevel") == 1) return true;
    if (!PlayStairs(w, int(w.State().Number("global.Level.Index")) + 1, kFightOnTheWay)) return false;
  }
  return w.State().Number("global.SaveLevel") == 1;
}

// A save at the save tent: the hero walks up to it and presses the action key, and the save
// screen opens (it saves as it opens); its first choice, "Quit to Title", leads back to the title,
// its second, "Quit to Desktop", ends the program.
bool PlaySaveAndQuit(Walk& w, std::string* hearts, int* level, bool toDesktop) {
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
  // BW_WALK_KEEP_SAVE=FILE keeps a copy of the Users file as saved, to look at.
  if (const char* keep = std::getenv("BW_WALK_KEEP_SAVE")) {
    std::error_code failed;
    w.WaitUntil(30, [](const GameState&) { return false; });
    const std::string home = w.Driver().Variable("XDG_DATA_HOME");
    if (!home.empty()) fs::copy_file(fs::path(home) / "Brasswick" / "Users", keep, fs::copy_options::overwrite_existing, failed);
  }
  w.WaitUntil(60, [](const GameState&) { return false; });
  if (!toDesktop) {
    if (w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kTitleRoom); }, 3, 300)) return true;
    w.Note("Quit to Title did not lead to the title");
    return false;
  }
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
  const std::string now = HeartsAndItems(w.State());
  if (now == hearts) return true;
  std::string errors;
  if (const std::string home = w.Driver().Variable("XDG_DATA_HOME"); !home.empty()) {
    std::ifstream in(fs::path(home) / "Brasswick" / "Errors.txt");
    errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  w.Note("the game continued with other hearts or items than it saved: saved " + hearts + "; continued with " + now +
         (errors.empty() ? "" : "; the game's Errors.txt: " + errors));
  return false;
}

// The game's options file: the window of a run without a display never has the focus, and with
// the default preference the game pauses while it has none.
void WriteOptions(const fs::path& saveFolder) {
  fs::create_directories(saveFolder);
  std::ofstream(saveFolder / "options.ini") << "[Preferences]\nAltTabPause=0\n";
}

constexpr uint32_t kSeed = 7;
uint32_t Seed() {
  const char* seed = std::getenv("BW_WALK_SEED");
  return seed != nullptr ? uint32_t(std::strtoul(seed, nullptr, 10)) : kSeed;
}

bool PlayOnward(Walk& w, int last) {
  const auto done = [last](const GameState& s) {
    const double level = s.Number("global.Level.Index");
    return level > last || (level == last && s.Number("global.SaveLevel") == 1) || GameWon(s);
  };
  for (int levels = 0; levels < 30 && !done(w.State()); ++levels) {
    const int level = int(w.State().Number("global.Level.Index"));
    // A save level carries the number of the level before it.
    const int next = level + 1;
    if (level == 13 && w.State().Number("global.SaveLevel") == 0 && !PlayFinalGate(w)) return false;
    if (!PlayStairs(w, next, kFightOnTheWay)) return false;
  }
  return done(w.State());
}

std::string DevSaveJson(int level) {
  std::ifstream in(std::string(BW_SOURCE_DIR) + "/tests/support/walk_dev_save.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A heart container from each boss beaten, on top of the four a game starts with and the one
  // the save was made with.
  const int bosses = (level >= 3) + (level >= 7) + (level >= 11) + (level >= 13);
  const auto put = [&text](const std::string& mark, int value) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), std::to_string(value));
  };
  put("@LEVEL@", level);
  put("@BOSSES@", bosses);
  put("@HEARTS@", 4 + bosses);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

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

}  // namespace bw::test::walk

// Test support: the walk's visits to a floor's special rooms, by keys alone: the way there by the
// room graph, and what a player does in each: walks up to the fairy of a fairy room and lets her
// heal him, picks up the gems lying by a gem pond and throws them in from his bag, opens the large
// treasure from below, stands on the mine's cart track while the carts run.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/game_walk.h"
#include "tests/support/x_client.h"

namespace bw::test::walk {

namespace {

inline const std::string kTemplateClasses = "global.Level.Rooms[*].TemplateClass";
inline const std::string kTemplateSubClasses = "global.Level.Rooms[*].TemplateSubClass";
inline const std::string kTemplateNames = "global.Level.Rooms[*].TemplateName";
inline const std::string kFairies = "oFairy_Health[x|y]";
inline const std::string kLargeTreasures = "oTreasureLarge[x|y|image_index]";
inline const std::string kGems = "oItem_Gem[x|y]";
inline const std::string kPonds = "oGemPondWater[x|y|W|H|GID]";
inline const std::string kPondGems = "oGemPondWater.GemsInWater[*]";
inline const std::string kCarts = "oMineCart[id|x|y|Dir]";
inline const std::string kLyingItems = "oItem[x|y|ShopItem|Price_Modified|Class|FloorLevel|object_index|image_index|Index|visible]";
// The gems in the bags, counted by kind.
constexpr int kGemstones = 14;
inline const std::string kGemCounts = ItemAmount(kGemstones) + "[*]";

// The gems in the pond, of all kinds.
double GemsInPond(const GameState& s) {
  double n = 0;
  for (const std::string& one : Parts(s.Text(kPondGems))) n += std::atof(one.c_str());
  return n;
}

// For looking at the stops (BW_WALK_PICTURES=FOLDER, with the program in a real window on
// BW_WALK_X_DISPLAY, else DISPLAY): the window's picture saved as FOLDER/NAME.png, after a moment
// for it to show.
void Picture(const std::string& name) {
  const char* folder = std::getenv("BW_WALK_PICTURES");
  const char* display = std::getenv("BW_WALK_X_DISPLAY");
  if (display == nullptr || *display == '\0') display = std::getenv("DISPLAY");
  if (folder == nullptr || display == nullptr) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  XClient x(display);
  CBitmap32 picture;
  std::vector<uint8_t> png;
  if (!x.Ready() || !x.Capture(x.TopWindow(), &picture) || !Graphics_ImageEncodePng(picture, &png)) return;
  std::ofstream(fs::path(folder) / (name + ".png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
}

// A box a pickup or a sign opened, read and closed.
void CloseBoxes(Walk& w) {
  for (int tries = 0; tries < 20 && w.State().Number("#oDialogueBox") > 0; ++tries)
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 1, 30);
}

}  // namespace

std::vector<std::string> SpecialsItems() {
  return {kTemplateClasses, kTemplateSubClasses, kTemplateNames, kFairies, "#oFairy_Health", kLargeTreasures,
          kGems, kPonds, kPondGems, "#oRazi", "#oGem", "oGem.z", "oTavin.ItemHolding", "oTavin.Facing", kCarts, "#oMineCart",
          "oHUD.AddHealth", "global.Level.Rooms[*].Secret", kGemCounts};
}

int SpecialRoom(const GameState& s, int templateClass, int subclass, const std::string& name) {
  const std::vector<std::string> classes = Parts(s.Text(kTemplateClasses));
  const std::vector<std::string> subclasses = Parts(s.Text(kTemplateSubClasses));
  const std::vector<std::string> names = Parts(s.Text(kTemplateNames));
  for (size_t r = 0; r < classes.size() && r < subclasses.size(); ++r) {
    if (Flag(classes[r]) != templateClass || Flag(subclasses[r]) != subclass) continue;
    if (!name.empty() && (r >= names.size() || names[r] != "\"" + name + "\"")) continue;
    return int(r);
  }
  return -1;
}

bool WalkToRoom(Walk& w, int room) {
  const double level = w.State().Number("global.Level.Index");
  const auto there = [room](const GameState& s) { return s.Number("global.CurrentRoomIndex") == room; };
  std::vector<std::pair<int, int>> shut;  // (room, room beyond) of the doors he did not get through
  w.SetGuard(true);
  for (int rooms = 0; rooms < 40; ++rooms) {
    if (there(w.State())) return true;
    if (Dead(w.State()) || w.State().Number("global.Level.Index") != level) {
      w.Note("the hero left level " + std::to_string(int(level)) + " on his way to room " + std::to_string(room));
      return false;
    }
    const int here = int(w.State().Number("global.CurrentRoomIndex"));
    std::vector<std::vector<int>> graph = RoomGraph(w.State());
    for (const auto& [from, to] : shut)
      if (size_t(from) < graph.size()) graph[from].erase(std::remove(graph[from].begin(), graph[from].end(), to), graph[from].end());
    const std::vector<int> path = RoomPath(graph, here, room);
    if (path.size() < 2) {
      w.Note("no way by the room graph from room " + std::to_string(here) + " to room " + std::to_string(room));
      return false;
    }
    const std::vector<DoorSeen> doors = Doors(w.State());
    const DoorSeen* take = nullptr;
    for (const DoorSeen& d : doors)
      if (d.leadsTo == path[1]) take = &d;
    if (take == nullptr) {
      w.Note("room " + std::to_string(here) + " shows no door toward room " + std::to_string(path[1]));
      return false;
    }
    const auto left = [here](const GameState& s) { return s.Number("global.CurrentRoomIndex") != here; };
    if (!WalkThrough(w, *take, left) && !w.WaitUntil(240, left)) {
      shut.push_back({here, take->leadsTo});
      continue;
    }
    // The scroll into the next room ends before the keys move him again.
    w.WaitUntil(90, [](const GameState&) { return false; });
  }
  return there(w.State());
}

bool PlayFairy(Walk& w, FairyVisit* visit) {
  const std::vector<Point> fairies = Points(w.State().Text(kFairies));
  if (fairies.empty()) {
    w.Note("no fairy in room " + w.State().Text("global.CurrentRoomIndex"));
    return false;
  }
  visit->before = w.State().Number(ItemAmount(kHealth));
  const auto talking = [](const GameState& s) { return s.Number("#oDialogueBox") > 0; };
  // Within her reach she speaks.
  if (!w.WalkTo(fairies[0].x, fairies[0].y + 30, 8, 1500, talking) && !w.WaitUntil(120, talking)) {
    w.Note("the fairy did not speak to the hero at (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
    return false;
  }
  // Her box holds him until the player closes it; he is held still while her trail flies to him,
  // healed, and free again once she has gone.
  w.WaitUntil(30, [](const GameState&) { return false; });
  Picture("fairy_speaks");
  visit->stateWhileTalking = w.State().Number("oTavin.State");
  visit->boxWaited = talking(w.State());
  for (int tries = 0; tries < 20 && talking(w.State()); ++tries)
    w.PressUntil(kAlt, [&](const GameState& s) { return !talking(s); }, 1, 30);
  const double max = w.State().Number(ItemAmount(kContainers));
  int held = 0, steps = 0, healedAt = -1;
  for (; steps < 1200 && w.State().Number("#oFairy_Health") > 0; ++steps) {
    const GameState& s = w.State();
    if (healedAt < 0) {
      // She holds him from the step after the one in which her box closed.
      if (steps > 0 && s.Number("oTavin.State") != 0) ++held;
      if (s.Number(ItemAmount(kHealth)) == max) {
        healedAt = steps;
        visit->shownAtHeal = s.Number("oHUD.AddHealth");
        Picture("fairy_heals");
      }
    }
    if (!w.Driver().Step({})) return false;
  }
  if (w.State().Number("#oFairy_Health") > 0 || healedAt < 0) {
    w.Note("the fairy did not heal the hero and leave (health " + w.State().Text(ItemAmount(kHealth)) + ")");
    return false;
  }
  visit->freeWhileHealing = held;
  visit->leftAfter = steps - healedAt;
  w.WaitUntil(10, [](const GameState&) { return false; });
  visit->after = w.State().Number(ItemAmount(kHealth));
  Picture("fairy_gone");
  visit->stateAfter = w.State().Number("oTavin.State");
  w.Reached("healed by the fairy: health " + std::to_string(visit->before) + " to " + std::to_string(visit->after) +
            " of " + std::to_string(max) + ", she left " + std::to_string(visit->leftAfter) + " steps later");
  return true;
}

bool VisitFairyWhenHurt(Walk& w) {
  const GameState& now = w.State();
  // Down to half his hearts a fairy a few doors off pays for the way there and back, whose rooms
  // have their enemies again each time he comes in; with more left, or further off, it does not.
  constexpr double kHalfHisHearts = 0.5;
  constexpr size_t kDoorsAway = 3;
  const double health = now.Number(ItemAmount(kHealth)), most = now.Number(ItemAmount(kContainers));
  if (std::isnan(health) || std::isnan(most) || health <= 0 || health > most * kHalfHisHearts) return false;
  constexpr int kSpecialRooms = 8, kFairyRoom = 0;
  const int room = SpecialRoom(now, kSpecialRooms, kFairyRoom);
  if (room < 0) return false;
  const std::vector<int> way = RoomPath(RoomGraph(now), int(now.Number("global.CurrentRoomIndex")), room);
  if (way.empty() || way.size() > kDoorsAway + 1) return false;
  // A secret room's way in is hidden: he does not know of it.
  const std::vector<std::string> secret = Parts(now.Text("global.Level.Rooms[*].Secret"));
  if (size_t(room) >= secret.size() || std::atoi(secret[room].c_str()) != -1) return false;
  if (!w.fairiesSought.insert("level " + now.Text("global.Level.Index") + " room " + std::to_string(room)).second) return false;
  if (!WalkToRoom(w, room)) return true;
  // The scroll in may end before the room's creatures show.
  w.WaitUntil(30, [](const GameState& s) { return s.Number("#oFairy_Health") > 0; });
  if (w.State().Number("#oFairy_Health") > 0) {
    FairyVisit visit;
    PlayFairy(w, &visit);
    return true;
  }
  // Some fairy rooms hold small fairies instead, that fly about the room: each one he touches is
  // his, to heal him when he needs it. He goes after the nearest, looking again as it flies on.
  constexpr int kFairyItem = 12;
  const auto fairies = [](const GameState& s) {
    std::vector<Point> at;
    for (const std::vector<double>& f : Records(s, kLyingItems, NAN))
      if (f.size() == 10 && f[4] == kFairyItem) at.push_back({f[0], f[1]});
    return NearestFirst(s, at);
  };
  for (int looks = 0; looks < 60 && !Dead(w.State()); ++looks) {
    const std::vector<Point> left = fairies(w.State());
    if (left.empty()) break;
    int taken = 0;
    w.WalkTo(left[0].x, left[0].y, 2, 60, [&](const GameState&) { return ++taken > 12; });
  }
  w.Reached("the fairy room " + std::to_string(room) + ": " + std::to_string(fairies(w.State()).size()) +
            " small fairies left, health " + std::to_string(health) + " to " + w.State().Text(ItemAmount(kHealth)));
  return true;
}

bool PlayGemPond(Walk& w, GemPondVisit* visit) {
  const std::vector<std::vector<double>> ponds = Records(w.State(), kPonds);
  if (ponds.empty() || ponds[0].size() < 4) {
    w.Note("no pond in room " + w.State().Text("global.CurrentRoomIndex"));
    return false;
  }
  const double px = ponds[0][0], py = ponds[0][1], pw = ponds[0][2], ph = ponds[0][3];
  const double start = GemsInPond(w.State());
  // The gems lying about picked up, to the bags.
  for (int tries = 0; tries < 8; ++tries) {
    const std::vector<Point> gems = NearestFirst(w.State(), Points(w.State().Text(kGems)));
    if (gems.empty()) break;
    const std::string before = w.State().Text(kGems);
    w.WalkTo(gems[0].x, gems[0].y - 4, 2, 600, [&](const GameState& s) { return s.Text(kGems) != before; });
    w.WaitUntil(20, [](const GameState&) { return false; });
  }
  for (int throws = 0; throws < 6; ++throws) {
    // The gems equipped (a kind used up leaves its slot empty); below the pond, right of the sign
    // at the middle of its foot, where the sign's wall does not stop a gem in flight, facing up,
    // the item key takes a gem out of the bag into his hands and the action key throws it. Thrown
    // up, a gem comes down some 65 pixels above his feet: he stands that far below the water's
    // middle.
    CloseBoxes(w);
    if (!Equip(w, kGemstones)) return false;
    const double tx = px + pw / 2 + 18 + 4 * (throws % 2), ty = py + ph / 2 + 65 + 6 * (throws / 2) - 6;
    w.WalkTo(tx, ty, 2, 900, [](const GameState&) { return false; });
    w.Driver().HoldUntil({kUp}, 2, [](const GameState&) { return false; });
    w.Driver().Step({});
    Picture("pond_before_throw_" + std::to_string(throws));
    const auto holding = [](const GameState& s) { return s.Number("#oGem") > 0; };
    if (!w.PressUntil(kZ, holding, 3, 30)) {
      w.Note("the item key gave the hero no gem to hold (gems in the bags: " + w.State().Text(kGemCounts) + ")");
      return false;
    }
    w.WaitUntil(40, [](const GameState& s) { return s.Number("oTavin.State") != 6; });
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oGem") == 0 || s.Number("oGem.z") > 20; }, 1, 150);
    Picture("pond_gem_in_flight_" + std::to_string(throws));
    w.WaitUntil(150, [](const GameState& s) { return s.Number("#oGem") == 0; });
    // The second gem's landing calls up the Razi, who takes the pond's two gems for his prize.
    const bool razi = w.State().Number("#oRazi") > 0;
    if (GemsInPond(w.State()) > start + visit->landed || razi) {
      ++visit->landed;
      w.Reached("a gem thrown into the pond from (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") +
                "): " + (razi ? std::string("its Razi comes up for the two") : std::to_string(int(GemsInPond(w.State()))) + " in it"));
      // A second one calls the pond's Razi up: he thanks the hero in a box, hands over a prize
      // and dives again.
      if (razi) {
        visit->raziCame = true;
        w.WaitUntil(200, [](const GameState&) { return false; });
        Picture("pond_razi_comes_up");
        visit->thanked = w.WaitUntil(600, [](const GameState& s) { return s.Number("#oDialogueBox") > 0; });
        Picture("pond_razi_thanks");
        CloseBoxes(w);
        w.WaitUntil(600, [](const GameState& s) { return s.Number("#oRazi") == 0; });
        w.Reached(std::string("the pond's Razi ") + (visit->thanked ? "thanked the hero and " : "") + "went down again");
        return true;
      }
      double left = 0;
      for (const std::string& one : Parts(w.State().Text(kGemCounts))) left += std::atof(one.c_str());
      if (left == 0) return true;
      continue;
    }
    w.Note("a gem thrown from (" + std::to_string(int(tx)) + ", " + std::to_string(int(ty)) + ") landed at " +
           w.State().Text(kGems));
    // The gem that missed picked up again.
    const std::vector<Point> missed = NearestFirst(w.State(), Points(w.State().Text(kGems)));
    if (!missed.empty()) {
      const std::string before = w.State().Text(kGems);
      w.WalkTo(missed[0].x, missed[0].y - 4, 2, 600, [&](const GameState& s) { return s.Text(kGems) != before; });
    }
  }
  if (visit->landed > 0) return true;
  w.Note("no gem landed in the pond at (" + std::to_string(int(px)) + ", " + std::to_string(int(py)) + ")");
  return false;
}

bool PlayLargeTreasure(Walk& w) {
  const std::vector<std::vector<double>> chests = Records(w.State(), kLargeTreasures);
  if (chests.empty() || chests[0].size() < 3) {
    w.Note("no large treasure in room " + w.State().Text("global.CurrentRoomIndex"));
    return false;
  }
  const double cx = chests[0][0] + 16, cy = chests[0][1] + 24;
  const auto open = [](const GameState& s) {
    const std::vector<std::vector<double>> c = Records(s, kLargeTreasures);
    return !c.empty() && c[0].size() >= 3 && c[0][2] == 1;
  };
  for (int tries = 0; tries < 4 && !open(w.State()); ++tries) {
    w.WalkTo(cx, cy + 14 + 2 * tries, 2, 900, open);
    w.Driver().Step({kUp});
    w.Driver().Step({});
    if (tries == 0) Picture("treasure_before");
    w.PressUntil(kAlt, open, 2, 60);
  }
  if (!open(w.State())) {
    w.Note("the large treasure did not open with the hero at (" + w.State().Text("oTavin.x") + ", " +
           w.State().Text("oTavin.y") + ")");
    return false;
  }
  w.Reached("the large treasure opened");
  // What it held comes out of it; the box it shows is closed.
  w.WaitUntil(120, [](const GameState& s) { return s.Number("#oDialogueBox") > 0; });
  Picture("treasure_open");
  CloseBoxes(w);
  return true;
}

bool PlayMineCarts(Walk& w, double* travelled) {
  const auto carts = [](const GameState& s) { return Records(s, kCarts); };
  if (!w.WaitUntil(300, [&](const GameState& s) { return !carts(s).empty(); })) {
    w.Note("no cart in room " + w.State().Text("global.CurrentRoomIndex"));
    return false;
  }
  // He goes to stand on the track, just behind the nearest cart, as the carts roll past and
  // through him (they are scenery: nothing stops them but their track's pieces).
  const std::vector<double> nearest = carts(w.State())[0];
  if (nearest.size() >= 3) w.WalkTo(nearest[1] - 24, nearest[2] + 12, 6, 900, [](const GameState&) { return false; });
  // Each cart followed by its instance while he stands there: how far the farthest went.
  std::map<double, std::vector<double>> first;
  double most = 0;
  for (int step = 0; step < 480; ++step) {
    for (const std::vector<double>& c : carts(w.State())) {
      if (c.size() < 3) continue;
      const auto [at, fresh] = first.insert({c[0], c});
      if (!fresh) most = std::max(most, std::hypot(c[1] - at->second[1], c[2] - at->second[2]));
    }
    if (step % 160 == 0) Picture("mine_carts_" + std::to_string(step / 160));
    if (!w.Driver().Step({})) return false;
  }
  *travelled = most;
  w.Reached("the mine's carts run: " + std::to_string(first.size()) + " carts seen, the farthest " +
            std::to_string(int(most)) + " pixels in 480 steps");
  return most > 0;
}

}  // namespace bw::test::walk

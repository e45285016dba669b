// The walk's shopping: on the way down the hero gathers the rupees (and, while hurt, the hearts)
// that lie about the rooms he passes (on the floor, in the chests he opens and the pots he lifts and
// throws), and in the first
// shop he comes to once he can pay for its cheapest item he buys it as a player does: he walks up
// to the counter below the item, faces it, presses the action key, and answers the keeper's "ITEM:
// N rupees" with Buy. The money leaves his purse through the HUD, the item goes to his inventory.

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "tests/support/game_walk.h"
#include "tests/support/walk_village.h"

namespace bw::test::walk {

namespace {

constexpr int kRupeeClass = 40;
// The rupees in the purse, and those still counting in or out on the HUD.
const std::string kRupees = ItemAmount(kRupeeClass);
const std::string kCounting = "oHUD.AddRupees";
// The items lying in the room: where, whether one is for sale and at what price, its class and
// floor level, and whether it shows; and their names, in the same order.
const std::string kGoods = "oItem[x|y|ShopItem|Price_Modified|Class|FloorLevel|object_index|image_index|Index|visible]";
// A treasure chest is an item of its own kind; its first picture is the closed chest. A shop may
// sell one (its item class), which opens as it is bought. A chest the room's switch is to reveal
// stands unseen (and walked through) until the switch is worked, and no key opens it before.
constexpr int kChest = 209, kTreasureChest = 45;
const std::string kGoodsNames = "oItem[Name]";
// What he holds over his head.
const std::string kHolding = "oTavin.ItemHolding";
// The records of every item class in the player's inventory, to tell what a purchase added.
const std::string kClassAmounts = "global.Inventory.ItemData[*].Amount";
// The amounts of the classes kept per kind (orbs, bombs, gems, ...), every kind of each.
const std::string kKindAmounts = "global.Inventory.ItemData[*].Amount[*]";
const std::string kClassIndexes = "global.Inventory.ItemData[*].Index";
// An extra inventory slot is no item in a bag: it unlocks one of the main bag's locked slots.
constexpr int kExtraSlot = 2;
const std::string kMainBagLocks = "global.Inventory.Bags[5].Slots[*].Locked";
// The size of each room of the level (0: one cell), and whether it is a secret room (-1: none),
// whose door the map does not show.
const std::string kRoomSizes = "global.Level.Rooms[*].SizeIndex";
const std::string kSecretRooms = "global.Level.Rooms[*].Secret";
// Every room's template class: the special rooms (class 8 and up) hold no house door.
const std::string kRoomTemplateClasses = "global.Level.Rooms[*].TemplateClass";
constexpr int kFirstSpecialClass = 8, kVillage = 6;
// Whether he is inside a house, and the room whose door he came in by.
const std::string kInside = "oTavin.House_Inside", kOutside = "oTavin.House_OldRoomIndex";

// A list item's instances, each as its ':'-joined fields.
std::vector<std::vector<std::string>> Fields(const GameState& s, const std::string& item) {
  std::vector<std::vector<std::string>> all;
  for (const std::string& one : Parts(s.Text(item))) all.push_back(walk::Fields(one));
  return all;
}

Box RoomBox(const GameState& s) {
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  return {rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")};
}

// The points of a list item "x:y:FloorLevel/..." in the room he is in and on his floor level.
std::vector<Point> OnHisFloor(const GameState& s, const std::string& item) {
  const Box room = RoomBox(s);
  const std::string level = s.Text("oTavin.FloorLevel");
  std::vector<Point> points;
  for (const std::vector<std::string>& f : Fields(s, item)) {
    if (f.size() < 3) continue;
    const Point p{std::atof(f[0].c_str()), std::atof(f[1].c_str())};
    if (room.Holds(p) && (f[2] == level || f[2] == "none")) points.push_back(p);
  }
  return points;
}

// One item on a shop's counter.
struct Offer {
  Point at;
  double price;
  int itemClass, kind;
  std::string name;
};

// The goods for sale in the room he is in, on his floor level, cheapest first.
std::vector<Offer> Goods(const GameState& s) {
  const Box room = RoomBox(s);
  const std::string level = s.Text("oTavin.FloorLevel");
  const std::vector<std::vector<std::string>> all = Fields(s, kGoods);
  const std::vector<std::string> names = Parts(s.Text(kGoodsNames));
  std::vector<Offer> goods;
  for (size_t i = 0; i < all.size(); ++i) {
    const std::vector<std::string>& f = all[i];
    if (f.size() < 8 || Flag(f[2]) != 1) continue;
    const Point p{std::atof(f[0].c_str()), std::atof(f[1].c_str())};
    if (!room.Holds(p) || (f[5] != level && f[5] != "none")) continue;
    std::string name = i < names.size() ? names[i] : "";
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    goods.push_back({p, std::atof(f[3].c_str()), std::atoi(f[4].c_str()), f.size() > 8 ? std::atoi(f[8].c_str()) : -1, name});
  }
  std::stable_sort(goods.begin(), goods.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
  return goods;
}

// What the inventory holds of a class: its record's amount and index, and the bag slots holding it.
std::string Holding(const GameState& s, int itemClass) {
  const std::vector<std::string> amounts = Parts(s.Text(kClassAmounts)), indexes = Parts(s.Text(kClassIndexes));
  // The bag slots holding it, and how many they hold (the amounts of some classes are kept per
  // kind, and a state line shows such a list only by its length).
  int slots = 0;
  double inSlots = 0;
  const std::vector<std::string> classes = Parts(s.Text(kBagItems[0])), held = Parts(s.Text(kBagItems[2]));
  for (size_t i = 0; i < classes.size(); ++i)
    if (classes[i] != "none" && std::atoi(classes[i].c_str()) == itemClass) {
      ++slots;
      if (i < held.size()) inSlots += Flag(held[i]);
    }
  const auto at = [&](const std::vector<std::string>& v) { return size_t(itemClass) < v.size() ? v[itemClass] : "?"; };
  // Bombs are counted by kind; the main bag's slots by whether they are locked.
  const std::string bombs = itemClass == kBombs ? "|" + std::to_string(Bombs(s)) : "";
  const std::string locks = itemClass == kExtraSlot ? "|" + s.Text(kMainBagLocks) : "";
  // A class kept per kind shows its record's amounts as a list: then the kinds' amounts tell.
  const std::string kinds = at(amounts).rfind("array(", 0) == 0 ? "|" + s.Text(kKindAmounts) : "";
  return at(amounts) + "|" + at(indexes) + "|" + std::to_string(slots) + "|" + std::to_string(inSlots) + bombs + locks + kinds;
}

std::string Where(const GameState& s) {
  return "level " + s.Text("global.Level.Index") + " room " + s.Text("global.CurrentRoomIndex");
}
std::string RoomKey(const GameState& s, int room) { return "level " + s.Text("global.Level.Index") + " room " + std::to_string(room); }

// The room of the level's store house (a house of the village's template class, 4, or of the
// mine's, 5), -1 where the level has none.
int StoreRoom(const GameState& s) {
  for (const int templateClass : {4, 5})
    if (const int room = SpecialRoom(s, templateClass, 1, "Store"); room >= 0) return room;
  return -1;
}

// Waits until the coins have counted into (or out of) the purse.
void LetCoinsCount(Walk& w) {
  w.WaitUntil(600, [](const GameState& s) { return s.Number(kCounting) == 0 || std::isnan(s.Number(kCounting)); });
}

// Whether an item of the room shows (a record without the field counts as shown).
bool ChestShows(const std::vector<std::string>& f) { return f.size() < 10 || Flag(f[9]) != 0; }

// What lies about on his floor and is not for sale: coins, hearts, bombs and the like; or, with
// `chests`, the treasure chests not yet opened. Under the curse that makes hearts hurt him he
// leaves the hearts lying.
std::vector<Point> LyingAbout(const GameState& s, bool chests = false) {
  const Box room = RoomBox(s);
  const std::string level = s.Text("oTavin.FloorLevel");
  const bool heartsHurt = CursedBy(s, kHurtingHeartsCurse);
  std::vector<Point> points;
  for (const std::vector<std::string>& f : Fields(s, kGoods)) {
    if (f.size() < 8 || Flag(f[2]) == 1 || (std::atoi(f[6].c_str()) == kChest) != chests) continue;
    if (heartsHurt && std::atoi(f[4].c_str()) == kHealth) continue;
    if (chests && (Flag(f[7]) != 0 || !ChestShows(f))) continue;  // opened already, or not yet revealed
    const Point p{std::atof(f[0].c_str()), std::atof(f[1].c_str())};
    if (room.Holds(p) && (f[5] == level || f[5] == "none")) points.push_back(p);
  }
  return points;
}

// The points out of the ground the guru bars sweep: what lies there he leaves.
std::vector<Point> Unswept(const GameState& s, const std::vector<Point>& points) {
  const std::vector<Box> sweeps = GuruSweeps(s);
  std::vector<Point> kept;
  for (const Point& p : points)
    if (std::none_of(sweeps.begin(), sweeps.end(), [&](const Box& b) { return b.Holds(p); })) kept.push_back(p);
  return kept;
}

// The points no enemy on his floor stands near: what lies beside one a careful hero leaves.
std::vector<Point> ClearOfFoes(const GameState& s, const std::vector<Point>& points, double near = 32) {
  const std::string level = s.Text("oTavin.FloorLevel");
  std::vector<Point> foes;
  for (const std::string& one : FoesWithLevels(s)) {
    const std::string on = one.substr(one.rfind(':') + 1);
    if (on == level || on == "2")
      for (const Point& p : Points(one)) foes.push_back(p);
  }
  std::vector<Point> kept;
  for (const Point& p : points)
    if (std::none_of(foes.begin(), foes.end(), [&](const Point& f) { return std::hypot(f.x - p.x, f.y - p.y) < near; }))
      kept.push_back(p);
  return kept;
}

// The enemies on his floor of the room he is in that his sword can fell.
size_t FoesOnHisFloor(const GameState& s) {
  const std::string level = s.Text("oTavin.FloorLevel");
  size_t n = 0;
  for (const std::string& one : FoesWithLevels(s))
    if (one.substr(one.rfind(':') + 1) == level) ++n;
  return n;
}

// How far from any enemy a chest must stand for a careful hero to go for it while enemies walk his
// floor.
constexpr double kChestWary = 80;

// He walks onto what lies about on his floor, nearest first; `wary`, only onto what no enemy
// stands near.
void PickUpWhatLies(Walk& w, bool wary = false) {
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  for (int tries = 0; tries < 24; ++tries) {
    std::vector<Point> lying = Unswept(w.State(), LyingAbout(w.State()));
    if (wary) lying = ClearOfFoes(w.State(), lying);
    lying = NearestFirst(w.State(), lying);
    if (lying.empty() || w.State().Text("global.CurrentRoomIndex") != room) return;
    const std::string before = w.State().Text(kGoods);
    WalkOnLevel(w, Levels(w.State()), lying[0].x, lying[0].y, 2, 300, [&](const GameState& s) {
      return s.Text(kGoods) != before || s.Text("global.CurrentRoomIndex") != room;
    });
    w.WaitUntil(10, [](const GameState&) { return false; });
    if (w.State().Text(kGoods) == before) {
      w.Reached("what lay at (" + std::to_string(int(lying[0].x)) + ", " + std::to_string(int(lying[0].y)) + ") in " +
                Where(w.State()) + " not got, the hero at (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
      return;  // one he does not get: he leaves the rest
    }
  }
}

// The points nearest first, but for those he tried and failed at.
std::vector<Point> Untried(const GameState& s, const std::vector<Point>& points, const std::set<std::pair<int, int>>& failed) {
  std::vector<Point> left;
  for (const Point& p : NearestFirst(s, points))
    if (failed.count({int(p.x), int(p.y)}) == 0) left.push_back(p);
  return left;
}

// He holds up what he got and reads its message through with the action key.
void ReadThrough(Walk& w) {
  constexpr int kHoldingUp = 9;
  for (int t = 0; t < 20 && (w.State().Number("#oDialogueBox") > 0 || w.State().Number("oTavin.State") == kHoldingUp); ++t)
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0 && s.Number("oTavin.State") != kHoldingUp; }, 1, 30);
}

// He opens the treasure chests on his floor: up against one from below, facing it, the action key
// lifts its lid, and what it held he holds up (its message read through).
void OpenChests(Walk& w) {
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  std::set<std::pair<int, int>> failed;
  for (int tries = 0; tries < 6; ++tries) {
    std::vector<Point> chests = Untried(w.State(), Unswept(w.State(), LyingAbout(w.State(), true)), failed);
    // Where enemies walk his floor, a careful hero goes for a chest only with most of his hearts
    // and none of them near it.
    if (w.careful && FoesOnHisFloor(w.State()) > 0)
      chests = w.State().Number(ItemAmount(kHealth)) < w.State().Number(ItemAmount(kContainers)) * 2 / 3
                   ? std::vector<Point>{}
                   : ClearOfFoes(w.State(), chests, kChestWary);
    if (chests.empty() || w.State().Text("global.CurrentRoomIndex") != room) return;
    const Point chest = chests[0];
    const std::string before = w.State().Text(kGoods);
    const auto opened = [&](const GameState& s) { return s.Text(kGoods) != before || s.Number("#oDialogueBox") > 0; };
    WalkOnLevel(w, Levels(w.State()), chest.x, chest.y + 14, 2, 600, opened);
    w.Driver().HoldUntil({kUp}, 6, opened);
    w.PressUntil(kAlt, opened, 2, 30);
    const std::string at = " at (" + std::to_string(int(chest.x)) + ", " + std::to_string(int(chest.y)) + ") in " + Where(w.State());
    if (!opened(w.State())) {
      failed.insert({int(chest.x), int(chest.y)});
      w.Reached("a chest" + at + " did not open with the hero at (" + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
      continue;
    }
    // The item held up and its message: read through, as after a purchase.
    const double purse = Rupees(w.State()), attack = AttackPoints(w.State()), defence = DefencePoints(w.State());
    w.WaitUntil(60, [](const GameState& s) { return s.Number("#oDialogueBox") > 0; });
    ReadThrough(w);
    PickUpWhatLies(w);
    w.Reached("a chest opened" + at + ": rupees " + std::to_string(int(purse)) + " to " + std::to_string(int(Rupees(w.State()))) +
              ", attack " + std::to_string(int(attack)) + " to " + std::to_string(int(AttackPoints(w.State()))) + ", defence " +
              std::to_string(int(defence)) + " to " + std::to_string(int(DefencePoints(w.State()))));
  }
}

// For the record of his round: the closed chests of the room he is in, on any floor level, where
// they stand and on which floor (his own floor given), with the coins lying about.
void ChestsLeft(Walk& w, const std::string& when) {
  const Box room = RoomBox(w.State());
  std::string chests;
  int coins = 0;
  for (const std::vector<std::string>& f : Fields(w.State(), kGoods)) {
    if (f.size() < 8 || Flag(f[2]) == 1) continue;
    const Point p{std::atof(f[0].c_str()), std::atof(f[1].c_str())};
    if (!room.Holds(p)) continue;
    if (std::atoi(f[6].c_str()) == kChest && Flag(f[7]) == 0)
      chests += " (" + f[0] + ", " + f[1] + ") floor " + f[5] + (ChestShows(f) ? "" : ", behind the switch") + ";";
    if (std::atoi(f[4].c_str()) == kRupeeClass) ++coins;
  }
  if (!chests.empty() || coins > 0)
    w.Reached("closed chests " + when + " " + Where(w.State()) + " (he on floor " + w.State().Text("oTavin.FloorLevel") + "):" +
              chests + " " + std::to_string(coins) + " coins lying");
}

// He lifts the pots on his floor and throws them, nearest first, as a player does whose sword is
// too weak to break them: up against a pot from below (from above, or a side, when that side is
// blocked), the action key lifts it and shows what it hid, the action key again throws it to pieces,
// and the coins among what it held he picks up.
void LiftPots(Walk& w) {
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  const auto carrying = [](const GameState& s) {
    const std::string held = s.Text(kHolding);
    return held != "none" && held != "-4" && held != "noone";
  };
  std::set<std::pair<int, int>> failed;
  for (int tries = 0; tries < 16; ++tries) {
    const std::vector<Point> pots = Untried(w.State(), Unswept(w.State(), OnHisFloor(w.State(), kPotLevels)), failed);
    if (pots.empty() || w.State().Text("global.CurrentRoomIndex") != room) return;
    const Point pot = pots[0];
    // Where he stands against the pot's box (16 wide, from 12 above its point to 4 below) and
    // the key that faces it.
    const struct {
      double dx, dy;
      int key;
    } sides[] = {{0, 16, kUp}, {0, -6, kDown}, {-15, 6, kRight}, {15, 6, kLeft}};
    bool lifted = false;
    for (const auto& side : sides) {
      const double tx = pot.x + side.dx, ty = pot.y + side.dy;
      if (!WalkOnLevel(w, Levels(w.State()), tx, ty, 2, 300, carrying) && !carrying(w.State())) continue;
      w.Driver().HoldUntil({side.key}, 6, carrying);
      w.PressUntil(kAlt, carrying, 2, 30);
      if ((lifted = carrying(w.State()))) break;
    }
    if (!lifted) {
      failed.insert({int(pot.x), int(pot.y)});
      continue;
    }
    w.WaitUntil(20, [](const GameState&) { return false; });
    w.PressUntil(kAlt, [&](const GameState& s) { return !carrying(s); }, 3, 30);
    w.WaitUntil(60, [](const GameState&) { return false; });
    PickUpWhatLies(w);
  }
}

// The shop's counter: he walks up to it below `offer`, round what stands between (a monument in
// front of the counter, say), faces it, and presses the action key; the keeper's question opens.
// He answers Buy (the first answer); a refusal he reads through. Where the wall beside the
// counter keeps him from standing right below the item (the end of a counter that meets the
// room's wall, say), he tries a little to either side; where none of that lets him ask, the item
// is out of his reach (`outOfReach`), as is every item of a shop whose room his way to the counter
// took him out of (by a doorway beside it): he goes on from where he is. Fallen on the way, he
// fails.
bool AskFor(Walk& w, const Offer& offer, bool* outOfReach) {
  constexpr int kFallen = 4;
  const auto asking = [](const GameState& s) { return s.Number("#oDialogueBox") > 0; };
  *outOfReach = false;
  bool opened = false;
  const std::string room = w.State().Text("global.CurrentRoomIndex");
  for (const double dx : {0.0, 7.0, -7.0}) {
    if (!WalkOnLevel(w, Levels(w.State()), offer.at.x + dx, offer.at.y + 36, 2, 1500, asking)) {
      if (w.State().Number("oTavin.State") == kFallen) return false;
      if (w.State().Text("global.CurrentRoomIndex") != room) break;
      continue;
    }
    w.Driver().HoldUntil({kUp}, 20, [](const GameState&) { return false; });
    if ((opened = w.PressUntil(kAlt, asking, 4, 20))) break;
  }
  if (!opened) {
    w.Reached("the action key at the counter below " + offer.name + " asked nothing (hero at " + w.State().Text("oTavin.x") +
              ", " + w.State().Text("oTavin.y") + "): out of his reach");
    *outOfReach = true;
    return false;
  }
  const auto question = [](const GameState& s) {
    return s.Number("#oDialogueBox") == 0 || (s.Number("oDialogueBox.Status") == 4 && s.Number("oDialogueBox.InputChoice") == 0);
  };
  const bool asked = w.WaitUntil(120, question);
  if (asked && w.State().Number("#oDialogueBox") == 0) {
    w.Note("the keeper's box below " + offer.name + " closed before it asked anything");
    return false;
  }
  if (asked && w.shopping.asked) w.shopping.asked();
  // Buy is the first answer. A keeper who will not sell it to him says so without asking: a page
  // he reads through, as he does a refusal after Buy; a sale closes the box at once.
  if (asked) w.PressUntil(kAlt, [](const GameState& s) { return s.Number("oDialogueBox.Status") != 4; }, 3, 10);
  for (int pages = 0; pages < 10 && w.State().Number("#oDialogueBox") > 0; ++pages)
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 1, 30);
  return w.State().Number("#oDialogueBox") == 0;
}

enum class BuyResult { kSold, kRefused, kOutOfReach, kFailed };

// He asks for `offer` at the counter and answers Buy: the item held up, its message read, the
// coins counted out, and the purse and the inventory checked by what changed (a failure noted).
BuyResult Buy(Walk& w, const Offer& offer, const std::string& where) {
  // A shop whose room he has left is out of his reach.
  if (!RoomBox(w.State()).Holds(offer.at)) return BuyResult::kOutOfReach;
  LetCoinsCount(w);
  const double purse = w.State().Number(kRupees);
  const std::string held = Holding(w.State(), offer.itemClass);
  const size_t onSale = Goods(w.State()).size();
  if (bool outOfReach = false; !AskFor(w, offer, &outOfReach)) return outOfReach ? BuyResult::kOutOfReach : BuyResult::kFailed;
  w.WaitUntil(60, [&](const GameState& s) { return Goods(s).size() < onSale || s.Number(kCounting) < 0; });
  ReadThrough(w);
  LetCoinsCount(w);
  const double after = w.State().Number(kRupees);
  if (Goods(w.State()).size() == onSale && after == purse) {
    w.Reached("the keeper in " + where + " would not sell " + offer.name + " for " + std::to_string(int(offer.price)));
    return BuyResult::kRefused;
  }
  // A chest bought opens at once, and the rupees it held count into the purse after the price
  // has counted out of it.
  const bool chest = offer.itemClass == kTreasureChest;
  if (chest ? after < purse - offer.price : after != purse - offer.price) {
    w.Note("buying " + offer.name + " for " + std::to_string(int(offer.price)) + " took the purse from " +
           std::to_string(int(purse)) + " to " + std::to_string(int(after)));
    return BuyResult::kFailed;
  }
  // The chest opened where it stands: what it held (the purse told already) he held up.
  if (chest) return BuyResult::kSold;
  if (Holding(w.State(), offer.itemClass) == held) {
    w.Note("bought " + offer.name + " (class " + std::to_string(offer.itemClass) + ") is not in the inventory (" + held + ")");
    return BuyResult::kFailed;
  }
  return BuyResult::kSold;
}

// The main bag's first row holds the other bags' icons, not items.
constexpr int kMainBag = 5, kMainBagIcons = 5;
// A fairy heals him as it is bought; a potion takes a slot of its own, whatever the bags hold.
constexpr int kFairyClass = 12, kPotionClass = 36;

// Whether something of `itemClass` and `kind` he buys finds room in his bags: a slot holding the
// same kind already (a potion never shares one), or a free slot of the main bag that is not
// locked. With every slot taken the keeper's item lands at his feet, paid for.
bool RoomInBags(const GameState& s, int itemClass, int kind) {
  if (itemClass == kFairyClass) return true;
  const std::vector<std::string> counts = Parts(s.Text("global.Inventory.Bags[*].Slots"));
  const std::vector<std::string> classes = Parts(s.Text(kBagItems[0])), kinds = Parts(s.Text(kBagItems[1])),
                                 locks = Parts(s.Text(kMainBagLocks));
  size_t at = 0;
  for (size_t bag = 0; bag < counts.size(); ++bag) {
    const int n = std::atoi(counts[bag].c_str() + std::min<size_t>(counts[bag].size(), 6));  // "array(N)"
    for (int i = 0; i < n && at < classes.size(); ++i, ++at) {
      const bool same = classes[at] != "none" && std::atoi(classes[at].c_str()) == itemClass && at < kinds.size() &&
                        std::atoi(kinds[at].c_str()) == kind;
      if (same && itemClass != kPotionClass) return true;
      if (int(bag) == kMainBag && i >= kMainBagIcons && classes[at] == "-1" && size_t(i) < locks.size() && Flag(locks[i]) == 0)
        return true;
    }
  }
  return false;
}

}  // namespace

// What an offer is worth to him: the hearts it heals for each rupee it costs, where his bags have
// room for it. A careful hero spends on what keeps him alive, in this order: a second point of
// attack while he has one (a better sword, or gloves better than the first: every fight the half
// as long); a bow while he has none but arrows for it (the arrows strike from beyond the reach of
// what would hit him, and an arrow fells what takes the sword many swings), unless a heart
// container is the better buy for its price (every heart filled, and a heart more for the rest of
// the game, which he rates as a full potion's eight); then a further point of attack; then arrows
// while his bow has few; then what heals while his bags hold fewer than three such things (a
// potion that fills every heart above all); then a point more of defence (the first gloves, a
// better shield or tunic), or a bow with few arrows to shoot. Within each, the most for his money
// first.
double OfferWorth(const GameState& s, bool careful, int itemClass, int kind, double price) {
  constexpr double kFirstAttackRank = 320, kContainerRank = 300, kAttackRank = 250, kArrowRank = 220, kRemedyRank = 200, kGearRank = 100;
  // A bow he rates as some two dozen hearts: most of a late level's blows not taken.
  constexpr double kBowHearts = 24;
  constexpr int kRemediesCarried = 3;
  // Arrows he buys while his bow has fewer than this.
  constexpr double kFewArrows = 10;
  const double containers = s.Number(ItemAmount(kContainers));
  price = std::max(price, 1.0);
  // A bow shoots only the arrows he has: with few it is worth what better gear is.
  // A bow takes a slot of the main bag: with none free the keeper's bow lands at his feet, paid for.
  if (careful && itemClass == kBowClass)
    return HasBow(s) || !RoomInBags(s, itemClass, kind) ? 0
           : ArrowsLeft(s) >= kFewArrows / 2          ? kContainerRank + kBowHearts / price
                                                      : kGearRank + 10 / price;
  if (careful && itemClass == kContainers) return kContainerRank + (containers + 1 - s.Number(ItemAmount(kHealth)) + 8) / price;
  if (const double heals = HealingHearts(itemClass, kind, containers); heals > 0) {
    if (!RoomInBags(s, itemClass, kind)) return 0;
    return (careful && RemediesInBags(s) < kRemediesCarried ? kRemedyRank : 0) + heals / price;
  }
  if (!careful) return 0;
  if (itemClass == kArrowsClass) return HasBow(s) && ArrowsLeft(s) < kFewArrows ? kArrowRank + 10 / price : 0;
  const double held = GearLevel(s, itemClass);
  if (kind <= held) return 0;
  // A better sword, or gloves better than the first: a point of attack more. While he has but
  // one, it halves every fight: worth more than a heart more.
  if (itemClass == kSwordClass || (itemClass == kGlovesClass && held >= 0))
    return (AttackPoints(s) < 2 ? kFirstAttackRank : kAttackRank) + 12 / price;
  // The first gloves, a better shield or tunic take a share off every blow.
  if (itemClass == kGlovesClass || itemClass == kShieldClass || itemClass == kTunicClass) return kGearRank + 10 / price;
  return 0;
}

namespace {

double Worth(const Walk& w, const Offer& o) { return OfferWorth(w.State(), w.careful, o.itemClass, o.kind, o.price); }

// Once he has bought his first item, in each shop he passes he buys what is worth most to him
// (what heals, the most hearts for his money first; a careful hero a heart container before it and
// better gear after it), while he can pay and his bags have room for it: he heals from his bags on
// the way down.
bool BuyRemedies(Walk& w, const std::string& where) {
  std::set<std::pair<int, int>> outOfReach;
  for (int bought = 0; bought < 3;) {
    LetCoinsCount(w);
    const double purse = w.State().Number(kRupees);
    const Offer* best = nullptr;
    std::vector<Offer> goods = Goods(w.State());
    const auto worth = [&](const Offer& o) { return Worth(w, o); };
    for (const Offer& o : goods)
      if (o.price <= purse && worth(o) > 0 && !outOfReach.count({int(o.at.x), int(o.at.y)}) &&
          (best == nullptr || worth(o) > worth(*best)))
        best = &o;
    if (best == nullptr) return true;
    const BuyResult sale = Buy(w, *best, where);
    if (sale == BuyResult::kFailed) return false;
    if (sale == BuyResult::kRefused) return true;
    if (sale == BuyResult::kOutOfReach) {
      outOfReach.insert({int(best->at.x), int(best->at.y)});
      continue;
    }
    ++bought;
    w.Reached("bought " + best->name + " for " + std::to_string(int(best->price)) + " rupees in " + where + ", to keep him alive");
  }
  return true;
}

// The careful hero's first purchase: what is worth most to him for its price, one the keeper will
// not sell him or he cannot reach left for the next. False when a purchase went wrong.
bool FirstPurchase(Walk& w, const std::string& where) {
  Walk::Shopping& shopping = w.shopping;
  LetCoinsCount(w);
  const double purse = w.State().Number(kRupees);
  std::vector<Offer> order = Goods(w.State());
  std::stable_sort(order.begin(), order.end(), [&](const Offer& a, const Offer& b) { return Worth(w, a) > Worth(w, b); });
  for (const Offer& offer : order) {
    if (offer.price > purse) continue;
    // What neither heals nor strengthens him he leaves: his rupees are for what keeps him alive.
    if (Worth(w, offer) <= 0) continue;
    const BuyResult sale = Buy(w, offer, where);
    if (sale == BuyResult::kFailed) return false;
    if (sale == BuyResult::kRefused || sale == BuyResult::kOutOfReach) continue;
    shopping.bought = offer.name + " for " + std::to_string(int(offer.price)) + " rupees in " + where;
    w.Reached("bought " + shopping.bought);
    return true;
  }
  return true;
}

// What the counter of the room he is in holds, kept with his purse as the level's shop there.
void KeepShopInMind(Walk& w) {
  const std::vector<Offer> goods = Goods(w.State());
  if (goods.empty()) return;
  const int room = int(w.State().Number("global.CurrentRoomIndex"));
  std::vector<Walk::Shopping::OnSale>& kept = w.shopping.shops[room];
  kept.clear();
  for (const Offer& o : goods) kept.push_back({o.price, o.itemClass, o.kind});
  w.shopping.purseAt[room] = Rupees(w.State());
}

// Whether a shop's offer is worth going back for with `purse`: before his first purchase anything
// he can pay for (to a careful hero only what is worth something to him); after it a heart
// container, a better sword or what he would wear against blows, or, while his bags hold fewer
// than two things that heal, one that heals and has room in them.
bool WorthGoingBackFor(const Walk& w, const Walk::Shopping::OnSale& o, double purse) {
  const GameState& s = w.State();
  if (o.price > purse) return false;
  if (w.shopping.bought.empty() && !w.careful) return true;
  const double heals = HealingHearts(o.itemClass, o.kind, s.Number(ItemAmount(kContainers)));
  // What makes him stronger (a heart container among it) is worth it whenever he can pay.
  if (heals == 0) return Worth(w, {{0, 0}, o.price, o.itemClass, o.kind, ""}) > 0;
  return RemediesInBags(s) < 2 && RoomInBags(s, o.itemClass, o.kind);
}

// With more rupees than he had at a shop of this level that sells what is worth going back for,
// he makes for it (the way down leads him there first).
void GoBackForWhatHePays(Walk& w) {
  Walk::Shopping& shopping = w.shopping;
  if (shopping.backTo >= 0 || w.State().Number("global.SaveLevel") == 1) return;
  const int here = int(w.State().Number("global.CurrentRoomIndex"));
  const double purse = Rupees(w.State());
  for (const auto& [room, goods] : shopping.shops) {
    if (room == here || purse <= shopping.purseAt[room]) continue;
    for (const Walk::Shopping::OnSale& o : goods) {
      if (!WorthGoingBackFor(w, o, purse)) continue;
      shopping.backTo = room;
      shopping.shopLevel = int(w.State().Number("global.Level.Index"));
      w.Reached("back to the shop in level " + std::to_string(shopping.shopLevel) + " room " +
                std::to_string(room) + " with " + std::to_string(int(purse)) + " rupees, for class " +
                std::to_string(o.itemClass) + " at " + std::to_string(int(o.price)));
      return;
    }
  }
}

}  // namespace

bool StoreForARemedy(const GameState& s) {
  constexpr int kMine = 10;
  constexpr double kCan = 15;
  return s.Number("global.Level.Index") == kMine && s.Number("global.SaveLevel") != 1 && LowOnHearts(s) &&
         RemediesInBags(s) == 0 && !HealingCursed(s) && Rupees(s) >= kCan;
}

namespace {

// With rupees enough for a heart container and no shop of the level found yet, a careful hero
// looks into a small room beside this one that he has not seen, through a door the room shows (a
// shop stands only in a room of one cell, as the level's map shows its rooms; a secret room he
// leaves be), one a level (not on the floors that have no shops: the first two, the village, whose
// store he finds along its lanes, the last), and only with every heart full: each room more is a
// room of enemies more. On a floor whose store is a house he has not yet been in (the mine's), he
// looks through up to three of its plain rooms for the house's door, with hearts enough for a blow
// (or, low with nothing that heals, with a can's price: StoreForARemedy).
void LookForAShop(Walk& w) {
  constexpr double kEnough = 55;
  constexpr int kLooks = 1, kStoreLooks = 3, kSecretDoor = 8;
  Walk::Shopping& shopping = w.shopping;
  const GameState& s = w.State();
  const int level = int(s.Number("global.Level.Index")), store = StoreRoom(s);
  const bool storeUnseen = store >= 0 && level != kVillage && !shopping.roomsSeen.count(RoomKey(s, store));
  // Hurt and with nothing that heals, he looks for the mine's store all the same (StoreForARemedy).
  const bool forARemedy = storeUnseen && StoreForARemedy(s);
  const bool hurt = forARemedy ? false : storeUnseen ? LowOnHearts(s) : s.Number(ItemAmount(kHealth)) < s.Number(ItemAmount(kContainers));
  if (shopping.backTo >= 0 || !shopping.shops.empty() || shopping.looks >= (storeUnseen ? kStoreLooks : kLooks) ||
      s.Number("global.SaveLevel") == 1 || level <= 1 || level == kVillage || (store >= 0 && !storeUnseen) || level == 13 ||
      (Rupees(s) < kEnough && !forARemedy) || hurt)
    return;
  const int boss = s.Number("global.Level.IsBossLevel") == 1 ? int(s.Number("global.Level.RoomIndex_Boss")) : -1;
  const std::vector<std::string> sizes = Parts(s.Text(kRoomSizes)), secret = Parts(s.Text(kSecretRooms)),
                                 classes = Parts(s.Text(kRoomTemplateClasses));
  for (const DoorSeen& door : Doors(s)) {
    const int room = door.leadsTo;
    if (room < 0 || room == boss || door.status == kSecretDoor || size_t(room) >= sizes.size() || sizes[room] != "0" ||
        (size_t(room) < secret.size() && secret[room] != "-1") ||
        (storeUnseen && (size_t(room) >= classes.size() || Flag(classes[room]) >= kFirstSpecialClass)) ||
        shopping.roomsSeen.count(RoomKey(s, room)))
      continue;
    shopping.backTo = room;
    shopping.shopLevel = level;
    ++shopping.looks;
    w.Reached("a look into level " + std::to_string(level) + " room " + std::to_string(room) + " for a shop, with " +
              std::to_string(int(Rupees(s))) + " rupees");
    return;
  }
}

// The level's large treasure room: a room of the large treasure's template (class 8, kind 4) that
// is no secret room, whose door the map shows; -1 where the level has none.
int LargeTreasureRoom(const GameState& s) {
  constexpr int kTreasureClass = 8, kLargeTreasure = 4;
  const int room = SpecialRoom(s, kTreasureClass, kLargeTreasure);
  const std::vector<std::string> secret = Parts(s.Text(kSecretRooms));
  return room >= 0 && size_t(room) < secret.size() && secret[room] == "-1" ? room : -1;
}

// In a room with a large treasure not yet opened and no enemy on his floor, he opens it from below
// and picks up what it gave.
void OpenLargeTreasure(Walk& w) {
  const std::vector<std::vector<double>> chests = Records(w.State(), "oTreasureLarge[x|y|image_index]", -1);
  if (chests.empty() || chests[0].size() < 3 || chests[0][2] != 0 || FoesOnHisFloor(w.State()) > 0) return;
  const double attack = AttackPoints(w.State()), defence = DefencePoints(w.State());
  if (!PlayLargeTreasure(w)) return;
  ReadThrough(w);
  PickUpWhatLies(w);
  w.Reached("the large treasure of " + Where(w.State()) + " opened: attack " + std::to_string(int(attack)) + " to " +
            std::to_string(int(AttackPoints(w.State()))) + ", defence " + std::to_string(int(defence)) + " to " +
            std::to_string(int(DefencePoints(w.State()))) + (HasBow(w.State()) ? ", a bow" : ""));
}

// With a door of the room he is in leading into the level's large treasure room, which he has not
// been in, and hearts enough for a blow, he looks in, once a level: what its chest holds is gear.
void LookForTheLargeTreasure(Walk& w) {
  constexpr int kSecretDoor = 8;
  Walk::Shopping& shopping = w.shopping;
  const GameState& s = w.State();
  const int level = int(s.Number("global.Level.Index")), room = LargeTreasureRoom(s);
  if (shopping.backTo >= 0 || room < 0 || s.Number("global.SaveLevel") == 1 || LowOnHearts(s) ||
      shopping.roomsSeen.count(RoomKey(s, room)))
    return;
  const std::vector<DoorSeen> doors = Doors(s);
  if (std::none_of(doors.begin(), doors.end(), [&](const DoorSeen& d) { return d.leadsTo == room && d.status != kSecretDoor; }) ||
      !shopping.roomsSeen.insert("the large treasure of " + RoomKey(s, room)).second)
    return;
  shopping.backTo = room;
  shopping.shopLevel = level;
  w.Reached("a look into level " + std::to_string(level) + " room " + std::to_string(room) + " for its large treasure");
}

// In a shop: what its counter offers told, his first purchase, then what heals or strengthens him.
// False when a purchase went wrong.
bool ShopHere(Walk& w, const std::string& where) {
  const std::vector<Offer> goods = Goods(w.State());
  if (goods.empty()) return true;
  std::string offers;
  for (const Offer& o : goods) offers += (offers.empty() ? "" : ", ") + o.name + " " + std::to_string(int(o.price));
  w.Reached("a shop in " + where + " (" + offers + "); he has " + std::to_string(int(Rupees(w.State()))) + " rupees");
  // Under the curse that shuts the shops to him no purse pays.
  constexpr int kShopsRefuseCurse = 6;
  if (w.shopping.couldPayAt.empty() && Rupees(w.State()) >= goods[0].price && !CursedBy(w.State(), kShopsRefuseCurse))
    w.shopping.couldPayAt = where + ": " + goods[0].name + " for " + std::to_string(int(goods[0].price)) + ", he had " +
                            std::to_string(int(Rupees(w.State())));
  if (w.shopping.bought.empty() && !FirstPurchase(w, where)) return false;
  return w.shopping.bought.empty() || !w.shopping.stockUp || BuyRemedies(w, where);
}

// The village's and the mine's store stands in a house. With rupees enough for a heart container
// (in the mine, low with nothing that heals, enough for a can) he goes in, once a level: by its door where the room he is in shows it, and in the village along
// its lanes to it; he buys there as in any shop and comes out by the house's door. False when a
// purchase went wrong or he did not get out.
bool VisitStore(Walk& w) {
  constexpr double kEnough = 50;
  const GameState& s = w.State();
  const int store = StoreRoom(s), level = int(s.Number("global.Level.Index"));
  if (store < 0 || s.Number("global.SaveLevel") == 1 || Flag(s.Text(kInside)) != 0 || (Rupees(s) < kEnough && !StoreForARemedy(s)) ||
      w.shopping.roomsSeen.count(RoomKey(s, store)))
    return true;
  const bool doorHere = HouseDoorHere(s, "Store");
  if (!doorHere && level != kVillage) return true;
  w.shopping.roomsSeen.insert(RoomKey(s, store));
  w.Reached("to the store of level " + std::to_string(level) + " with " + std::to_string(int(Rupees(s))) + " rupees");
  // One he does not find or get into he leaves for his way down.
  if (!(doorHere ? EnterHouseHere(w, "Store") : GoIntoHouse(w, "Store"))) return true;
  const int outside = int(w.State().Number(kOutside));
  if (!ShopHere(w, Where(w.State()))) return false;
  return LeaveHouse(w, outside);
}

// The village's pub has a pop machine: a can for 15 rupees heals three hearts, more for the money
// than any shop's food or potion, and he carries it down to where the blows are hard. Once the
// store has had his rupees (or he had too few for it), he goes in once and buys cans while he can
// pay, the machine has some and his bags have a free slot (each can may be of another kind), and
// comes out by the house's door. False when he did not get out.
bool VisitPub(Walk& w) {
  constexpr double kCan = 15, kStoreEnough = 50;
  constexpr int kPopClass = 35, kAnyNewKind = -1;
  LetCoinsCount(w);
  const GameState& s = w.State();
  const int pub = SpecialRoom(s, 4, 1, "Pub"), store = StoreRoom(s);
  const auto canPay = [](const GameState& t) { return Rupees(t) >= kCan && RoomInBags(t, kPopClass, kAnyNewKind); };
  if (s.Number("global.Level.Index") != kVillage || pub < 0 || s.Number("global.SaveLevel") == 1 || Flag(s.Text(kInside)) != 0 ||
      !canPay(s) || w.shopping.roomsSeen.count(RoomKey(s, pub)) ||
      (store >= 0 && Rupees(s) >= kStoreEnough && !w.shopping.roomsSeen.count(RoomKey(s, store))))
    return true;
  w.shopping.roomsSeen.insert(RoomKey(s, pub));
  w.Reached("to the pub of level " + s.Text("global.Level.Index") + " with " + std::to_string(int(Rupees(s))) + " rupees");
  if (!GoIntoHouse(w, "Pub")) return true;
  const int outside = int(w.State().Number(kOutside));
  int bought = 0;
  while (CansInPopMachine(w.State()) > 0 && canPay(w.State()) && BuyCan(w) == CanSale::kSold) ++bought;
  // Cans bought at the machine are his first purchase if he made none before.
  if (bought > 0 && w.shopping.bought.empty())
    w.shopping.bought = std::to_string(bought) + " cans for " + std::to_string(int(bought * kCan)) + " rupees at the pop machine in " +
                        Where(w.State());
  w.Reached("bought " + std::to_string(bought) + " cans at the pop machine: " + std::to_string(int(Rupees(w.State()))) +
            " rupees left, " + std::to_string(RemediesInBags(w.State())) + " things that heal in his bags");
  return LeaveHouse(w, outside);
}

// The careful hero's round of a room he enters (the whole walk's): the first time, or back for a
// purchase, what lies about where no enemy stands near it picked up, the chests and a large
// treasure opened and, where no enemy walks his floor, the pots lifted; in a shop, his first
// purchase, then what heals or strengthens him. The shops of the level he keeps in mind, goes
// back to one when he can pay for what is worth it there, and, rich enough and with none found,
// looks for one, or goes into the level's store house (and in the village the pub, for its
// cans); beside the level's large treasure room he looks in; beside a boss's door he heals.
bool CarefulRound(Walk& w) {
  Walk::Shopping& shopping = w.shopping;
  const std::string where = Where(w.State());
  const std::string level = "level " + w.State().Text("global.Level.Index") + " save " + w.State().Text("global.SaveLevel");
  if (shopping.shopsOf != level) shopping.shopsOf = level, shopping.shops.clear(), shopping.purseAt.clear(), shopping.looks = 0;
  const int room = int(w.State().Number("global.CurrentRoomIndex"));
  if (shopping.backTo >= 0 && shopping.shopLevel != int(w.State().Number("global.Level.Index"))) shopping.backTo = -1;
  const bool back = shopping.backTo == room;
  if (back) shopping.backTo = -1;
  if (shopping.roomsSeen.insert(where).second || back) {
    const double before = Rupees(w.State()), health = w.State().Number(ItemAmount(kHealth));
    ChestsLeft(w, "entering");
    PickUpWhatLies(w, true);
    OpenChests(w);
    OpenLargeTreasure(w);
    // What the pots hold (coins, hearts, arrows) he takes where no enemy walks his floor.
    if (FoesOnHisFloor(w.State()) == 0) LiftPots(w);
    if (Rupees(w.State()) != before)
      w.Reached("gathered rupees in " + where + ": " + std::to_string(int(Rupees(w.State()))));
    if (w.State().Number(ItemAmount(kHealth)) > health)
      w.Reached("hearts gathered in " + where + ": health " + w.State().Text(ItemAmount(kHealth)));
    ChestsLeft(w, "leaving");
    if (!ShopHere(w, where)) return false;
  }
  KeepShopInMind(w);
  GoBackForWhatHePays(w);
  LookForAShop(w);
  LookForTheLargeTreasure(w);
  if (!VisitStore(w) || !VisitPub(w)) return false;
  // Beside the boss's door, before he goes in.
  HealBeforeBossDoor(w);
  return true;
}

}  // namespace

std::vector<std::string> ShopItems() {
  return {kRupees,       kCounting,     kGoods,        kGoodsNames,  kHolding,    kClassAmounts, kKindAmounts,
          kClassIndexes, kMainBagLocks, kRoomSizes,    kSecretRooms, kRoomTemplateClasses, kInside,
          kOutside};
}

double Rupees(const GameState& s) {
  const double counting = s.Number(kCounting);
  return s.Number(kRupees) + (std::isnan(counting) ? 0 : counting);
}

// In each room on the way, until he has bought, and while he is hurt: what lies about, the chests
// and the pots first, then, in a shop, the cheapest item he can pay for. A shop whose goods he could not pay for he remembers:
// once he can, he goes back to it if it is on the level he is on. After that first purchase every
// shop sells him what heals.
bool ShopOnTheWay(Walk& w) {
  Walk::Shopping& shopping = w.shopping;
  if (w.careful && shopping.wanted) return CarefulRound(w);
  const bool buying = shopping.wanted && shopping.bought.empty();
  // A hurt hero looks for hearts the same way, in what lies about and what the pots hold.
  const bool hurt = w.State().Number(ItemAmount(kHealth)) < w.State().Number(ItemAmount(kContainers));
  const std::string where = Where(w.State());
  // Once he has bought, a shop he passes sells him what heals.
  const bool stocking = shopping.wanted && shopping.stockUp && !buying && !Goods(w.State()).empty();
  if (!buying && !hurt) return stocking && shopping.roomsSeen.insert(where).second ? BuyRemedies(w, where) : true;
  const int level = int(w.State().Number("global.Level.Index")), room = int(w.State().Number("global.CurrentRoomIndex"));
  if (shopping.backTo >= 0 && (shopping.shopLevel != level || w.State().Number("global.SaveLevel") == 1)) shopping.backTo = -1;
  const bool back = shopping.backTo == room;
  if (back) shopping.backTo = -1;
  if (!shopping.roomsSeen.insert(where).second && !back) return true;
  const double before = Rupees(w.State()), health = w.State().Number(ItemAmount(kHealth));
  PickUpWhatLies(w);
  OpenChests(w);
  // Pots are many and mostly empty: he lifts them only where no enemy walks his floor.
  if (FoesOnHisFloor(w.State()) == 0) LiftPots(w);
  if (Rupees(w.State()) != before)
    w.Reached("gathered rupees in " + where + ": " + std::to_string(int(Rupees(w.State()))));
  if (w.State().Number(ItemAmount(kHealth)) > health)
    w.Reached("hearts gathered in " + where + ": health " + w.State().Text(ItemAmount(kHealth)));
  if (!buying) return stocking ? BuyRemedies(w, where) : true;
  const std::vector<Offer> goods = Goods(w.State());
  if (goods.empty()) {
    // Now that he can pay for what a shop of this level offers, he goes back to it.
    if (shopping.shopLevel == level && shopping.shopRoom >= 0 && Rupees(w.State()) >= shopping.shopPrice) {
      shopping.backTo = shopping.shopRoom;
      w.Reached("back to the shop in level " + std::to_string(level) + " room " + std::to_string(shopping.shopRoom) +
                " with " + std::to_string(int(Rupees(w.State()))) + " rupees");
    }
    return true;
  }
  LetCoinsCount(w);
  const double purse = w.State().Number(kRupees);
  if (purse < goods[0].price) {
    shopping.shopLevel = level, shopping.shopRoom = room, shopping.shopPrice = goods[0].price;
    w.Reached("a shop in " + where + ": its cheapest, " + goods[0].name + ", costs " +
              std::to_string(int(goods[0].price)) + " rupees; he has " + std::to_string(int(purse)));
    return true;
  }
  // The cheapest first; one the keeper will not sell him (owned already, say) he leaves.
  for (const Offer& offer : goods) {
    if (offer.price > purse) continue;
    const BuyResult sale = Buy(w, offer, where);
    if (sale == BuyResult::kFailed) return false;
    if (sale == BuyResult::kRefused || sale == BuyResult::kOutOfReach) continue;
    shopping.bought = offer.name + " for " + std::to_string(int(offer.price)) + " rupees in " + where;
    w.Reached("bought " + shopping.bought);
    return shopping.stockUp ? BuyRemedies(w, where) : true;
  }
  w.Reached("a shop in " + where + " sold him nothing he can pay for");
  return true;
}

void GatherBeforeLeaving(Walk& w) {
  if (!w.careful || !w.shopping.wanted) return;
  const double before = Rupees(w.State()), health = w.State().Number(ItemAmount(kHealth));
  PickUpWhatLies(w, true);
  if (Rupees(w.State()) != before || w.State().Number(ItemAmount(kHealth)) > health)
    w.Reached("picked up what lay in " + Where(w.State()) + " before leaving: " + std::to_string(int(Rupees(w.State()))) +
              " rupees, health " + w.State().Text(ItemAmount(kHealth)));
}

}  // namespace bw::test::walk

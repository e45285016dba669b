#pragma once
// Test support: the walk, a player's way through the game by keys alone on the shipped program,
// watched through its state lines (tests/support/playthrough_driver.h). The walk is a list of
// stages; each either reaches its goal within its steps or stops the walk with what it saw. Every
// stage reached prints "walk STAGE at step N (T s): STATE LINE", T the seconds since the walk
// began, so a failing run says how far the game let the player come.
//
// The stages of the first minutes and the way down from floor to floor are here; each boss's
// fight is in a file of its own (walk_boss_*.cpp), with the state-line items it reads.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/playthrough_driver.h"
#include "tests/support/process_runner.h"

namespace bw::test::walk {

namespace fs = std::filesystem;

// The default keys of the game's verbs.
constexpr int kEnter = 13, kShift = 16, kControl = 17, kAlt = 18;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kZ = 'Z';
constexpr int kTitleRoom = 1, kMenuRoom = 2, kDungeonRoom = 3;
// The user menu's menus: the user list, a new user's menu, a user's menu with a saved game, the
// new game's options, the name entry.
constexpr int kUserList = 0, kNewUserMenu = 1, kSavedUserMenu = 2, kNewGameMenu = 3, kNameEntry = 5;
// The new game's "Bonus Item" entry, its menu, and that menu's wooden shield.
constexpr int kBonusItemEntry = 2, kBonusItemMenu = 10, kWoodenShield = 4;
// Item classes of the inventory's item data: bombs, health, heart containers, the sword.
constexpr int kBombs = 5, kHealth = 17, kContainers = 18, kSwordClass = 44;

inline std::string ItemAmount(int itemClass) {
  return "global.Inventory.ItemData[" + std::to_string(itemClass) + "].Amount";
}
// The sword's level.
inline const std::string kSwordLevel = "global.Inventory.ItemData[" + std::to_string(kSwordClass) + "].Index";
// Bombs are counted by kind.
inline const std::string kBombCounts = ItemAmount(kBombs) + "[*]";
struct Point;
// Whether an enemy at `p` is one his guard leaves be: a Zidov statue that stands still, asleep or
// waking, or a guru bar's block.
bool LeftBe(const GameState& s, const Point& p);
// The enemies' kinds, states and whether each gives off a shock now.
inline const std::string kEnemyKinds = "oEnemy[object_index|State|CanShock]";
// The enemies where they stand, with their floor levels.
inline const std::string kEnemyLevels = "oEnemy[x|y|FloorLevel]";
// How high each enemy flies above its ground: a flier is kept in its room by the point below it.
inline const std::string kEnemyHeights = "oEnemy[z]";
// The doors of the current room: corner, the room each leads to, status, wall and floor level.
inline const std::string kDoors = "oDoor[x|y|ConnectedRoomIndex|Status|Location|FloorLevel]";
// The hazard bars: the middle of each, the angle of its row of gurus, how fast it turns (degrees a
// step) and how many gurus it carries, strung 16, 30, 44 and 58 pixels out from the middle.
inline const std::string kGuruBars = "oEnemy_Guru_Bar[CenterX|CenterY|Angle|RotSpeed|GuruCount]";
// The pots that stand about: where each stands.
inline const std::string kPots = "oPot[x|y]";
// The same, with their floor levels.
inline const std::string kPotLevels = "oPot[x|y|FloorLevel]";
// The signs of the room: where each stands.
inline const std::string kSigns = "oSign[x|y]";
// The walls of the current room: each one's box, its floor level (2 both) and whether it stops
// the hero.
inline const std::string kWalls = "oWall[bbox_left|bbox_top|bbox_right|bbox_bottom|FloorLevel|BlockTavin]";
// The hero's box.
inline const std::string kHeroBox = "oTavin[bbox_left|bbox_top|bbox_right|bbox_bottom]";
// The Zidov statues: where each stands, its state (0 while it sleeps) and its box.
inline const std::string kZidovs = "oEnemy_Zidov[x|y|State|bbox_left|bbox_top|bbox_right|bbox_bottom]";
// The eyegores, the same way: an eyegore's state is 0 while its eye is shut.
inline const std::string kEyegores = "oEnemy_Eyegore[x|y|State|bbox_left|bbox_top|bbox_right|bbox_bottom]";
// The two-level rooms' layout, every room's in turn: the lower floor's rectangles and the flights
// of stairs between the levels (where each stands, how tall it is, which way it rises), in room
// coordinates.
inline const std::string kLowerFloors = "global.Level.Rooms[*].Template.LowerFloor";
inline const std::string kStairs = "global.Level.Rooms[*].Template.Stairs";
// Every room's spike floors as its template lays them out (the level build spikes some of them
// by chance: a player sees which, the walk keeps off them all), in room coordinates; and the
// spiked blocks, which hurt the hero who walks into them.
inline const std::string kSpikeFloors = "global.Level.Rooms[*].Template.Spikes";
inline const std::string kSpikeBlocks = "oSpikeBlock[bbox_left|bbox_top|bbox_right|bbox_bottom]";
inline const std::vector<std::string> kLayoutItems = {kLowerFloors,         kLowerFloors + "[*].x",     kLowerFloors + "[*].y",
                                               kLowerFloors + "[*].width", kLowerFloors + "[*].height", kStairs,
                                               kStairs + "[*].x",     kStairs + "[*].y",          kStairs + "[*].height",
                                               kStairs + "[*].gid",        kSpikeFloors,               kSpikeFloors + "[*].x",
                                               kSpikeFloors + "[*].y",     kSpikeFloors + "[*].width", kSpikeFloors + "[*].height",
                                               kSpikeBlocks};
// The items in the inventory's bags: class, index and amount of every slot.
inline const std::vector<std::string> kBagItems = {"global.Inventory.Bags[*].Slots[*].ItemClass",
                                            "global.Inventory.Bags[*].Slots[*].ItemIndex",
                                            "global.Inventory.Bags[*].Slots[*].Amount"};


// What the walk reads after every step: its own items and each boss fight's.
std::vector<std::string> WalkItems();
// The state-line items each boss fight reads.
std::vector<std::string> KnightItems();
std::vector<std::string> RovozazItems();
std::vector<std::string> DozazidItems();
std::vector<std::string> FinalBossItems();
// The state-line items the shopping reads (tests/support/walk_shop.cpp).
std::vector<std::string> ShopItems();
// The state-line items the visits to special rooms read (tests/support/walk_specials.cpp).
std::vector<std::string> SpecialsItems();
// The state-line items the healing reads (tests/support/walk_healing.cpp).
std::vector<std::string> HealingItems();

// The bombs the hero carries, of all kinds.
double Bombs(const GameState& s);
// The hearts and items a save must bring back.
std::string HeartsAndItems(const GameState& s);
// Texts of a '/'-joined list.
std::vector<std::string> Parts(const std::string& text);
// Points "x:y/x:y" of a list item.
struct Point {
  double x, y;
};
std::vector<Point> Points(const std::string& text);
// The enemies of the room the hero is in that the sword can fell, where they stand: not those set
// in the walls, the invincible ones, the obstacles or those that hide underground, none of which
// keeps a room's doors shut, nor, while the sword is weak, those whose shock it sets off.
std::vector<Point> Foes(const GameState& s);
// The same, each with its floor level, as kEnemyLevels lists them.
std::vector<std::string> FoesWithLevels(const GameState& s);
// The points, the one nearest the hero first.
std::vector<Point> NearestFirst(const GameState& s, std::vector<Point> points);
// A value of a state line as a number, "true" and "false" as 1 and 0.
double Flag(const std::string& text);
// The ':'-joined fields of one instance of a list item.
std::vector<std::string> Fields(const std::string& one);
// The same as numbers (by Flag), "none" and
// "undefined" as `missing`.
std::vector<double> Numbers(const std::string& one, double missing = 0);
// Each instance of a list item as its numbers.
std::vector<std::vector<double>> Records(const GameState& s, const std::string& item, double missing = 0);
// Where the hero's box overlaps a wall of his room that stops him on his floor level, or where he
// stands outside the room shown while no scroll runs; "" where neither (walk_wall_check.cpp).
std::string WallOverlap(const GameState& s);
// Where an enemy stands outside the room shown while no scroll runs, judged by the ground below
// it (kEnemyHeights); "" where none does.
std::string EnemyAstray(const GameState& s);


// The hero's state while he stands and while he walks: the only ones in which the keys steer him.
constexpr int kStanding = 1, kWalking = 2;
// An enemy's states while a blow knocks it back or its weapon's clash pushes it back.
constexpr double kKnockedBack = 10, kPushedBack = 11;
// The mace soldier, its state while it swings its ball and chain round itself, and how far from
// it he keeps while it does: the chain lets out to 52 pixels from the soldier's hand, and the ball
// meets his box, which stands 15 pixels up from his feet, a good way further out than that.
constexpr int kMaceSoldier = 119;
constexpr double kMaceSwinging = 7, kMaceKeepOff = 76;
// The soldiers that hold their weapon before them: the advanced, the simple and the foot soldier.
constexpr int kAdvancedSoldier = 118, kSimpleSoldier = 120, kFootSoldier = 102;
inline bool ArmedSoldier(int kind) { return kind == kAdvancedSoldier || kind == kSimpleSoldier || kind == kFootSoldier; }
// Where the hero stands in a doorway, the item key lays or uses nothing.
inline const std::string kInDoorway = "oTavin.InDoor_Full";

// The enemies' shots in flight: kind, where, velocity, whether an enemy's and floor level.
inline const std::string kShots = "oProjectile[object_index|x|y|vx|vy|Enemy|FloorLevel]";
// The state-line items the guard reads.
std::vector<std::string> GuardItems();
// What the guard of a hero walking toward `goal` does this step: walk on; swing, facing keys[0];
// swing and hold the sword out that way; step with `keys`; or face keys[0] behind his shield. `foe` is what it answers. `before` are
// where the foes stood a step or a few before: beyond his swing's reach only one coming at him
// counts. A hero `makingWay` outwalks a foe ahead of him that is not yet within that reach.
// `invincibleFor`: the steps left of the invincibility of the last blow he took.
struct GuardMove {
  enum Kind { kWalkOn, kSwing, kStep, kShield, kHold } kind = kWalkOn;
  std::vector<int> keys;
  Point foe{0, 0};
};
GuardMove GuardDecision(const GameState& s, const Point& goal, bool makingWay, const std::vector<Point>& before = {},
                        int invincibleFor = 0);
// A bomb lying within a blast's reach of him on the last dungeon level, the way he walks away
// from it (a step, `foe` the bomb), unless a blow's invincibility with `invincibleFor` steps left
// covers him until it goes off; and whether a bomb lies at `p` (tests/support/walk_guard.cpp).
GuardMove AwayFromBombs(const GameState& s, int invincibleFor);
bool BombLiesAt(const GameState& s, const Point& p);
// Whether the hero walking toward `goal` leaves the nearest foe be and walks on: one that charges
// at him with a guard before it that turns a swing from the front (the armed soldier, the
// helmasaur) and runs slower than he walks, when it comes from behind him and is not yet on him,
// or while his last blow's invincibility has `invincibleFor` steps left, enough to get on by
// (tests/support/walk_chargers.cpp).
bool OutpacesCharger(const GameState& s, const Point& goal, int invincibleFor);
// Whether, on the lower floor of one of level 11's split rooms, he spends the invincibility of the
// blow he took (`invincibleFor` steps left) walking on his way past what is about him, not fighting
// it: the guard leaves the foes be then (tests/support/game_walk.cpp).
bool PressesOnInvincible(const GameState& s, int invincibleFor);
// Whether the hero near the open doorway whose middle is `doorway` goes through it with his guard
// down, away from a soldier charging at him that has caught him there; through the level's `exit`
// door, only on the last dungeon level (walk_chargers.cpp).
bool RunsForDoor(const GameState& s, const Point& doorway, bool exit = false);
// Whether a step across onto the line of a foe `dx`, `dy` from his feet (its line the axis it is
// further along) would carry him into its body before he is out of its reach along that line.
bool StepOntoLineTouches(double dx, double dy);
// Whether the sword cannot fell an enemy of "kind:state:shock" (kEnemyKinds), or need not, with
// the sword at `swordLevel`.
bool SwordProof(const std::string& kindStateShock, double swordLevel);
// The foes the guard answers: those of the room he is in, on his floor level (or flying over
// both), that his sword can fell and that he does not leave be; where each stands, its kind
// (object index) and its state.
struct FoeSeen {
  Point at;
  int kind;
  double state;
};
std::vector<FoeSeen> FoesAbout(const GameState& s);

// Which way the arrow keys `keys` take him on each axis: -1, 0 or 1.
inline void Heading(const std::vector<int>& keys, double* dx, double* dy) {
  *dx = 0, *dy = 0;
  for (int k : keys) {
    if (k == kLeft) *dx = -1;
    if (k == kRight) *dx = 1;
    if (k == kUp) *dy = -1;
    if (k == kDown) *dy = 1;
  }
}

class Walk;
// The moving spike blocks the hero watches step by step (tests/support/walk_hazards.h).
class BlockWatch;
std::shared_ptr<BlockWatch> NewBlockWatch();
void SeeBlocks(BlockWatch& watch, const GameState& s);
// The keys `held` toward (x, y), or the way that keeps him out of a moving block's coming path.
std::vector<int> ClearOfBlocks(const GameState& s, const BlockWatch& watch, const std::vector<int>& held, double x, double y);
// Whether a block may meet him where he stands within the next steps.
bool BlockComing(const GameState& s, const BlockWatch& watch);
// A hero a block is coming at steps out of its way (true) before he does anything else.
bool DodgeBlocks(Walk& w);
// The state-line items the guard's weapons other than the plain swing read
// (tests/support/walk_tools.cpp).
std::vector<std::string> ToolItems();
// What else than a plain swing the guard of a hero `invincibleFor` steps more (the last blow's)
// uses on the foes about him: the spin attack, when his sword can charge it, on a crowd or on a
// soldier (its weapon turns a swing from the front; the spin strikes round it); an arrow, with a
// bow and arrows, at a foe on his line that his sword does not reach yet; a bomb, when he carries
// some, at a foe that his swings did not move (`unmoved`: where it stands), or on the way of a
// soldier that charges at him (kLure). `before` as for GuardDecision. `face` is the key toward
// `foe`.
struct ToolMove {
  enum Kind { kNone, kSpin, kArrow, kBomb, kLure } kind = kNone;
  int face = 0;
  Point foe{0, 0};
};
ToolMove ToolDecision(const GameState& s, const std::vector<Point>& before = {}, int invincibleFor = 0,
                      const Point* unmoved = nullptr);
class Walk;
// Does what ToolDecision chose, by keys: true when it took steps.
bool UseTool(Walk& w, const ToolMove& move);

// A hurt hero heals by an item from his bags (food, a pop, a potion, a fairy) when one heals no
// more than he misses, or, when he is low on hearts, by the one that heals most, or, `urgent`
// (before a boss) with none that fits, by the one that heals least; true when he did
// (tests/support/walk_healing.cpp).
bool HealWhenHurt(Walk& w, bool urgent = false);
// What HealWhenHurt heals him by: the class and kind of the remedy from his bags and the hearts
// it heals; class -1 for none.
struct RemedyChoice {
  int itemClass = -1, kind = -1;
  double hearts = 0;
};
RemedyChoice RemedyToTake(const GameState& s, bool urgent);
// Whether he is cursed with `effect`; the curses the walk minds: items heal nothing (what his bags
// hold heals nothing then), and hearts picked up hurt him.
constexpr int kNoHealingCurse = 2, kHurtingHeartsCurse = 3;
bool CursedBy(const GameState& s, int effect);
bool HealingCursed(const GameState& s);
// So few hearts left that the next blow of the level he is on may fell him.
bool LowOnHearts(const GameState& s);
class Walk;
// Waits up to `steps` for `until`, healing from his bags whenever a blow leaves him low: where he
// waits enemies may still come at him. True when `until` came.
bool WaitHealing(Walk& w, int steps, const std::function<bool(const GameState&)>& until);
// How many things that heal his bags hold.
int RemediesInBags(const GameState& s);
// What a careful hero heals by at a boss's door, `last` the final boss (which takes his items):
// before it whatever heals; before any other only while low (its fall fills his hearts).
RemedyChoice RemedyBeforeBoss(const GameState& s, bool last);
// Before a boss: he heals by his bags, by all of them with `all` (the last boss takes his items);
// careful, before any other boss only while low.
void HealBeforeBoss(Walk& w, bool all);
// A careful hero in a room with a door into the boss's room heals there as before a boss, once a
// room; true when he did the round (tests/support/walk_healing.cpp).
bool HealBeforeBossDoor(Walk& w);

// One run of the program and the walk's record of it.
class Walk {
 public:
  // `stepLimit`: the walk down to the first save level, the boss fought on the way, takes some
  // tens of thousands of steps.
  Walk(const fs::path& log, uint32_t seed, int stepLimit = 80000) : Walk(log, Options(seed, stepLimit)) {}
  // A walk with the driver's options changed from Options': another program, more items.
  Walk(const fs::path& log, const PlaythroughOptions& options) : log_(log, std::ios::app) {
    driver_ = std::make_unique<PlaythroughDriver>(options);
    driver_->Watch([this](const GameState& s) { WatchWalls(s); });
  }
  // The shipped program on the build's data file, read through the walk's items.
  static PlaythroughOptions Options(uint32_t seed, int stepLimit = 80000) {
    PlaythroughOptions options;
    options.program = test::BuildProgramPath("brasswick");
    options.args = {"-game", test::BuildProgramPath("data.win")};
    options.items = WalkItems();
    options.seed = seed;
    options.stepLimit = stepLimit;
    return options;
  }

  PlaythroughDriver& Driver() { return *driver_; }
  const GameState& State() const { return driver_->State(); }
  const BlockWatch& Blocks() const { return *blocks_; }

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
  // way and then the other, further each time, and goes on; one caught in a notch, whom a step
  // aside does not free, backs away from the goal as he steps aside; one stopped a few pixels off
  // the goal is as near as the walls let him come. After eight such detours, or when the steps run
  // out, the walk fails.
  bool WalkTo(double x, double y, double near, int steps, const std::function<bool(const GameState&)>& until) {
    double lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
    if (std::getenv("BW_WALK_TRACE"))
      std::printf("TRACE walkto step %d from %.0f,%.0f to %.0f,%.0f (room %s, level %s, state %s, health %s)\n", State().step, lastX, lastY,
                  x, y, State().Text("global.CurrentRoomIndex").c_str(), State().Text("oTavin.FloorLevel").c_str(),
                  State().Text("oTavin.State").c_str(), State().Text(ItemAmount(kHealth)).c_str());
    int still = 0, detours = 0, detourSteps = 0, detourKey = 0, backKey = 0;
    // On the last dungeon level a hero held at a wall's side on one axis while he sways on the
    // other (a blow's shove, a guru bar's sweep he keeps out of) never stands still, yet comes no
    // nearer: there, after kNoNearer steps in a row of his walk (none his guard took) that brought
    // him no nearer, he steps aside as a hero who stands still does.
    const bool mindNearer = State().Number("global.Level.Index") == 12;
    double windowFrom = std::hypot(lastX - x, lastY - y);
    int sinceNearer = 0;
    Point detourFrom{lastX, lastY};
    double lastHealth = State().Number(ItemAmount(kHealth));
    for (int s = 0; s < steps; ++s) {
      // A blow that leaves him hurt enough, he heals from his bags (the inventory screen pauses the
      // game) before he goes on.
      if (const double health = State().Number(ItemAmount(kHealth)); health < lastHealth && !healing_) {
        healing_ = true;
        if (HealWhenHurt(*this)) still = 0, lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
        healing_ = false;
      }
      lastHealth = State().Number(ItemAmount(kHealth));
      const GameState& now = State();
      if (until(now)) return true;
      const double hx = now.Number("oTavin.x"), hy = now.Number("oTavin.y");
      if (std::hypot(hx - x, hy - y) <= near) return true;
      std::vector<int> held;
      // A block coming at him he minds before his sword.
      // With his guard down (a dash for a door) he still walks away from a bomb lying by him.
      if (!guard_ && wary && now.Number("#oDialogueBox") == 0) {
        if (const GuardMove away = AwayFromBombs(now, std::max(0, lastBlowStep_ + kInvincibleSteps - now.step));
            away.kind == GuardMove::kStep) {
          if (!driver_->Step(away.keys)) return false;
          still = 0, sinceNearer = 0;
          lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
          continue;
        }
      }
      if (guard_ && now.Number("#oDialogueBox") == 0 && !BlockComing(now, *blocks_) && Guard(x, y, still == 0)) {
        still = 0, sinceNearer = 0;
        lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
        continue;
      } else if (now.Number("#oDialogueBox") > 0) {
        held = {s % 2 == 0 ? kAlt : 0};
      } else if (detourSteps > 0) {
        held = {detourKey};
        if (backKey != 0) held.push_back(backKey);
        --detourSteps;
      } else {
        if (x < hx - 2) held.push_back(kLeft);
        if (x > hx + 2) held.push_back(kRight);
        if (y < hy - 2) held.push_back(kUp);
        if (y > hy + 2) held.push_back(kDown);
      }
      // A box open holds him where he stands whatever the keys: he reads it through, blocks or none.
      const std::vector<int> keys =
          now.Number("#oDialogueBox") > 0 ? held : ClearOfBlocks(State(), *blocks_, ClearOfBars(held, x, y), x, y);
      if (!driver_->Step(keys)) return false;
      const double nx = State().Number("oTavin.x"), ny = State().Number("oTavin.y");
      if (s % 60 == 59 && std::getenv("BW_WALK_TRACE"))
        std::printf("TRACE walking step %d at %.1f,%.1f held %zu keys %zu still %d detours %d state %s\n", State().step, nx, ny,
                    held.size(), keys.size(), still, detours, State().Text("oTavin.State").c_str());
      // Waiting for a hazard bar to pass is no sign of being stuck.
      still = (nx == lastX && ny == lastY && State().Number("#oDialogueBox") == 0 && keys == held) ? still + 1 : 0;
      lastX = nx, lastY = ny;
      if (const double d = std::hypot(nx - x, ny - y); !mindNearer || detourSteps > 0 || sinceNearer == 0) {
        windowFrom = d, sinceNearer = mindNearer && detourSteps == 0 ? 1 : 0;
      } else if (++sinceNearer >= kNoNearer) {
        if (d > windowFrom - kNearer) still = 20;
        windowFrom = d, sinceNearer = 0;
      }
      if (still < 20) continue;
      // A fallen hero stops where he fell (his state 4), whatever the way.
      if (State().Number("oTavin.State") == 4) {
        Note("the hero fell at (" + State().Text("oTavin.x") + ", " + State().Text("oTavin.y") + ") in room " +
             State().Text("global.CurrentRoomIndex") + " of level " + State().Text("global.Level.Index") +
             " on his way to (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
        return false;
      }
      // Stopped within a few pixels of the goal, he is as near as the walls let him come.
      if (std::hypot(nx - x, ny - y) <= near + 8) return true;
      if (detours == 8) {
        Note("the hero stopped at (" + State().Text("oTavin.x") + ", " + State().Text("oTavin.y") +
             ") on his way to (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
        return false;
      }
      ++detours;
      const bool across = std::abs(y - ny) > std::abs(x - nx);
      if (detours > 1 && std::hypot(nx - detourFrom.x, ny - detourFrom.y) < 8)
        backKey = across ? (y > ny ? kUp : kDown) : (x > nx ? kLeft : kRight);
      detourFrom = {nx, ny};
      detourKey = across ? (detours % 2 == 1 ? kLeft : kRight) : (detours % 2 == 1 ? kUp : kDown);
      detourSteps = 24 * ((detours + 1) / 2) + (detours % 2 == 0 ? 24 * (detours / 2) : 0);
      still = 0;
    }
    return until(State());
  }
  // While on guard the hero, walking toward (x, y), deals with what comes at him first: true when
  // he took steps for it (tests/support/walk_guard.cpp). The wary hero does what GuardDecision
  // says; each room gives his guard's steps other than swings a share of its own, and past it he
  // walks on. Any other swings only at a foe within his sword's reach close to his line, on his
  // way rather than behind him while he `makingWay` (GuardInFront). A thing that stands where it
  // stood through three of his swings (the fixed block a row of hazards turns on, say) his blows
  // do not harm: he stops swinging at it.
  void SetGuard(bool on) { guard_ = on; }
  bool Guarding() const { return guard_; }
  bool Guard(double x, double y, bool makingWay);
  bool GuardInFront(double x, double y, bool makingWay);
  // The walk's shopping: whether he is to buy in a shop on the way (the whole walk's first run
  // does, once, on its way down), the rooms he has looked over for money and goods
  // ("level L room R"), and what he bought ("ITEM for N rupees in ...").
  struct Shopping {
    bool wanted = false;
    // After his first purchase he buys what heals in every shop he passes; a walk that keeps his
    // purse for something further on (the village's machines) turns that off.
    bool stockUp = true;
    std::set<std::string> roomsSeen;
    std::string bought;
    // The first shop he stood in with the rupees for its cheapest item ("level L room R: ITEM for
    // N, he had M"); empty while his purse never held that much where a shop would sell to him.
    std::string couldPayAt;
    // The last shop he could not pay for (its level, room and cheapest price), and the room he is
    // going back to, to buy there (-1: none).
    int shopLevel = -1, shopRoom = -1;
    double shopPrice = 0;
    int backTo = -1;
    // Called with the keeper's question up, its cursor on Buy (a place for a picture).
    std::function<void()> asked;
    // The careful hero's shops of the level he is on ("level L save S"): by room, what each had on
    // its counter when he last stood before it, and the rupees he had then
    // (tests/support/walk_shop.cpp).
    struct OnSale {
      double price;
      int itemClass, kind;
    };
    std::string shopsOf;
    std::map<int, std::vector<OnSale>> shops;
    std::map<int, double> purseAt;
    // The rooms beside his way he has looked into for a shop on the level.
    int looks = 0;
  };
  Shopping shopping;
  // Whether he plays as a careful player on a long way down (the whole walk's hero): in a shop he
  // buys what heals him or makes him stronger before anything else, and a pot a wall keeps him
  // from lifting is not in his way.
  bool careful = false;
  // Whether he fights as a careful player does what comes at him on the way and in the rooms he
  // fights (the whole walk's hero, Walk::Guard); the other walks keep the ways their pictures and
  // seeds were made on.
  bool wary = false;
  // The health he had when a healing went wrong: he does not try again until it changes.
  double healFailedAt = -1;
  // The rooms beside a boss's door he has healed in before it ("level L room R").
  std::set<std::string> bossDoorsHealedAt;
  // The fairy rooms he has made for to be healed ("level L room R"): each heals once.
  std::set<std::string> fairiesSought;

  // The keys `held` toward (x, y), or, when they would carry him into the turning row of a
  // hazard bar in the next steps, the way that keeps him clear of it and nearest his goal: he waits
  // for the row to pass, as a player does, and goes on behind it.
  std::vector<int> ClearOfBars(const std::vector<int>& held, double x, double y) {
    const std::vector<std::string> bars = Parts(State().Text(kGuruBars));
    if (bars.empty() || bars[0] == "none") return held;
    const double hx = State().Number("oTavin.x"), hy = State().Number("oTavin.y") - 5;
    constexpr double kDegree = 3.14159265358979 / 180, kSpeed = 1.5, kTouch = 24;
    constexpr int kAhead = 16;
    const auto danger = [&](double dx, double dy) {
      double bad = 0;
      for (const std::string& one : bars) {
        const std::vector<double> f = Numbers(one);
        if (f.size() != 5 || std::hypot(f[0] - hx, f[1] - hy) > 110) continue;
        for (int t = 1; t <= kAhead; ++t) {
          const double px = hx + dx * kSpeed * t, py = hy + dy * kSpeed * t, a = (f[2] + f[3] * t) * kDegree;
          for (int i = 0; i < int(f[4]); ++i) {
            const double d = 16 + 14 * i;
            if (std::hypot(f[0] + d * std::cos(a) - px, f[1] - 6 - d * std::sin(a) - py) < kTouch) bad += kAhead + 1 - t;
          }
        }
      }
      return bad;
    };
    double dx, dy;
    Heading(held, &dx, &dy);
    if (danger(dx, dy) == 0) return held;
    const std::vector<std::vector<int>> ways = {{}, {kLeft}, {kRight}, {kUp}, {kDown}, {kLeft, kUp}, {kLeft, kDown}, {kRight, kUp}, {kRight, kDown}};
    std::vector<int> best = held;
    double bestScore = 1e18;
    for (const std::vector<int>& way : ways) {
      Heading(way, &dx, &dy);
      const double score = danger(dx, dy) * 100 + std::hypot(x - (hx + dx * kSpeed * 4), y - 5 - (hy + dy * kSpeed * 4));
      if (score < bestScore) bestScore = score, best = way;
    }
    return best;
  }
  // The steps at which the hero stood inside a wall that stops him (WallOverlap) or an enemy
  // outside its room (EnemyAstray), the first ten of them, and how many there were in all.
  const std::vector<std::string>& InWalls() const { return inWalls_; }
  int InWallSteps() const { return inWallSteps_; }
  void WatchWalls(const GameState& s) {
    if (const double health = s.Number(ItemAmount(kHealth)); health < lastHealth_) lastBlowStep_ = s.step;
    if (!std::isnan(s.Number(ItemAmount(kHealth)))) lastHealth_ = s.Number(ItemAmount(kHealth));
    TraceBlow(s);
    SeeBlocks(*blocks_, s);
    const std::string overlap = WallOverlap(s) + EnemyAstray(s);
    if (overlap.empty()) return;
    if (++inWallSteps_ <= 10) inWalls_.push_back(overlap);
  }
  // With BW_WALK_TRACE, each blow the hero takes: where, his health, and the enemies nearest him
  // (kind, state, distance), to tell what fells him.
  void TraceBlow(const GameState& s) {
    static const bool trace = std::getenv("BW_WALK_TRACE") != nullptr;
    const double health = s.Number(ItemAmount(kHealth));
    if (trace && health < tracedHealth_) {
      const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
      const std::vector<Point> at = Points(s.Text("oEnemy[x|y]"));
      const std::vector<std::string> kinds = Parts(s.Text(kEnemyKinds));
      std::vector<std::pair<double, std::string>> near;
      for (size_t i = 0; i < at.size() && i < kinds.size(); ++i)
        near.push_back({std::hypot(at[i].x - hx, at[i].y - hy),
                        kinds[i] + "(" + std::to_string(int(at[i].x - hx)) + "," + std::to_string(int(at[i].y - hy)) + ")"});
      std::sort(near.begin(), near.end());
      std::string list;
      for (size_t i = 0; i < near.size() && i < 4; ++i) list += " " + near[i].second + "@" + std::to_string(int(near[i].first));
      // A bomb's blast hurts as well as a body: where each blast is, from his feet.
      std::string blasts;
      for (const Point& b : Points(s.Text("oBombExplosion[x|y]")))
        blasts += " " + std::to_string(int(b.x - hx)) + "," + std::to_string(int(b.y - hy));
      std::printf("TRACE blow step %d level %s room %s at %.0f,%.0f health %.2f to %.2f state %s near:%s blasts:%s\n", s.step,
                  s.Text("global.Level.Index").c_str(), s.Text("global.CurrentRoomIndex").c_str(), hx, hy, tracedHealth_, health,
                  s.Text("oTavin.State").c_str(), list.c_str(), blasts.c_str());
    }
    if (!std::isnan(health)) tracedHealth_ = health;
  }
  const std::string& Stuck() const { return stuck_; }
  // What the walk saw go wrong, for the failure's message.
  void Note(const std::string& why) { stuck_ += (stuck_.empty() ? "" : "; ") + why; }

 private:
  std::ofstream log_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<PlaythroughDriver> driver_;
  std::shared_ptr<BlockWatch> blocks_ = NewBlockWatch();
  std::vector<std::string> reached_;
  std::string stuck_;
  std::vector<std::string> inWalls_;
  int inWallSteps_ = 0;
  double tracedHealth_ = 1e9;
  bool guard_ = false;
  bool healing_ = false;  // while he heals, a blow does not start another healing
  std::map<std::pair<int, int>, int> struck_;  // the swings of the guard at each spot an enemy stood on
  std::set<std::pair<int, int>> knockedBackAt_;  // the spots a foe stood on knocked back, on the last level
  std::string guardRoom_;  // "level:room" of the guard's steps counted
  std::vector<Point> guardBefore_;  // where the foes stood when the guard looked last
  // The step of the last blow he took, and his health as the last step left it; a blow leaves
  // him invincible for this many steps.
  int lastBlowStep_ = -1000;
  double lastHealth_ = 1e9;
  static constexpr int kInvincibleSteps = 80;
  static constexpr int kNoNearer = 60;
  static constexpr double kNearer = 2;
  int guardSteps_ = 0;
  int guardStill_ = 0;  // the guard's steps in a row that left him where he stood
  static constexpr int kGuardSteps = 900;
};

bool InRoom(const GameState& s, int room);
bool InMenu(const GameState& s, int menu);
bool OnLevel(const GameState& s, int level);
// The hero has no health left, or the game started again after his death.
bool Dead(const GameState& s);

// The front end from the start: title, then the user list.
bool PlayTitle(Walk& w);
// A new user through the name entry, chosen.
bool PlayNewUser(Walk& w);
// The new game's options, the wooden shield as its bonus item, and Start: level 0.
bool PlayNewGame(Walk& w);
// Equips the first item of `itemClass` (of kind `kind`, unless that is -1) by the inventory screen.
bool Equip(Walk& w, int itemClass, int kind = -1);
// Level 0 to the castle door, bombed open, and in; `stop` (when given) is called before the
// door ("castle door") and as the bomb goes off ("bomb blast"), for a picture.
bool PlayLevel0(Walk& w, const std::function<void(const std::string&)>& stop = {});
// The arrow key toward a point along one axis.
int Toward(double from, double to, int less, int more);
// Picks up what lies about in the room until none is left or `until` holds.
void PickUpItems(Walk& w, const std::function<bool(const GameState&)>& until);
// The enemies of the room fought with the sword until none is left.
bool FightRoom(Walk& w, const std::string& where, int limit = 3600);
// Level 1's first room fought.
bool PlayLevel1Fight(Walk& w);
// The level's room graph, and the fewest-doors way through it.
std::vector<std::vector<int>> RoomGraph(const GameState& s);
std::vector<int> RoomPath(const std::vector<std::vector<int>>& graph, int from, int to);
// A live door of the current room: its corner, where it leads, its status, its wall and its floor
// level (-1 when not shown).
struct DoorSeen {
  double x, y;
  int leadsTo, status;
  std::string location;
  int level;
};
std::vector<DoorSeen> Doors(const GameState& s);
// The status of a doorway sealed by a curtain.
constexpr int kCurtained = 10;
// A closed shutter: the room's switch or, in a room that shut him in with its enemies, their fall
// opens it.
constexpr int kShutter = 1;
// The arrow key that goes through a door in that wall.
int Through(const std::string& location);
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
// lower floor (a ledge along their edges keeps the upper floor's walkers out), its stairs, and the
// ground its spikes keep the hero's feet off (its spike floors and round its spiked blocks).
struct RoomLevels {
  Box room;
  std::vector<Box> lower;
  std::vector<Flight> stairs;
  std::vector<Box> spikes;
};
RoomLevels Levels(const GameState& s);
// The ground a guru bar's row of gurus sweeps as it turns, for the hero's feet: a box round its
// block, on both floor levels.
std::vector<Box> GuruSweeps(const GameState& s);
// The ground the walls of the current room on floor level `level` keep the hero's feet off.
std::vector<Box> WallFences(const GameState& s, int level);
// Where his feet can go on floor level `level` standing at `hero`: inside the room's walls, 40
// pixels thick, or, on a lower floor he stands on, inside its outline and ledge, 24.
Box FeetGround(const RoomLevels& levels, int level, const Point& hero);
// Whether feet at `goal` beyond `ground` (FeetGround) by more than `slack` pixels would put his box
// as far into a wall (`fences` as WallFences gives them): a place no walk reaches, such as the side
// of a pot that stands against the wall. What lies on a chest or a block out in the room he may
// still touch from beside it.
bool InsideOuterWall(const Box& ground, const std::vector<Box>& fences, const Point& goal, double slack);
// With `wake` the ground round each sleeping Zidov statue and each eyegore with its eye shut where
// the hero's feet would wake it, else where they would touch it.
std::vector<Box> SleepingStatues(const GameState& s, bool wake);
// Past the guru bars whose sweep lies across the hero's straight way to (x, y): round each the way
// its gurus turn, close behind them.
void PastGuruBars(Walk& w, double x, double y, const std::function<bool(const GameState&)>& until);
// A hero standing in a doorway of his floor level steps along it onto its middle and straight in,
// through the gap the door cuts in the wall band behind it.
void StepInFromDoor(Walk& w, const std::function<bool(const GameState&)>& until);
// The corners of the hero's way to `goal` on his floor level round what fences it; false when,
// with `sweeps` fencing too, no way is left.
bool PlanWay(const GameState& s, const RoomLevels& levels, const Point& goal, bool sweeps, std::vector<Point>* way);
// Walks to (x, y) on the hero's floor level, in from a doorway first, round a lower floor's ledge
// on the upper one, round guru bars' sweeps (or past the bars behind their gurus where the sweeps
// close every way) and clear of sleeping statues.
bool WalkOnLevel(Walk& w, const RoomLevels& levels, double x, double y, double near, int steps,
                 const std::function<bool(const GameState&)>& until);
// The same walk to any place, one in a doorway or in the walls round the floor included, and on
// through a doorway it meets: the village's lanes run from room to room and its houses are
// entered and left by their doors.
bool WalkOnLevelAnywhere(Walk& w, const RoomLevels& levels, double x, double y, double near, int steps,
                         const std::function<bool(const GameState&)>& until);
// The nearest stairs to floor level `level`.
bool TakeStairs(Walk& w, const RoomLevels& levels, int level, const std::function<bool(const GameState&)>& until);
// Through a door from in front of its middle, by the stairs first if it is on the other level.
bool WalkThrough(Walk& w, const DoorSeen& door, const std::function<bool(const GameState&)>& until);

// Of the nine ways a step may go (none, then right, left, down, up and the four diagonals), the
// first with the least `score(dx, dy)` (dx, dy each -1, 0 or 1), as the arrow keys that take it.
std::vector<int> BestStep(const std::function<double(double, double)>& score);
// The step a careful fighter takes: the least `bad(dx, dy)` (how dangerous going that way is for
// the next steps) plus the distance to `goal` from where four steps of it leave him, `leave`
// keeping that point on the floor.
std::vector<int> SafestStep(const Point& hero, const Point& goal, double speed,
                            const std::function<double(double, double)>& bad, const std::function<Point(Point)>& leave);

// What he fights with and wears (tests/support/walk_gear.cpp): the item classes of the arrows,
// the bow, the gloves, the shield and the tunic; a class's level in his inventory (-1 while he owns
// none); whether he owns a bow and how many plain arrows he has for it; his attack points (sword
// level + 1, and the gloves' level from the second gloves on) and defence points (1 for any gloves,
// shield level + 1, and the tunic's level).
constexpr int kArrowsClass = 1, kBowClass = 7, kGlovesClass = 16, kShieldClass = 41, kTunicClass = 46;
std::vector<std::string> GearItems();
double GearLevel(const GameState& s, int itemClass);
bool HasBow(const GameState& s);
double ArrowsLeft(const GameState& s);
double AttackPoints(const GameState& s);
double DefencePoints(const GameState& s);

// The hearts one item of a class and kind heals (a golden egg, a potion that fills them all: all
// `containers`), 0 for one that heals none.
double HealingHearts(int itemClass, int kind, double containers);

// What an offer of `itemClass` and `kind` at `price` is worth to him; above 0 when he would buy it.
// A careful hero ranks a second point of attack, a bow (with arrows to shoot) and a heart
// container above a further point of attack, that above what heals, and what heals above what he
// wears against blows (tests/support/walk_shop.cpp).
double OfferWorth(const GameState& s, bool careful, int itemClass, int kind, double price);
// The rupees he has, those still counting in on the HUD included.
double Rupees(const GameState& s);
// Whether he goes into the mine's store for what heals, with whatever purse pays for a can: low on
// hearts there, with nothing in his bags that heals, before the deep levels (no enemy walks the
// mine, so a hurt hero may look for its house's door).
bool StoreForARemedy(const GameState& s);
// In each room on the way until he has bought, and in each while he is hurt: what lies about on
// his floor picked up, the chests opened and, where no enemy walks his floor, the pots lifted and
// thrown for what they hold; in a shop, the cheapest item he can pay for bought, and after it, in
// every shop, what heals. False when a purchase went wrong (with a note). A careful hero (the
// whole walk's) looks over every room he enters once for what lies about where no enemy stands,
// keeps the level's shops in mind, and goes back to one when he can pay for what is worth it.
bool ShopOnTheWay(Walk& w);
// A careful hero about to leave a room picks up what its fallen enemies left where no enemy
// stands near it.
void GatherBeforeLeaving(Walk& w);

// The boss fights, each until no part of its boss is left (true) or the hero falls or the steps
// run out (false, with a note).
bool FightKnights(Walk& w, int limit);
bool FightRovozaz(Walk& w, int limit);
bool FightDozazid(Walk& w, int limit);
bool FightFinalBoss(Walk& w, int limit);
// How near the shot that ends the final boss's charge passes his body, less what it takes to miss
// him: fired in `fireIn` steps (-1: no charge) from `hand` at where he stands then, while he walks
// on from `hero` along `heading` (each of x and y -1, 0 or 1) on `floor`; below 0 it may hit him.
// Very large when no shot comes soon enough to count.
double ShotRoom(const Point& hand, int fireIn, const Point& hero, const Point& heading, const Box& floor);
// The final boss has fallen: the game is won, and its ending follows.
bool GameWon(const GameState& s);
// The last level's first room: up to the gate, and the crystal scene that opens it waited out.
bool PlayFinalGate(Walk& w);
// The boss of the level the hero is on, by its fight.
bool FightBoss(Walk& w, int limit);
// The boss room: its boss fought, what it leaves picked up, out by the door its crystal opens.
bool PlayBossRoom(Walk& w, const std::function<bool(const GameState&)>& arrived);
// The stairs down to level `next` (or the save level before it), by the room graph.
// With `stop`, the walk also ends (true) in the first room entered on the way where it holds.
bool PlayStairs(Walk& w, int next, bool fight, const std::function<bool(const GameState&)>& stop = {});
// Whether the enemies of every room on the way are fought; the boss is fought whatever this says.
constexpr bool kFightOnTheWay = false;
// Down level after level until the save level, the first place a player can save.
bool PlaySaveLevelStairs(Walk& w);
// A save at the save tent, then Quit to Desktop (or Quit to Title); the hearts and items and the
// level saved.
bool PlaySaveAndQuit(Walk& w, std::string* hearts, int* level, bool toDesktop = true);
// Down level after level, each boss fought on the way, until the save level after level `last`
// (or, for the last level, until the hero has left it: the ending).
bool PlayOnward(Walk& w, int last);
// The ending after the final boss: its scenes played out, back to the title; `watch` sees each
// step's state before the walk's keys.
bool PlayEnding(Walk& w, const std::function<void()>& watch = {});
// Continue from the title onto the saved level; true when the hearts and items are the saved ones.
bool PlayContinue(Walk& w, int level, const std::string& hearts);
// The game's options file for a run without a display.
void WriteOptions(const fs::path& saveFolder);
// The run's seed: 7, or BW_WALK_SEED to try the walk on other levels and fights.
uint32_t Seed();

// For development runs only: a saved game on the save level after `level`, made from one the walk
// saved after level 3 (tests/support/walk_dev_save.json) with the hearts and bosses a run brings
// there.
std::string DevSaveJson(int level);

// The special rooms (tests/support/walk_specials.cpp). The room of the level whose template is of
// `templateClass` and `subclass` (and, when given, `name`), -1 for none.
int SpecialRoom(const GameState& s, int templateClass, int subclass, const std::string& name = "");
// Through the level's rooms by its room graph to room `room`; false (with a note) when no way
// leads there.
bool WalkToRoom(Walk& w, int room);
// In a fairy room: up to the fairy, her box read and closed, healed, and she leaves; what was seen
// on the way.
struct FairyVisit {
  double before = 0, after = 0;  // his health
  double stateWhileTalking = -1;  // his state while her box is open
  bool boxWaited = false;         // her box still open after 30 steps unanswered
  int freeWhileHealing = -1;      // the steps between the box's close and the healing he was not held
  double shownAtHeal = 0;         // the health the HUD still had to show coming in when he was healed
  int leftAfter = -1;             // the steps from the healing until she was gone
  double stateAfter = -1;         // his state once she has gone
};
bool PlayFairy(Walk& w, FairyVisit* visit);
// A hero down to half his hearts, a few doors from a fairy room of the level he has not yet been
// to, makes for it and lets her heal him (or catches the small fairies it holds), as a player who
// has seen the room on the map does; true when he went (wherever the way left him), false when he
// stays on his way.
bool VisitFairyWhenHurt(Walk& w);
// In a gem pond's room: the gems lying there picked up, then thrown into the pond from his bag,
// one after another, until two have landed (the pond's Razi comes up for them, thanks him and
// dives again) or his bag is empty; false when none landed.
struct GemPondVisit {
  int landed = 0;         // the gems that landed in the pond
  bool raziCame = false;  // the Razi came up
  bool thanked = false;   // his box thanked the hero
};
bool PlayGemPond(Walk& w, GemPondVisit* visit);
// In the large treasure's room: the chest opened from below.
bool PlayLargeTreasure(Walk& w);
// In a room with mine carts: the carts watched; `travelled` is the farthest one of them went.
bool PlayMineCarts(Walk& w, double* travelled);

using Stages = std::vector<std::pair<std::string, std::function<bool()>>>;
// Plays the stages in turn until one fails: what stopped the walk, or "" when every stage passed.
std::string PlayStages(Walk& w, const Stages& stages);
// The first minutes: a new user, a new game, level 0's castle door, level 1, down to level 2.
Stages FirstMinutes(Walk& w);

}  // namespace bw::test::walk

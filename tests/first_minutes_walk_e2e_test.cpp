// End to end: the first minutes of the game as a new player plays them, on the shipped program
// and its data file, moved by key presses alone and watched through the runner's state lines
// (tests/support/playthrough_driver.h): the title, a new user through the name entry, New Game,
// level 0 walked to the castle door, the door bombed and entered, level 1's first room fought
// with the sword, its stairs down to level 2, a save at a save tent, the program quit and started
// again, and Continue back on that level with the same hearts and items.
//
// The walk is a list of stages; each either reaches its goal within its steps or stops the walk
// with what it saw. Every stage reached prints "walk STAGE at step N: STATE LINE", so a failing
// run says how far the game let the player come.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/playthrough_driver.h"
#include "tests/support/process_runner.h"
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
// Item classes of the inventory's item data: bombs, health, heart containers.
constexpr int kBombs = 5, kHealth = 17, kContainers = 18;

std::string ItemAmount(int itemClass) {
  return "global.Inventory.ItemData[" + std::to_string(itemClass) + "].Amount";
}
// Bombs are counted by kind.
const std::string kBombCounts = ItemAmount(kBombs) + "[*]";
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
                                    "global.LetterGridRows",
                                    "global.Level.Index",
                                    "global.SaveLevel",
                                    "#oIntro",
                                    "#oDialogueBox",
                                    "#oMenu_Game",
                                    "#oSave",
                                    "#oTavin",
                                    "oTavin.x",
                                    "oTavin.y",
                                    "oTavin.visible",
                                    "oCastleWallDoor.x",
                                    "oCastleWallDoor.y",
                                    "oItem_Bombs[x|y]",
                                    "oEnemy[x|y]",
                                    "oSaveTent.x",
                                    "oSaveTent.y",
                                    ItemAmount(kHealth),
                                    ItemAmount(kContainers),
                                    kBombCounts};
  items.insert(items.end(), kBagItems.begin(), kBagItems.end());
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

// One run of the program and the walk's record of it.
class Walk {
 public:
  Walk(const fs::path& log, uint32_t seed) : log_(log, std::ios::app) {
    test::PlaythroughOptions options;
    options.program = test::BuildProgramPath("brasswick");
    options.args = {"-game", test::BuildProgramPath("data.win")};
    options.items = WalkItems();
    options.seed = seed;
    driver_ = std::make_unique<PlaythroughDriver>(options);
  }

  PlaythroughDriver& Driver() { return *driver_; }
  const GameState& State() const { return driver_->State(); }

  void Reached(const std::string& stage) {
    const std::string line = "walk " + stage + " at step " + std::to_string(State().step) + ": " + State().line;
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
  // `until` holds, answering dialogue boxes on the way. Fails when he stops moving for 60 steps
  // or the steps run out.
  bool WalkTo(double x, double y, double near, int steps, const std::function<bool(const GameState&)>& until) {
    double lastX = State().Number("oTavin.x"), lastY = State().Number("oTavin.y");
    int still = 0;
    for (int s = 0; s < steps; ++s) {
      const GameState& now = State();
      if (until(now)) return true;
      const double hx = now.Number("oTavin.x"), hy = now.Number("oTavin.y");
      if (std::hypot(hx - x, hy - y) <= near) return true;
      std::vector<int> held;
      if (now.Number("#oDialogueBox") > 0) {
        held = {s % 2 == 0 ? kAlt : 0};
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
      if (still >= 60) {
        Note("the hero stopped at (" + State().Text("oTavin.x") + ", " + State().Text("oTavin.y") +
             ") on his way to (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
        return false;
      }
    }
    return until(State());
  }
  const std::string& Stuck() const { return stuck_; }
  // What the walk saw go wrong, for the failure's message.
  void Note(const std::string& why) { stuck_ += (stuck_.empty() ? "" : "; ") + why; }

 private:
  std::ofstream log_;
  std::unique_ptr<PlaythroughDriver> driver_;
  std::vector<std::string> reached_;
  std::string stuck_;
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

bool PlayNewGame(Walk& w) {
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewGameMenu); })) return false;
  if (!w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) return false;
  if (!w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, 0); })) return false;
  w.Reached("new game on level 0");
  return true;
}

// Level 0: the hero is seen at his start; the bombs lying about are picked up; he walks to the
// castle door, which is closed, lays a bomb before it, steps back, and walks in once it is open.
bool PlayLevel0(Walk& w) {
  // A hero not seen is noted, and the walk goes on: what the keys do then is worth knowing too.
  if (w.WaitUntil(600, [](const GameState& s) { return s.Number("oTavin.visible") == 1; }))
    w.Reached("hero seen on level 0");
  else
    w.Note("the hero is not visible at his start");
  const auto nextLevel = [](const GameState& s) { return OnLevel(s, 1); };
  // Bombs lying about are picked up until he carries some; without any he walks to the door
  // all the same, since where he gets to tells what else is wrong.
  while (Bombs(w.State()) <= 0) {
    const std::vector<Point> bombs = Points(w.State().Text("oItem_Bombs[x|y]"));
    if (bombs.empty()) {
      w.Note("the hero carries no bombs and none lie about");
      break;
    }
    const double had = Bombs(w.State());
    if (!w.WalkTo(bombs[0].x, bombs[0].y, 0, 1500, [&](const GameState& s) { return Bombs(s) > had; })) return false;
  }
  if (Bombs(w.State()) > 0) w.Reached("carrying bombs");
  const double doorX = w.State().Number("oCastleWallDoor.x"), doorY = w.State().Number("oCastleWallDoor.y");
  if (std::isnan(doorX) || std::isnan(doorY)) return false;
  // Before the door, facing it.
  if (!w.WalkTo(doorX, doorY + 40, 6, 3000, nextLevel)) return false;
  w.Driver().HoldUntil({kUp}, 4, [](const GameState&) { return false; });
  w.Reached("at the castle door");
  {
    const double bombs = Bombs(w.State());
    if (bombs <= 0) return false;
    if (!w.PressUntil(kZ, [&](const GameState& s) { return Bombs(s) < bombs; }, 3, 20)) {
      w.Note("the item key laid no bomb");
      return false;
    }
    w.Driver().HoldUntil({kDown}, 40, [](const GameState&) { return false; });
    w.WaitUntil(180, [](const GameState&) { return false; });
    w.Reached("bomb laid at the door");
  }
  if (!w.WalkTo(doorX, doorY - 64, 0, 1500, nextLevel) && !w.WaitUntil(600, nextLevel)) return false;
  w.Reached("into the castle: level 1");
  return true;
}

// Level 1's first room: its enemies fought with the sword until none is left in it.
bool PlayLevel1Fight(Walk& w) {
  for (int rounds = 0; rounds < 40; ++rounds) {
    const std::vector<Point> enemies = Points(w.State().Text("oEnemy[x|y]"));
    if (enemies.empty()) {
      w.Reached("level 1's first room cleared");
      return true;
    }
    const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
    Point nearest = enemies[0];
    for (const Point& e : enemies)
      if (std::hypot(e.x - hx, e.y - hy) < std::hypot(nearest.x - hx, nearest.y - hy)) nearest = e;
    w.WalkTo(nearest.x, nearest.y, 20, 240, [](const GameState&) { return false; });
    w.PressUntil(kControl, [](const GameState&) { return false; }, 1, 20);
  }
  return false;
}

// The stairs down to level 2 (through the save level between, when the game puts one there).
// Finding them takes the level's room graph, which the walk does not read yet: it says so.
bool PlayStairs(Walk& w) {
  w.Note("the way to level 1's stairs by the level's room graph is not played yet");
  return w.WaitUntil(1, [](const GameState& s) { return OnLevel(s, 2) || s.Number("global.SaveLevel") == 1; });
}

// A save at the save tent: the hero walks into it and the save screen opens (it saves as it
// opens); its "Quit to Desktop" ends the program.
bool PlaySaveAndQuit(Walk& w, std::string* hearts) {
  const double tentX = w.State().Number("oSaveTent.x"), tentY = w.State().Number("oSaveTent.y");
  if (std::isnan(tentX)) return false;
  if (!w.WalkTo(tentX, tentY, 8, 2000, [](const GameState& s) { return s.Number("#oSave") > 0; })) return false;
  if (!w.WaitUntil(300, [](const GameState& s) { return s.Number("#oSave") > 0; })) return false;
  *hearts = HeartsAndItems(w.State());
  w.Reached("saved at the save tent");
  w.Driver().HoldUntil({}, 60, [](const GameState&) { return false; });
  w.PressUntil(kDown, [](const GameState&) { return false; }, 1, 20);
  w.PressUntil(kEnter, [](const GameState&) { return false; }, 1, 200);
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

TEST(FirstMinutesWalk, ANewPlayerReachesLevelTwoSavesQuitsAndContinues) {
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  const fs::path log = home.Path() / "walk.log";
  std::vector<std::string> reached;
  std::string failure, hearts;
  {
    Walk w(log, kSeed);
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    const std::vector<std::pair<std::string, std::function<bool()>>> stages = {
        {"title", [&] { return PlayTitle(w); }},
        {"new user", [&] { return PlayNewUser(w); }},
        {"new game", [&] { return PlayNewGame(w); }},
        {"level 0 to the castle and in", [&] { return PlayLevel0(w); }},
        {"level 1's first room fought", [&] { return PlayLevel1Fight(w); }},
        {"the stairs to level 2", [&] { return PlayStairs(w); }},
        {"a save at the save tent, then quit", [&] { return PlaySaveAndQuit(w, &hearts); }},
    };
    for (const auto& [name, play] : stages) {
      if (play()) continue;
      failure = "the walk stopped in \"" + name + "\" at step " + std::to_string(w.State().step) + ": " +
                (w.Stuck().empty() ? "" : w.Stuck() + "; ") + (w.Driver().Running() ? "" : w.Driver().Error() + "; ") +
                "last state: " + w.State().line;
      break;
    }
    reached = w.ReachedStages();
    w.Driver().Finish(5000);
    EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  }
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);

  Walk again(log, kSeed);
  ASSERT_TRUE(again.Driver().Running()) << again.Driver().Error();
  EXPECT_TRUE(PlayContinue(again, 2, hearts)) << "saved: " << hearts << "\ncontinued: " << again.State().line;
  again.Driver().Finish(5000);
}

}  // namespace bw::first_minutes_walk_e2e_test

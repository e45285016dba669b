// The walk through the village: the rooms by their doors, the houses by theirs, and everything in
// them met as a player meets it. A villager is talked to from below, facing up (from the side when
// that way is walled), the old lady woken from her right side; what the dialogue box shows is read
// step by step of its script, and its questions answered No, but the chess player's, which is Yes.
// A house is entered by walking up into its door and left by walking down through the door inside.
// Each machine is used from in front of it, facing up: the store's cheapest item bought, the pop
// machine's can, one play of the claw, a credit and a game to its end on the platformer and the
// maze shooter, one stake on the slot machine and a hand of video poker, a while before the TV; the
// chess game is played with the game's own list of a selected piece's moves, five moves a side,
// and resigned.

#include "tests/support/walk_village.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace bw::test::walk {

namespace {

constexpr int kAction = kAlt, kSword = kControl, kItem = kZ, kInventory = kEnter;
// The hero's states: walking by himself, in a cabinet's game, and held while a box or a board is up.
constexpr int kAutoMove = 5, kDialogue = 27;

const std::string kNpcs = "oNPC[x|y|bbox_left|bbox_top|bbox_right|bbox_bottom|Name|DB_Started|DialogueIgnore|DB_Init|DialogueIndex]";
const std::string kOldLady = "oNPC_OldLady[x|y|bbox_left|bbox_top|bbox_right|bbox_bottom|State]";
const std::string kHouseDoors = "oHouseDoor[x|y|House_RoomIndex]";
const std::string kBoxLines = "oDialogueBox.DialogueArray[*]";
const std::string kBoxPos = "oDialogueBox.ScriptPos";
const std::string kCabinets = "oArcades[x|y|State|GameName]";
const std::string kClaw = "oClawMachine[x|y|bbox_left|bbox_top|bbox_right|bbox_bottom|State|Win]";
const std::string kPopMachine = "oPopMachine[x|y|bbox_left|bbox_top|bbox_right|bbox_bottom|Cans]";
const std::string kFrogs = "oSimonFrogs[x|y|PlayNote|Index]";
const std::string kRoomNames = "global.Level.Rooms[*].TemplateName";
const std::string kRoomClasses = "global.Level.Rooms[*].TemplateClass";
const std::string kHeld = "oTavin.ItemHolding";
const std::string kDoorStatuses = "global.Level.Rooms[*].Doors[*].Status";

std::vector<std::string> HeroItems() {
  return {"oTavin.bbox_left", "oTavin.bbox_top", "oTavin.bbox_right", "oTavin.bbox_bottom", "oTavin.Facing",
          "oTavin.House_Inside", "global.DB_ExitCode", "global.Paused"};
}

std::vector<std::string> GameItems() {
  return {"oArcade_Pitfall.State", "oArcade_Pitfall.Credits",
          "oArcade_Zedazid.State", "oArcade_Zedazid.Credits", "oArcade_Zedazid.Lives",
          "oPitfall_Harry.Lives", "#oZedazid_Robot",
          "oArcade_Vespira.State", "oArcade_Vespira.GameState", "oArcade_Vespira.WinAmount", "oArcade_Vespira.Bet",
          "oArcade_Poker.State", "oArcade_Poker.GameState", "oArcade_Poker.GameReady", "oArcade_Poker.CurrentHandStr",
          "oArcade_Poker.WinAmount", "oArcade_Poker.Bet",
          "oArcade_ShredderTV.State", "oArcade_Fake.State", "global.ArcadeVP_Show", "global.Arcade_ActiveInst",
          "#oChessBoard", "oChessBoard.Status", "oChessBoard.SelectionX", "oChessBoard.SelectionY",
          "oChessBoard.piece_selected[*]", "oChessBoard.array_can_move[*][*]", "oChessBoard.array_can_capture[*][*]",
          "oChessBoard.FEN_BeforeAIMove", "oChessBoard.AIOutput", "oChessBoard.StockfishStr", "oChessBoard.AllowAIMove",
          "global.Chess_Player", "global.Board[*][*]"};
}

// ---------------------------------------------------------------------------------------------
// Reading the state lines

// A state line's text value without its quotes and escapes.
std::string Unquoted(const std::string& v) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
  std::string out;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    if (v[i] == '\\' && i + 2 < v.size()) ++i;
    out += v[i];
  }
  return out;
}

// One live instance of a list item: its box (the first four numbers after x and y, when it has
// them), and all its fields.
struct Thing {
  Point at{0, 0};
  Box box{0, 0, 0, 0};
  std::vector<std::string> f;
  double N(size_t i) const { return i < f.size() ? Flag(f[i]) : 0; }
  std::string S(size_t i) const { return i < f.size() ? Unquoted(f[i]) : ""; }
};

Box CurrentRoom(const GameState& s) {
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  return {rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")};
}

// The instances of a list item in the room the hero is in; `boxed`: fields 2 to 5 are a box.
std::vector<Thing> Things(const GameState& s, const std::string& item, bool boxed) {
  std::vector<Thing> all;
  const Box room = CurrentRoom(s);
  for (const std::string& one : Parts(s.Text(item))) {
    Thing t;
    t.f = walk::Fields(one);
    if (t.f.size() < 2 || t.f[0] == "none") continue;
    t.at = {Flag(t.f[0]), Flag(t.f[1])};
    if (boxed && t.f.size() >= 6) t.box = {t.N(2), t.N(3), t.N(4), t.N(5)};
    if (room.Holds(t.at)) all.push_back(t);
  }
  return all;
}

int Room(const GameState& s) { return int(s.Number("global.CurrentRoomIndex")); }
std::string RoomName(const GameState& s, int room) {
  const std::vector<std::string> names = Parts(s.Text(kRoomNames));
  return room >= 0 && size_t(room) < names.size() ? Unquoted(names[room]) : "";
}
bool BoxOpen(const GameState& s) { return s.Number("#oDialogueBox") > 0; }
Point Hero(const GameState& s) { return {s.Number("oTavin.x"), s.Number("oTavin.y")}; }
// How far the hero's feet lie below the top of his box.
double HeroHeight(const GameState& s) { return s.Number("oTavin.y") - s.Number("oTavin.bbox_top"); }

// The text of the box's current script step: its lines, each as the box holds it, joined by a blank.
std::string BoxText(const GameState& s) {
  std::string text;
  for (const std::string& line : Parts(s.Text(kBoxLines))) {
    if (line == "none") continue;
    text += (text.empty() ? "" : " ") + Unquoted(line);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// The dialogue box

// The box read to its end: each step of its script's text recorded once, its pages turned, its
// choices answered by `choose` (given the text and the number of choices, the choice to take).
// False when the box did not close.
bool ReadBox(Walk& w, std::vector<std::string>* pages, const std::function<int(const std::string&, int)>& choose) {
  std::string last;
  for (int steps = 0; steps < 4000 && BoxOpen(w.State()); ++steps) {
    const GameState& s = w.State();
    const std::string text = BoxText(s);
    // A step of the script with a new text (the same words twice in a row are one page).
    if (!text.empty() && text != last && s.Number("oDialogueBox.Status") >= 0) {
      if (pages != nullptr) pages->push_back(text);
      last = text;
    }
    const double status = s.Number("oDialogueBox.Status");
    // A key is pressed for one step, then nothing is held until the box has taken it (its state
    // or its choice changes, or it closes): a second press would reach the hero once the box is
    // gone, and talk to the villager again.
    // The last page of a question turns into its choices by itself: no key for that.
    const double code = s.Number("oDialogueBox.ScriptCode"), linesLeft = s.Number("oDialogueBox.LinesLeft");
    const bool question = code >= 1 && code <= 3 && linesLeft <= 3;
    int key = 0;
    if (status == 1 && !question) {
      key = kAction;
    } else if (status == 4) {
      const int choices = int(s.Number("oDialogueBox.InputChoices"));
      key = int(s.Number("oDialogueBox.InputChoice")) != choose(text, choices > 0 ? choices : 2) ? kRight : kAction;
    }
    if (key == 0) {
      if (!w.Driver().Step({})) return false;
      continue;
    }
    const double choice = s.Number("oDialogueBox.InputChoice");
    if (!w.Driver().Step({key})) return false;
    w.Driver().HoldUntil({}, 12, [&](const GameState& t) {
      return !BoxOpen(t) || t.Number("oDialogueBox.Status") != status || t.Number("oDialogueBox.InputChoice") != choice;
    });
  }
  return !BoxOpen(w.State());
}

int AnswerNo(const std::string&, int choices) { return choices == 2 ? 1 : 1; }

// Boxes that open by themselves within `steps` (a reply after a delay, a gift's words once its
// hold-up ends) read too, until none has opened for `steps` and the hero stands free again: the
// walk on presses the action key for any box it meets, which would talk to what he faces again.
void ReadLaterBoxes(Walk& w, int steps, std::vector<std::string>* pages,
                    const std::function<int(const std::string&, int)>& choose = AnswerNo) {
  const auto free = [](const GameState& s) {
    const double state = s.Number("oTavin.State");
    return !BoxOpen(s) && (state == 1 || state == 2) && s.Number("global.Paused") == 0;
  };
  for (int round = 0; round < 6; ++round) {
    if (!w.WaitUntil(steps, [](const GameState& s) { return BoxOpen(s); })) break;
    ReadBox(w, pages, choose);
  }
  w.WaitUntil(400, free);
}

// ---------------------------------------------------------------------------------------------
// Standing at things

// The point the action key tests for a hero facing `key`.
Point ActionPoint(const GameState& s, int key) {
  const double x = s.Number("oTavin.x"), y = s.Number("oTavin.y");
  if (key == kUp) return {x, s.Number("oTavin.bbox_top") - 5};
  if (key == kDown) return {x, s.Number("oTavin.bbox_bottom") + 5};
  if (key == kLeft) return {s.Number("oTavin.bbox_left") - 5, y - 6};
  return {s.Number("oTavin.bbox_right") + 5, y - 6};
}
bool Inside(const Point& p, const walk::Box& b) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }
// The point the action key tests for a machine, the hero facing up: 6 pixels below the top of his
// box, within the part of the machine that stands out below its wall.
Point MachinePoint(const GameState& s) { return {s.Number("oTavin.x"), s.Number("oTavin.bbox_top") + 6}; }

// He walks to the side `key` faces from, lines up with the box's middle, turns to it and closes
// in until the action key's point lies in the box (or the way is blocked); then the action key,
// until `done`. `box` is read again every step (a walking villager moves).
bool ActAt(Walk& w, int key, const std::function<std::optional<walk::Box>(const GameState&)>& box,
           const std::function<bool(const GameState&)>& done, double reach = 5,
           const std::function<Point(const GameState&)>& probe = {}) {
  for (int tries = 0; tries < 5 && !done(w.State()); ++tries) {
    const std::optional<walk::Box> b = box(w.State());
    if (!b) return false;
    const double h = HeroHeight(w.State());
    const double cx = (b->left + b->right) / 2, cy = (b->top + b->bottom) / 2 + 6;
    Point stand{cx, b->bottom + h + reach + 10};
    if (key == kDown) stand = {cx, b->top - 12};
    if (key == kLeft) stand = {b->right + 16, cy};
    if (key == kRight) stand = {b->left - 16, cy};
    WalkOnLevelAnywhere(w, Levels(w.State()), stand.x, stand.y, 2, 900, done);
    if (done(w.State())) return true;
    // Closing in, one step at a time, in line with its middle.
    for (int s = 0; s < 60 && !done(w.State()); ++s) {
      const std::optional<walk::Box> now = box(w.State());
      if (!now) return false;
      if (w.State().Number("oTavin.Facing") == (key == kUp ? 1 : key == kDown ? 2 : key == kLeft ? 3 : 4) &&
          Inside(probe ? probe(w.State()) : ActionPoint(w.State(), key), *now))
        break;
      std::vector<int> held = {key};
      const Point hero = Hero(w.State());
      const double mx = (now->left + now->right) / 2, my = (now->top + now->bottom) / 2 + 6;
      if ((key == kUp || key == kDown) && std::abs(hero.x - mx) > 2) held.push_back(hero.x < mx ? kRight : kLeft);
      if ((key == kLeft || key == kRight) && std::abs(hero.y - my) > 2) held.push_back(hero.y < my ? kDown : kUp);
      if (!w.Driver().Step(held)) return false;
    }
    w.Driver().Step({});
    for (int press = 0; press < 3 && !done(w.State()); ++press) w.PressUntil(kAction, done, 1, 30);
  }
  return done(w.State());
}

std::optional<walk::Box> NpcBox(const GameState& s, const std::string& name) {
  for (const Thing& t : Things(s, kNpcs, true))
    if (t.S(6) == name) return t.box;
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Talking

// A talk with the villager `name` (its object's name without the "o"): from below, or from the
// side when that fails; then the box read, and the boxes that follow by themselves.
bool TalkTo(Walk& w, VillageLog* log, const std::string& name, const StopHook& stop,
            const std::function<int(const std::string&, int)>& choose = AnswerNo) {
  Talk talk{name, Room(w.State()), {}};
  const auto box = [&](const GameState& s) { return NpcBox(s, name); };
  const auto opened = [](const GameState& s) { return BoxOpen(s); };
  bool ok = false;
  for (const int key : {kUp, kLeft, kRight, kDown})
    if ((ok = ActAt(w, key, box, opened))) break;
  if (!ok) {
    w.Note("no box opened talking to " + name + " in room " + std::to_string(talk.room) + " (hero at " +
           w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
    log->talks.push_back(talk);
    return false;
  }
  w.WaitUntil(12, [](const GameState& s) { return s.Number("oDialogueBox.Status") == 1 || s.Number("oDialogueBox.Status") == 4; });
  if (stop) stop("talking " + name);
  ReadBox(w, &talk.pages, choose);
  ReadLaterBoxes(w, name == "Villager_Elder" ? 150 : 40, &talk.pages, choose);
  w.Reached("talked to " + name + ": " + (talk.pages.empty() ? "(nothing)" : talk.pages[0]));
  log->talks.push_back(talk);
  return true;
}

// The old lady sleeps until woken from her right side, the hero facing left; she then talks by
// herself, and goes back to sleep when he brings her no letter.
bool WakeTheOldLady(Walk& w, VillageLog* log, const StopHook& stop) {
  const std::vector<Thing> lady = Things(w.State(), kOldLady, true);
  if (lady.empty()) return true;
  Talk talk{"NPC_OldLady", Room(w.State()), {}};
  const auto box = [](const GameState& s) -> std::optional<walk::Box> {
    const std::vector<Thing> l = Things(s, kOldLady, true);
    if (l.empty()) return std::nullopt;
    // The waking point lies 9 pixels left of his box, four further than a talk's.
    walk::Box b = l[0].box;
    b.right -= 4;
    return b;
  };
  const auto awake = [](const GameState& s) {
    const std::vector<Thing> l = Things(s, kOldLady, true);
    return BoxOpen(s) || (!l.empty() && l[0].N(6) != 0);
  };
  if (!ActAt(w, kLeft, box, awake, 9)) {
    w.Note("the old lady did not wake (hero at " + w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
    log->talks.push_back(talk);
    return false;
  }
  if (!w.WaitUntil(400, [](const GameState& s) { return BoxOpen(s); })) {
    w.Note("the old lady woke but said nothing");
    log->talks.push_back(talk);
    return false;
  }
  w.WaitUntil(12, [](const GameState& s) { return s.Number("oDialogueBox.Status") == 1; });
  if (stop) stop("talking NPC_OldLady");
  // Her box must close on the action key: a box that stops answering it holds the hero for good.
  if (!ReadBox(w, &talk.pages, AnswerNo)) {
    w.Note("the old lady's box did not close on the action key (status " + w.State().Text("oDialogueBox.Status") +
           ", lines left " + w.State().Text("oDialogueBox.LinesLeft") + ")");
    log->talks.push_back(talk);
    return false;
  }
  ReadLaterBoxes(w, 40, &talk.pages);
  w.Reached("woke the old lady: " + (talk.pages.empty() ? "(nothing)" : talk.pages[0]));
  log->talks.push_back(talk);
  return true;
}

// Everyone in the room he is in, nearest first; the chess player's offer answered Yes and the game
// played.
bool PlayChess(Walk& w, VillageLog* log, const StopHook& stop);
bool TalkToEveryone(Walk& w, VillageLog* log, const StopHook& stop) {
  std::set<std::string> done;
  for (int rounds = 0; rounds < 20; ++rounds) {
    std::vector<Thing> npcs = Things(w.State(), kNpcs, true);
    const Point hero = Hero(w.State());
    std::sort(npcs.begin(), npcs.end(), [&](const Thing& a, const Thing& b) {
      return std::hypot(a.at.x - hero.x, a.at.y - hero.y) < std::hypot(b.at.x - hero.x, b.at.y - hero.y);
    });
    const Thing* next = nullptr;
    for (const Thing& t : npcs)
      if (!done.count(t.S(6)) && t.N(8) == 0) {
        next = &t;
        break;
      }
    if (next == nullptr) break;
    const std::string name = next->S(6);
    done.insert(name);
    if (name == "Villager_ChessPlayer") {
      if (!TalkTo(w, log, name, stop, [](const std::string&, int) { return 0; })) return false;
      if (!PlayChess(w, log, stop)) return false;
      continue;
    }
    if (!TalkTo(w, log, name, stop)) return false;
  }
  return WakeTheOldLady(w, log, stop);
}

// ---------------------------------------------------------------------------------------------
// Houses

}  // namespace

bool LeaveHouse(Walk& w, int outside) {
  const auto out = [outside](const GameState& s) {
    return Room(s) == outside && s.Number("oTavin.House_Inside") == 0 && s.Number("oTavin.State") != kAutoMove;
  };
  for (int tries = 0; tries < 3 && !out(w.State()); ++tries) {
    const std::vector<DoorSeen> doors = Doors(w.State());
    const DoorSeen* door = nullptr;
    for (const DoorSeen& d : doors)
      if (d.location == "Bottom") door = &d;
    if (door == nullptr) {
      w.Note("no door out of the house in room " + std::to_string(Room(w.State())));
      return false;
    }
    WalkOnLevelAnywhere(w, Levels(w.State()), door->x + 16, door->y - 8, 2, 900, out);
    w.Driver().HoldUntil({kDown}, 300, [outside](const GameState& s) { return Room(s) == outside; });
    w.WaitUntil(200, out);
  }
  if (!out(w.State())) w.Note("the hero did not get out of the house in room " + w.State().Text("global.CurrentRoomIndex"));
  return out(w.State());
}

namespace {

bool PlayInsideHouse(Walk& w, VillageLog* log, const StopHook& stop);

// In by the house door, from in front of it; true once he stands inside, his walk in over.
// `stop` (when given) sees him before the door first ("before the house NAME").
bool EnterHouse(Walk& w, const Thing& door, const StopHook& stop = {}) {
  const int inside = int(door.N(2));
  const auto in = [inside](const GameState& s) {
    return Room(s) == inside && s.Number("oTavin.House_Inside") == 1 && s.Number("oTavin.State") != kAutoMove;
  };
  for (int tries = 0; tries < 3 && !in(w.State()); ++tries) {
    WalkOnLevelAnywhere(w, Levels(w.State()), door.at.x + 8, door.at.y + 30, 2, 1500, in);
    if (tries == 0 && stop && !in(w.State())) stop("before the house " + RoomName(w.State(), inside));
    w.Driver().HoldUntil({kUp}, 200, [inside](const GameState& s) { return Room(s) == inside; });
    w.WaitUntil(200, in);
  }
  return in(w.State());
}

bool VisitHouse(Walk& w, VillageLog* log, const Thing& door, const StopHook& stop) {
  const int outside = Room(w.State()), inside = int(door.N(2));
  if (!EnterHouse(w, door, stop)) {
    w.Note("the house door at (" + door.f[0] + ", " + door.f[1] + ") did not let him into room " + std::to_string(inside));
    return false;
  }
  log->housesEntered.insert(inside);
  const std::string name = RoomName(w.State(), inside);
  w.Reached("into the house " + name + " (room " + std::to_string(inside) + ")");
  if (stop) stop("house " + name);
  if (!PlayInsideHouse(w, log, stop)) return false;
  return LeaveHouse(w, outside);
}

// ---------------------------------------------------------------------------------------------
// Machines

// Stands in a cabinet's front zone: in line with it and 6 pixels below it, facing up.
bool StandAtCabinet(Walk& w, const Point& cab) {
  const auto front = [&](const GameState& s) {
    const Point h = Hero(s);
    return std::abs(h.x - cab.x) <= 6 && h.y >= cab.y + 5 && h.y <= cab.y + 7 && s.Number("oTavin.Facing") == 1;
  };
  // Along the row below the cabinets' fronts first, then lined up under the cabinet.
  WalkOnLevelAnywhere(w, Levels(w.State()), cab.x, cab.y + 40, 2, 900, [](const GameState&) { return false; });
  for (int s = 0; s < 60; ++s) {
    const Point h = Hero(w.State());
    if (std::abs(h.x - cab.x) <= 1) break;
    if (!w.Driver().Step({h.x < cab.x ? kRight : kLeft})) return false;
  }
  // Then as a player would: Up held into the cabinet until its blocker has stopped him. Its wall
  // leaves him in its front zone, with no release timed to the frame.
  double lastY = Hero(w.State()).y;
  int still = 0;
  if (!w.Driver().HoldUntil({kUp}, 150, [&](const GameState& s) {
        const double y = Hero(s).y;
        still = y == lastY ? still + 1 : 0;
        lastY = y;
        return still >= 8;
      }))
    return false;
  const bool inFront = front(w.State());
  w.Driver().Step({});
  return inFront && front(w.State());
}

// Steps back out of a cabinet's front zone.
void StepBack(Walk& w) { w.Driver().HoldUntil({kDown}, 16, [](const GameState&) { return false; }); }

std::string CabinetState(const GameState& s, const std::string& game) { return s.Text("oArcade_" + game + ".State"); }

bool PlayCabinet(Walk& w, VillageLog* log, const Thing& cab, const StopHook& stop) {
  const std::string game = cab.S(3);
  const auto state = [&](const GameState& s) { return s.Number("oArcade_" + game + ".State"); };
  if (game == "Fake") {
    // Somebody else is playing it: he walks up, and no visit opens.
    StandAtCabinet(w, cab.at);
    w.WaitUntil(30, [](const GameState&) { return false; });
    log->cabinets[game] = state(w.State()) == 0 ? "occupied" : "opened a visit";
    if (stop) stop("cabinet " + game);
    StepBack(w);
    return true;
  }
  if (!StandAtCabinet(w, cab.at) || !w.WaitUntil(30, [&](const GameState& s) { return state(s) == 2; })) {
    w.Note("the " + game + " cabinet opened no visit (state " + CabinetState(w.State(), game) + ", hero at " +
           w.State().Text("oTavin.x") + ", " + w.State().Text("oTavin.y") + ")");
    return false;
  }
  const double coins = Rupees(w.State());
  CabinetRound& round = log->rounds[game];
  round.coinsBefore = coins;
  std::string how;
  if (game == "ShredderTV") {
    w.WaitUntil(200, [](const GameState&) { return false; });
    if (stop) stop("cabinet " + game);
    how = "watched";
  } else if (game == "Vespira" || game == "Poker") {
    // The slot machine is played for a stake of 2: "item" raises it from 1.
    const std::string bet = "oArcade_" + game + ".Bet";
    if (game == "Vespira") w.PressUntil(kItem, [&](const GameState& s) { return s.Number(bet) == 1; }, 3, 10);
    round.stake = w.State().Number(bet) + 1;
    w.PressUntil(kSword, [&](const GameState& s) { return state(s) == 4; }, 3, 20);
    w.WaitUntil(10, [](const GameState&) { return false; });
    round.coinsPaid = Rupees(w.State());
    round.heroPlaying = w.State().Number("oTavin.State");
    if (game == "Poker") {
      // The deal, then the draw with no card held.
      w.WaitUntil(300, [](const GameState& s) { return s.Number("oArcade_Poker.GameState") == 2 && s.Number("oArcade_Poker.GameReady") == 1; });
      if (stop) stop("cabinet " + game);
      w.PressUntil(kSword, [](const GameState& s) { return s.Number("oArcade_Poker.GameState") >= 3; }, 3, 20);
    } else if (stop) {
      w.WaitUntil(20, [](const GameState&) { return false; });
      stop("cabinet " + game);
    }
    if (!w.WaitUntil(900, [&](const GameState& s) { return state(s) == 5; })) {
      w.Note("the " + game + " round did not end (state " + CabinetState(w.State(), game) + ")");
      return false;
    }
    round.over = true;
    round.won = w.State().Number("oArcade_" + game + ".WinAmount");
    if (stop) stop("cabinet " + game + ", over");
    w.WaitUntil(30, [](const GameState&) { return false; });
    const std::string hand = Unquoted(w.State().Text("oArcade_Poker.CurrentHandStr"));
    how = game == "Poker" ? (hand.empty() ? "no hand" : hand) : "won " + w.State().Text("oArcade_Vespira.WinAmount");
  } else {
    // A coin for a credit, the game started, and played until it is over.
    const std::string credits = "oArcade_" + game + ".Credits";
    w.PressUntil(kItem, [&](const GameState& s) { return s.Number(credits) >= 1; }, 3, 20);
    round.coinsPaid = Rupees(w.State());
    w.PressUntil(kInventory, [&](const GameState& s) { return state(s) == 4; }, 3, 20);
    const std::string lives = game == "Pitfall" ? "oPitfall_Harry.Lives" : "oArcade_Zedazid.Lives";
    w.WaitUntil(5, [&](const GameState& s) { return !std::isnan(s.Number(lives)); });
    round.livesAtStart = w.State().Number(lives);
    if (game == "Zedazid") round.robots = w.State().Number("#oZedazid_Robot");
    if (state(w.State()) != 4) {
      w.Note("the " + game + " game did not start (state " + CabinetState(w.State(), game) + ", credits " +
             w.State().Text(credits) + ")");
      return false;
    }
    const int key = game == "Pitfall" ? kRight : kUp;
    bool pictured = false;
    for (int s = 0; s < 30000 && state(w.State()) == 4; ++s) {
      if (!pictured && s == 120 && stop) stop("cabinet " + game), pictured = true;
      if (s == 60) round.heroPlaying = w.State().Number("oTavin.State");
      const double now = w.State().Number(lives);
      if (!std::isnan(now) && (round.lives.empty() || round.lives.back() != now)) round.lives.push_back(now);
      if (!w.Driver().Step({key})) return false;
    }
    if (state(w.State()) != 5) {
      w.Note("the " + game + " game did not end (state " + CabinetState(w.State(), game) + ")");
      return false;
    }
    // Over, the hero stands at the cabinet again: he walks away from it, which closes the visit.
    round.over = true;
    // The platformer's hero goes with its game: the last count it showed is the game's end.
    const double end = w.State().Number(lives);
    if (!std::isnan(end) && (round.lives.empty() || round.lives.back() != end)) round.lives.push_back(end);
    round.livesAtEnd = round.lives.empty() ? -1 : round.lives.back();
    how = "game over";
  }
  StepBack(w);
  w.WaitUntil(30, [&](const GameState& s) { return state(s) == 0; });
  if (stop) stop("cabinet " + game + ", left");
  round.coinsAfter = Rupees(w.State());
  round.heroAfter = w.State().Number("oTavin.State");
  log->cabinets[game] = how + ", coins " + std::to_string(int(coins)) + " to " + std::to_string(int(Rupees(w.State())));
  w.Reached("played the " + game + " cabinet: " + log->cabinets[game]);
  return state(w.State()) == 0;
}

// The claw machine: one play bought, the claw carried right and dropped, the play to its end.
bool PlayClaw(Walk& w, VillageLog* log, const StopHook& stop) {
  const std::vector<Thing> claw = Things(w.State(), kClaw, true);
  if (claw.empty()) return true;
  const auto box = [](const GameState& s) -> std::optional<walk::Box> {
    const std::vector<Thing> c = Things(s, kClaw, true);
    if (c.empty()) return std::nullopt;
    return c[0].box;
  };
  if (!ActAt(w, kUp, box, [](const GameState& s) { return BoxOpen(s); }, 6, MachinePoint)) {
    w.Note("the claw machine asked nothing");
    return false;
  }
  const double before = Rupees(w.State());
  if (stop && w.WaitUntil(300, [](const GameState& s) { return s.Number("oDialogueBox.Status") == 4; })) {
    // The offer with its cursor on Buy, then on Cancel (the box goes back to Buy to answer).
    stop("claw machine offer");
    const double choice = w.State().Number("oDialogueBox.InputChoice");
    w.Driver().Step({kRight});
    w.Driver().HoldUntil({}, 12, [&](const GameState& t) { return t.Number("oDialogueBox.InputChoice") != choice; });
    // A few frames more, so that a window's picture shows the moved cursor too.
    w.WaitUntil(6, [](const GameState&) { return false; });
    stop("claw machine offer, Cancel chosen");
  }
  ReadBox(w, nullptr, [](const std::string&, int) { return 0; });
  const auto state = [](const GameState& s) {
    const std::vector<Thing> c = Things(s, kClaw, true);
    return c.empty() ? -1 : c[0].N(6);
  };
  if (!w.WaitUntil(30, [&](const GameState& s) { return state(s) == 2; })) {
    w.Note("the claw machine's play did not start");
    return false;
  }
  w.Driver().HoldUntil({kRight}, 120, [](const GameState&) { return false; });
  if (stop) stop("claw machine");
  w.PressUntil(kSword, [&](const GameState& s) { return state(s) == 3; }, 3, 10);
  const bool won = Things(w.State(), kClaw, true)[0].N(7) != 0;
  if (stop && w.WaitUntil(200, [&](const GameState& s) { return state(s) == 4; })) stop("claw machine, the claw down");
  if (stop && w.WaitUntil(400, [&](const GameState& s) { return state(s) >= 6; })) {
    w.WaitUntil(won ? 90 : 20, [&](const GameState& s) { return state(s) == 7; });
    stop(won ? "claw machine, the prize fallen" : "claw machine, back at the chute");
  }
  if (!w.WaitUntil(1200, [&](const GameState& s) { return state(s) == 0; })) {
    w.Note("the claw machine's play did not end");
    return false;
  }
  ReadLaterBoxes(w, 150, nullptr);
  log->claw = std::string(won ? "won a prize" : "lost") + ", rupees " + std::to_string(int(before)) + " to " +
              std::to_string(int(Rupees(w.State())));
  w.Reached("played the claw machine: " + log->claw);
  return true;
}

}  // namespace

double CansInPopMachine(const GameState& s) {
  const std::vector<Thing> pop = Things(s, kPopMachine, true);
  return pop.empty() ? -1 : pop[0].N(6);
}

CanSale BuyCan(Walk& w, const StopHook& stop) {
  const double cans = CansInPopMachine(w.State());
  if (cans < 0) return CanSale::kNoAnswer;
  const auto box = [](const GameState& s) -> std::optional<walk::Box> {
    const std::vector<Thing> p = Things(s, kPopMachine, true);
    if (p.empty()) return std::nullopt;
    return p[0].box;
  };
  if (!ActAt(w, kUp, box, [](const GameState& s) { return BoxOpen(s); }, 6, MachinePoint)) {
    w.Note("the pop machine asked nothing");
    return CanSale::kNoAnswer;
  }
  if (stop) stop("pop machine");
  ReadBox(w, nullptr, [](const std::string&, int) { return 0; });
  const bool sold = w.WaitUntil(300, [&](const GameState& s) { return CansInPopMachine(s) < cans; });
  ReadLaterBoxes(w, 150, nullptr);
  w.WaitUntil(600, [](const GameState& s) { return s.Number("oHUD.AddRupees") == 0; });
  return sold ? CanSale::kSold : CanSale::kNotSold;
}

namespace {

// The pop machine: a can bought.
bool BuyPop(Walk& w, VillageLog* log, const StopHook& stop) {
  const std::vector<Thing> pop = Things(w.State(), kPopMachine, true);
  if (pop.empty()) return true;
  const double cans = pop[0].N(6), before = Rupees(w.State());
  if (BuyCan(w, stop) == CanSale::kNoAnswer) return false;
  log->pop = "cans " + std::to_string(int(cans)) + " to " + std::to_string(int(Things(w.State(), kPopMachine, true).empty() ? -1 : Things(w.State(), kPopMachine, true)[0].N(6))) +
             ", rupees " + std::to_string(int(before)) + " to " + std::to_string(int(Rupees(w.State())));
  w.Reached("bought a can at the pop machine: " + log->pop);
  return true;
}

// The singing frogs: below each in turn, facing up, the action key; each sings its note.
bool SingFrogs(Walk& w, VillageLog* log, const StopHook& stop) {
  const std::vector<Thing> frogs = Things(w.State(), kFrogs, false);
  if (frogs.empty()) return true;
  int sang = 0;
  for (int i = 0; i < 4; ++i) {
    const Point at = frogs[0].at;
    const auto box = [at, i](const GameState&) -> std::optional<walk::Box> {
      return walk::Box{at.x + 18 * i + 4, at.y, at.x + 18 * i + 14, at.y + 14};
    };
    const auto singing = [](const GameState& s) {
      const std::vector<Thing> f = Things(s, kFrogs, false);
      return !f.empty() && f[0].N(2) != 0;
    };
    if (!ActAt(w, kUp, box, singing, 4)) continue;
    if (stop && i == 0) stop("singing frogs");
    const std::vector<Thing> f = Things(w.State(), kFrogs, false);
    if (!f.empty() && int(f[0].N(3)) == i) ++sang;
    w.WaitUntil(120, [&](const GameState& s) { return !singing(s); });
  }
  log->frogs = std::to_string(sang) + " of 4 sang";
  w.Reached("the singing frogs: " + log->frogs);
  return sang == 4;
}

// ---------------------------------------------------------------------------------------------
// Chess

// The board's pieces by square: Board[x][y], x the file, y the rank from White's side.
std::vector<double> BoardSquares(const GameState& s) {
  std::vector<double> squares;
  for (const std::string& v : Parts(s.Text("global.Board[*][*]"))) squares.push_back(Flag(v));
  return squares;
}
std::string SquareName(int x, int y) { return std::string(1, char('a' + x)) + char('1' + y); }

// Moves the board's cursor to the square (x, y) of the board: its column x, its row 7 - y.
bool BoardCursorTo(Walk& w, int x, int y) {
  for (int s = 0; s < 40; ++s) {
    const int cx = int(w.State().Number("oChessBoard.SelectionX")), cy = int(w.State().Number("oChessBoard.SelectionY"));
    if (cx == x && cy == 7 - y) return true;
    const int key = cx != x ? (cx < x ? kRight : kLeft) : (cy < 7 - y ? kDown : kUp);
    if (!w.Driver().Step({key}) || !w.Driver().Step({})) return false;
  }
  return false;
}

// One move of White's, chosen from the game's own lists: his pieces are selected in turn, the
// pawns first from the king's side in, until one has a move; its first quiet move is played, else
// its first capture. A selection shows two steps after its key, so each is waited for.
bool PlayerMove(Walk& w, std::string* played) {
  const std::vector<double> squares = BoardSquares(w.State());
  if (squares.size() != 64) return false;
  std::vector<std::pair<int, int>> order;
  for (int y = 1; y < 8; ++y)
    for (int x = 7; x >= 0; --x) order.push_back({x, y});
  for (int x = 7; x >= 0; --x) order.push_back({x, 0});
  for (const auto& [x, y] : order) {
    if (squares[x * 8 + y] <= 0) continue;
    if (!BoardCursorTo(w, x, y)) return false;
    const std::string square = std::to_string(x) + "/" + std::to_string(y);
    w.PressUntil(kAction, [&](const GameState& s) { return s.Text("oChessBoard.piece_selected[*]") == square; }, 1, 6);
    if (w.State().Text("oChessBoard.piece_selected[*]") != square) continue;
    std::vector<std::string> targets = Parts(w.State().Text("oChessBoard.array_can_move[*][*]"));
    if (targets.size() < 2 || targets[0] == "none") targets = Parts(w.State().Text("oChessBoard.array_can_capture[*][*]"));
    if (targets.size() < 2 || targets[0] == "none") continue;
    const int tx = std::atoi(targets[0].c_str()), ty = std::atoi(targets[1].c_str());
    if (!BoardCursorTo(w, tx, ty)) return false;
    w.PressUntil(kAction, [](const GameState& s) { return s.Number("global.Chess_Player") == -1; }, 1, 6);
    if (w.State().Number("global.Chess_Player") != -1) return false;
    *played = SquareName(x, y) + SquareName(tx, ty);
    return true;
  }
  return false;
}

bool PlayChess(Walk& w, VillageLog* log, const StopHook& stop) {
  const auto board = [](const GameState& s) { return s.Number("#oChessBoard") > 0; };
  if (!w.WaitUntil(60, board)) {
    w.Note("the chess player put up no board");
    return false;
  }
  if (stop) stop("chess board");
  for (int move = 0; move < 5; ++move) {
    w.WaitUntil(60, [](const GameState& s) { return s.Number("global.Chess_Player") == 1; });
    std::string played;
    if (!PlayerMove(w, &played)) {
      w.Note("no move of White's was taken on the board (move " + std::to_string(move + 1) + ")");
      return false;
    }
    log->playerMoves.push_back(played);
    // The engine is asked 45 steps after the player's move, and answers within its step.
    if (!w.WaitUntil(300, [](const GameState& s) { return s.Number("global.Chess_Player") == 1 || s.Number("#oChessBoard") == 0; }) ||
        !board(w.State())) {
      w.Note("the engine did not answer White's " + played);
      return false;
    }
    log->engineMoves.push_back({Unquoted(w.State().Text("oChessBoard.FEN_BeforeAIMove")), Unquoted(w.State().Text("oChessBoard.AIOutput"))});
    w.Reached("chess: " + played + ", the engine: " + log->engineMoves.back().answer);
    if (move == 2 && stop) stop("chess game");
    if (w.State().Number("oChessBoard.Status") != 0) break;
  }
  // "item" asks whether to resign: Quit, the second answer, puts the board away.
  w.PressUntil(kItem, [](const GameState& s) { return BoxOpen(s); }, 3, 20);
  ReadBox(w, nullptr, [](const std::string&, int) { return 1; });
  w.WaitUntil(30, [&](const GameState& s) { return !board(s); });
  log->chess = board(w.State()) ? "the board stayed" : "resigned, the board put away";
  w.WaitUntil(30, [](const GameState&) { return false; });
  return !board(w.State());
}

// The items for sale in the room he is in.
size_t GoodsOnSale(const GameState& s) {
  size_t n = 0;
  for (const Thing& t : Things(s, "oItem[x|y|ShopItem]", false))
    if (t.N(2) != 0) ++n;
  return n;
}

// Inside a house: its people, its store, its machines.
bool PlayInsideHouse(Walk& w, VillageLog* log, const StopHook& stop) {
  if (!TalkToEveryone(w, log, stop)) return false;
  if (!Things(w.State(), "oShop[x|y]", false).empty()) {
    // The store: what lies about picked up, then the cheapest item he can pay for bought.
    w.shopping.wanted = true;
    w.shopping.stockUp = false;  // one item, so that the store's stock and the purse tell the sale
    w.shopping.bought.clear();
    w.shopping.roomsSeen.erase("level 6 room " + std::to_string(Room(w.State())));
    if (stop) stop("store");
    if (stop) w.shopping.asked = [&] { stop("store buy prompt"); };
    log->sale.goodsBefore = GoodsOnSale(w.State());
    log->sale.purseBefore = Rupees(w.State());
    const bool shopped = ShopOnTheWay(w);
    w.shopping.asked = {};
    if (!shopped) return false;
    ReadLaterBoxes(w, 150, nullptr);
    w.WaitUntil(600, [](const GameState& s) { return s.Number("oHUD.AddRupees") == 0; });
    log->sale.goodsAfter = GoodsOnSale(w.State());
    log->sale.purseAfter = Rupees(w.State());
    log->bought = w.shopping.bought;
    // "NAME for N rupees in ..."
    const size_t at = log->bought.rfind(" for ");
    if (at != std::string::npos) log->sale.price = std::atof(log->bought.c_str() + at + 5);
    if (log->bought.empty()) w.Note("nothing was bought in the store (rupees " + std::to_string(int(Rupees(w.State()))) + ")");
    w.shopping.wanted = false;
    w.shopping.stockUp = true;
    if (stop && !log->bought.empty()) stop("store purchase");
  }
  if (!BuyPop(w, log, stop)) return false;
  for (const Thing& cab : Things(w.State(), kCabinets, false))
    if (!PlayCabinet(w, log, cab, stop)) return false;
  return PlayClaw(w, log, stop);
}

// The rooms of the village's lanes: every room of class 4 but the houses' insides (subclass 1),
// which only their doors lead into.
bool Lane(const GameState& s, int room) {
  const std::vector<std::string> classes = Parts(s.Text(kRoomClasses));
  return room >= 0 && size_t(room) < classes.size() && Flag(classes[room]) == 4 && RoomName(s, room) != "" &&
         !(std::set<std::string>{"Store", "Pub", "Arcade", "OldLady", "Library", "Elder", "Potions", "MirrorLady",
                                 "Orvessa", "Chess", "Crypt"}
               .count(RoomName(s, room)));
}

// The village's room graph without its locked doors (status 2) and the rooms that are no lane.
std::vector<std::vector<int>> LaneGraph(const GameState& s) {
  std::vector<int> counts;
  for (const std::string& one : Parts(s.Text("global.Level.Rooms[*].Doors")))
    counts.push_back(one.rfind("array(", 0) == 0 ? std::atoi(one.c_str() + 6) : 0);
  const std::vector<std::string> to = Parts(s.Text("global.Level.Rooms[*].Doors[*].ConnectedRoomIndex")),
                                 status = Parts(s.Text(kDoorStatuses));
  std::vector<std::vector<int>> graph(counts.size());
  size_t at = 0;
  for (size_t r = 0; r < counts.size(); ++r)
    for (int d = 0; d < counts[r]; ++d, ++at) {
      if (at >= to.size() || at >= status.size()) break;
      const int next = std::atoi(to[at].c_str());
      if (to[at] != "none" && next >= 0 && Flag(status[at]) != 2 && Lane(s, int(r)) && Lane(s, next)) graph[r].push_back(next);
    }
  return graph;
}

// Through the door of the room he is in that leads to `to`.
bool ThroughTo(Walk& w, int to) {
  const int here = Room(w.State());
  for (const DoorSeen& d : Doors(w.State()))
    if (d.leadsTo == to) {
      const auto left = [here](const GameState& s) { return Room(s) != here; };
      WalkThrough(w, d, left);
      w.WaitUntil(90, [](const GameState&) { return false; });
      return Room(w.State()) == to;
    }
  return false;
}

// Along the lanes to room `to`.
bool GoTo(Walk& w, int to) {
  for (int hops = 0; hops < 20 && Room(w.State()) != to; ++hops) {
    const std::vector<int> path = RoomPath(LaneGraph(w.State()), Room(w.State()), to);
    if (path.size() < 2 || !ThroughTo(w, path[1])) {
      w.Note("no way along the lanes from room " + std::to_string(Room(w.State())) + " to room " + std::to_string(to));
      return false;
    }
  }
  return Room(w.State()) == to;
}

// The lane rooms he can reach from where he stands, nearest first: (way's length, room).
std::vector<std::pair<size_t, int>> LanesNearestFirst(const GameState& s) {
  const std::vector<std::vector<int>> graph = LaneGraph(s);
  std::vector<std::pair<size_t, int>> rooms;
  for (size_t r = 0; r < graph.size(); ++r)
    if (const std::vector<int> path = RoomPath(graph, Room(s), int(r)); Lane(s, int(r)) && !path.empty())
      rooms.push_back({path.size(), int(r)});
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

}  // namespace

void WatchTalkHolds(Walk& w, VillageLog* log) {
  // The first step of the span now open, -1 while he is not held.
  auto since = std::make_shared<int>(-1);
  w.Driver().Watch([&w, log, since](const GameState& s) {
    w.WatchWalls(s);
    const bool held = s.Number("oTavin.State") == kDialogue && !BoxOpen(s) && s.Number("#oSave") == 0;
    if (held && *since < 0) {
      *since = s.step;
      log->heldWithoutBox.push_back("");
    }
    if (!held) *since = -1;
    if (held)
      log->heldWithoutBox.back() = "steps " + std::to_string(*since) + " to " + std::to_string(s.step) + " in room " +
                                   s.Text("global.CurrentRoomIndex") + " at (" + s.Text("oTavin.x") + ", " +
                                   s.Text("oTavin.y") + ")";
  });
}

bool GoToVillager(Walk& w, const std::string& name) {
  for (const auto& [length, room] : LanesNearestFirst(w.State())) {
    if (!GoTo(w, room)) return false;
    if (NpcBox(w.State(), name)) return true;
  }
  w.Note("no lane of the village holds " + name);
  return false;
}

bool TalkToVillager(Walk& w, VillageLog* log, const std::string& name) { return TalkTo(w, log, name, {}); }

bool HouseDoorHere(const GameState& s, const std::string& name) {
  for (const Thing& door : Things(s, kHouseDoors, false))
    if (RoomName(s, int(door.N(2))) == name) return true;
  return false;
}

bool EnterHouseHere(Walk& w, const std::string& name) {
  for (const Thing& door : Things(w.State(), kHouseDoors, false)) {
    if (RoomName(w.State(), int(door.N(2))) != name) continue;
    const bool in = EnterHouse(w, door);
    if (!in) w.Note("the door of the house " + name + " did not let him in");
    else w.Reached("into the house " + name + " (room " + door.f[2] + ")");
    return in;
  }
  w.Note("no door of the house " + name + " in room " + w.State().Text("global.CurrentRoomIndex"));
  return false;
}

bool GoIntoHouse(Walk& w, const std::string& name) {
  for (const auto& [length, room] : LanesNearestFirst(w.State())) {
    if (!GoTo(w, room)) return false;
    if (HouseDoorHere(w.State(), name)) return EnterHouseHere(w, name);
  }
  w.Note("no lane of the village has the door of the house " + name);
  return false;
}

bool PlayClawByKeys(Walk& w, int rightSteps, std::string* how) {
  const auto claw = [](const GameState& s) -> std::optional<walk::Box> {
    const std::vector<Thing> c = Things(s, kClaw, true);
    if (c.empty()) return std::nullopt;
    return c[0].box;
  };
  const auto state = [](const GameState& s) {
    const std::vector<Thing> c = Things(s, kClaw, true);
    return c.empty() ? -1 : c[0].N(6);
  };
  if (!claw(w.State())) {
    w.Note("no claw machine where he stands");
    return false;
  }
  if (!ActAt(w, kUp, claw, [](const GameState& s) { return BoxOpen(s); }, 6, MachinePoint)) {
    w.Note("the claw machine asked nothing");
    return false;
  }
  const double rupees = Rupees(w.State());
  // Buy: the offer's first choice, taken with the action key.
  ReadBox(w, nullptr, [](const std::string&, int) { return 0; });
  if (!w.WaitUntil(30, [&](const GameState& s) { return state(s) == 2; })) {
    w.Note("the claw machine's play did not start (rupees " + std::to_string(int(rupees)) + ")");
    return false;
  }
  w.Driver().HoldUntil({kRight}, rightSteps, [](const GameState&) { return false; });
  const double pressedAt = w.State().Number("oClawMachine.ClawX");
  w.Driver().Step({kSword});
  // Nothing more is pressed: the play has to end by itself.
  const bool ended = w.WaitUntil(1500, [&](const GameState& s) { return state(s) == 0 && (BoxOpen(s) || s.Number("global.Paused") == 0); });
  *how = "sword at " + std::to_string(pressedAt) + ", " +
         (ended ? "ended"
                : "still in state " + std::to_string(int(state(w.State()))) + " (alarms " + w.State().Text("oClawMachine.alarm[*]") +
                      ", prize let go " + w.State().Text("oClawMachine.DropItem") + ", boxes " + w.State().Text("#oDialogueBox") +
                      ", paused " + w.State().Text("global.Paused") + ", hero " + w.State().Text("oTavin.State") + ")");
  if (!ended) {
    w.Note("the claw machine's play did not end: " + *how);
    return false;
  }
  // A prize's words, read; then he walks away from the machine.
  ReadLaterBoxes(w, 150, nullptr);
  const double y = w.State().Number("oTavin.y");
  w.Driver().HoldUntil({kDown}, 30, [](const GameState&) { return false; });
  const bool walked = w.State().Number("oTavin.y") >= y + 8;
  *how += walked ? ", walked away" : ", held at the machine (state " + w.State().Text("oTavin.State") + ")";
  if (!walked) w.Note("after the claw machine's play " + *how);
  else w.Reached("played the claw machine by its keys: " + *how);
  return walked;
}

std::vector<std::string> VillageItems() {
  std::vector<std::string> items = {"#oSave", kNpcs, kOldLady, kHouseDoors, kBoxLines, kBoxPos, "oDialogueBox.InputChoices", "oDialogueBox.ScriptCode", "oDialogueBox.LinesLeft",
                                    kCabinets, kClaw, "oClawMachine.ClawX", "oClawMachine.alarm[*]", "oClawMachine.DropItem", "oClawMachine.Prizes", kPopMachine, kFrogs, kRoomNames, kRoomClasses, kDoorStatuses, "oShop[x|y]",
                                    "oItem[x|y|ShopItem]"};
  for (const auto& more : {HeroItems(), GameItems()}) items.insert(items.end(), more.begin(), more.end());
  return items;
}

bool PlayVillage(Walk& w, VillageLog* log, const StopHook& stop) {
  if (w.State().Number("global.Level.Index") != 6 || w.State().Number("global.SaveLevel") != 0) {
    w.Note("the village walk began off the village");
    return false;
  }
  // The hero walks in from the stairs by himself first.
  w.WaitUntil(400, [](const GameState& s) { return s.Number("oTavin.State") != kAutoMove && !BoxOpen(s); });
  std::set<int> visited;
  for (int rooms = 0; rooms < 40; ++rooms) {
    const int here = Room(w.State());
    if (visited.insert(here).second) {
      w.Reached("in the village's room " + std::to_string(here) + " (" + RoomName(w.State(), here) + ")");
      if (stop) stop("room " + RoomName(w.State(), here));
      // What lies about first: the coins of the square pay for the store and the machines.
      PickUpItems(w, [](const GameState&) { return false; });
      if (!TalkToEveryone(w, log, stop)) return false;
      if (!SingFrogs(w, log, stop)) return false;
      std::vector<Thing> doors = Things(w.State(), kHouseDoors, false);
      for (const Thing& door : doors) {
        log->houseDoorsSeen.insert(int(door.N(2)));
        if (!VisitHouse(w, log, door, stop)) return false;
      }
    }
    // The nearest room not yet seen, by the lanes.
    const std::vector<std::vector<int>> graph = LaneGraph(w.State());
    int best = -1;
    size_t bestLength = 99;
    for (size_t r = 0; r < graph.size(); ++r) {
      if (visited.count(int(r)) || !Lane(w.State(), int(r))) continue;
      const std::vector<int> path = RoomPath(graph, here, int(r));
      if (!path.empty() && path.size() < bestLength) best = int(r), bestLength = path.size();
    }
    if (best < 0) break;
    if (!GoTo(w, best)) return false;
  }
  // Back to the room of the stairs down.
  return GoTo(w, int(w.State().Number("global.Level.RoomIndex_BossAdjacent")));
}

}  // namespace bw::test::walk

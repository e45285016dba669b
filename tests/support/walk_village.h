#pragma once
// Test support: the walk through the village (level 6), by keys alone, watched through the state
// lines. The hero goes round the village's rooms by their doors, and in each room and in every
// house he enters by its door he talks to each villager, reading what the dialogue box shows; in
// the houses he buys in the store, plays each arcade cabinet, the claw machine and the pop
// machine, and plays chess against the engine; outside he makes the singing frogs sing. What he
// met is kept in a log for the test to check.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

// What the village walk reads besides the walk's own items.
std::vector<std::string> VillageItems();

// One talk: the villager's name (its object's name without the "o"), the room it stood in, and
// the text of every page the dialogue box showed, the lines of each page joined by a blank.
struct Talk {
  std::string name;
  int room = -1;
  std::vector<std::string> pages;
};
// One engine move of a chess game: the position the game sent it and the engine's answer.
struct EngineMove {
  std::string fen, answer;
};
// One round at a cabinet: the coins before it, once it was paid for and after it, what it paid
// out, and for the credit games the lives at the start and at the end and the maze's robots.
struct CabinetRound {
  double coinsBefore = -1, coinsPaid = -1, coinsAfter = -1, won = 0, stake = 0;
  double livesAtStart = -1, livesAtEnd = -1, robots = -1;
  std::vector<double> lives;  // each count of lives the game showed, in turn
  double heroPlaying = -1, heroAfter = -1;  // the hero's state while it was played and once left
  bool over = false;  // the round reached its end (the cabinet's released state)
};
// The store's sale: the goods on its counter before and after, the price, the purse before and
// after.
struct Sale {
  size_t goodsBefore = 0, goodsAfter = 0;
  double price = 0, purseBefore = -1, purseAfter = -1;
};
struct VillageLog {
  std::map<std::string, CabinetRound> rounds;
  Sale sale;
  std::vector<Talk> talks;
  std::set<int> housesEntered;         // the rooms of the houses' insides he walked into
  std::set<int> houseDoorsSeen;        // the rooms every house door he saw leads into
  std::string bought;                  // what he bought in the store
  std::map<std::string, std::string> cabinets;  // each cabinet's game, and how his round ended
  std::string claw, pop, frogs;        // how the claw machine, the pop machine and the frogs went
  std::vector<std::string> playerMoves;  // his chess moves, as from-to squares ("e2e4")
  std::vector<EngineMove> engineMoves;
  std::string chess;                   // how the chess game ended
  // Every span of steps in which the hero stood held in the dialogue state with no dialogue box up
  // to let him go (nor the save screen, the one other thing that holds him so): "steps A to B in
  // room R at (x, y)". A talk that ends leaves him free; one that leaves him so, he is stuck.
  std::vector<std::string> heldWithoutBox;
};

// A stop worth a picture, named for what he is doing there ("house Store", "talking Farmer").
using StopHook = std::function<void(const std::string& stop)>;

// The village from wherever the hero stands on level 6 (not its save level): every room its doors
// lead to from there but through a locked door, each house entered, everything in them met, then
// back to the room before the stairs down. False, with a note, when something he met did not go
// as a player would expect; `log` holds what he met either way.
bool PlayVillage(Walk& w, VillageLog* log, const StopHook& stop = {});

// From now on every step of the walk is looked at for a hero held by a talk with no box up
// (VillageLog::heldWithoutBox), beside the walk's own watch.
void WatchTalkHolds(Walk& w, VillageLog* log);
// Along the village's lanes to the room where the villager `name` stands (its object's name
// without the "o"), nearest rooms first; false, with a note, when no lane room holds it.
bool GoToVillager(Walk& w, const std::string& name);
// A talk with the villager `name` in the room he is in, as the village walk has it: from below
// (from a side when that way is walled), the box read to its end, its questions answered No, and
// the boxes that follow by themselves; what the boxes showed goes to `log`.
bool TalkToVillager(Walk& w, VillageLog* log, const std::string& name);

// Along the village's lanes to the door of the house whose room template is `name` ("Arcade",
// "Store", ...), and in; false, with a note, when no lane has its door or it did not let him in.
bool GoIntoHouse(Walk& w, const std::string& name);
// The cans left in the pop machine of the room he is in, -1 where none stands.
double CansInPopMachine(const GameState& s);
// One can from the pop machine of the room he is in, as a player buys it: below it facing up, the
// action key, Buy; the can held up and its words read, the coins counted out. `stop` is told when
// the machine's question shows.
enum class CanSale { kNoAnswer, kNotSold, kSold };
CanSale BuyCan(Walk& w, const StopHook& stop = {});
// Whether the room he is in shows the door of the house `name`; in by it (false, with a note,
// when it shows none or did not let him in).
bool HouseDoorHere(const GameState& s, const std::string& name);
bool EnterHouseHere(Walk& w, const std::string& name);
// Out of the house he is in by its door, into the room `outside` it stands in; false, with a
// note, when he did not get out.
bool LeaveHouse(Walk& w, int outside);
// One play of the claw machine of the house he is in, as a player new to it plays it: at the
// machine from below, Buy, Right held `rightSteps` steps, the sword pressed once, and then nothing
// until the play has ended by itself (a prize's words read); then he walks away from it. `how` says
// where the claw was when the sword went down and how the play ended. False, with a note, when the
// play did not start or end, or he could not walk away.
bool PlayClawByKeys(Walk& w, int rightSteps, std::string* how);

}  // namespace bw::test::walk

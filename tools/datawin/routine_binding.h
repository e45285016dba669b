#pragma once
// Binds a compiled routine table to the assets of a manifest by the routines' names. In compiled
// mode a code number is a position in the program's routine table, so the data file's code
// numbers are taken from the table itself:
//   "bws_Object_<object>_<Event>_<n>"  the object's event (type by <Event>, subtype n)
//   "bws_Room_<room>_Create"           the room's creation code
//   "bws_Script_<function>"            a script slot named <function> (compiled calls find
//                                      scripts by their own name, as they find built-ins)
//   "bws_GlobalScript_<asset>"         a global script run at start, in the GLOB list
// A routine that fits none of these, or names an object or room the manifest lacks, is an error:
// nothing in the table is left unbound.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bw::datawin {

// The event type of a routine name's event word (Create 0 ... PreCreate 14); -1 when it is none.
int32_t EventTypeOfWord(const std::string& word);

struct BoundEvent {
  int32_t type = 0, subtype = 0, code = 0;
};
struct BoundScript {
  std::string name;
  int32_t code = 0;
};

struct RoutineBinding {
  std::map<std::string, std::vector<BoundEvent>> objectEvents;  // by object name
  std::map<std::string, int32_t> roomCreation;                   // by room name
  std::vector<BoundScript> scripts;                              // SCPT slots, table order
  std::vector<int32_t> globalScripts;                            // GLOB, in run order
};

// Binds `routines` (the table's names, in table order). `globalOrder` lists global script
// assets that run first, in that order; the others follow in table order. False with the reason
// in *error when a routine cannot be bound.
bool BindRoutines(const std::vector<std::string>& routines,
                  const std::vector<std::string>& objectNames,
                  const std::vector<std::string>& roomNames,
                  const std::vector<std::string>& globalOrder, RoutineBinding* out,
                  std::string* error);

// Reads a routine list: one name a line, blank lines ignored. False when it cannot be read.
bool ReadRoutineList(const std::string& path, std::vector<std::string>* out);

}  // namespace bw::datawin

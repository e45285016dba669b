#include "game/compiled_routines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/core/names.h"
#include "game/core/routine_registry.h"
#include "runner/main/function_binding.h"
#include "runner/value/variable_names.h"

namespace bw::game_routines_detail {

bool NameLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// A name's first eight bytes as one number, the first byte highest and missing bytes zero: two
// names compare as their keys do unless the keys are equal, and then they share those bytes.
uint64_t NameKey(const char* name) {
  uint64_t key = 0;
  for (int i = 0; i < 8 && name[i] != '\0'; ++i) key |= uint64_t{static_cast<unsigned char>(name[i])} << (56 - 8 * i);
  return key;
}

// Sorts name records by name as strcmp orders them, records of one name kept in their order. The
// records lie scattered through the program's data, one per place a name is used, so the sort
// compares keys held beside the pointers and reads a name only where eight bytes tie.
template <class Named>
void StableSortByName(std::vector<Named*>& items) {
  struct Keyed {
    uint64_t key;
    Named* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (Named* n : items) keyed.push_back({NameKey(n->Name()), n});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    // Equal keys whose last byte is zero are names that ended within them: the same name.
    return (a.key & 0xff) != 0 && std::strcmp(a.item->Name() + 8, b.item->Name() + 8) < 0;
  });
  for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
}

// Built once: the registrations are all made before main and never change.
struct Tables {
  std::vector<CompiledRoutineEntry> routines;
  std::vector<CompiledNameRef*> variables;  // one record per name, null-terminated
  std::vector<CompiledNameRef*> functions;  // one record per name, null-terminated
  std::vector<CompiledNameRef*> builtins;   // the built-in variables' records
  int32_t userVariableCount = 0;

  Tables() {
    for (game::RoutineRegistration* r = game::Routines_Head(); r != nullptr; r = r->Next())
      routines.push_back({r->Name(), r->Routine(), nullptr});
    std::sort(routines.begin(), routines.end(),
              [](const CompiledRoutineEntry& a, const CompiledRoutineEntry& b) { return NameLess(a.name, b.name); });
    // A table position is a code number: two routines of one name would shift every number after
    // them and bind calls to the wrong routines, so the program stops before any is bound.
    for (size_t i = 1; i < routines.size(); ++i)
      if (std::strcmp(routines[i - 1].name, routines[i].name) == 0) {
        std::fprintf(stderr, "The game's routine table holds two routines named %s\n", routines[i].name);
        std::abort();
      }

    std::vector<game::VariableName*> vars;
    for (game::VariableName* v = game::VariableNames_Head(); v != nullptr; v = v->Next()) vars.push_back(v);
    StableSortByName(vars);
    // One record per name, the loader binding built-ins to their table index and user names taking
    // the next fixed id. A name that any file declares built-in is built-in everywhere: struct
    // members named like built-ins (x, y) take the built-in's index in the runtime too.
    for (size_t first = 0; first < vars.size();) {
      size_t end = first;
      bool builtin = false;
      while (end < vars.size() && std::strcmp(vars[end]->Name(), vars[first]->Name()) == 0) builtin |= vars[end++]->Builtin();
      CompiledNameRef* canonical = vars[first]->Own();
      if (builtin) {
        builtins.push_back(canonical);
      } else {
        canonical->id = VARIABLE_ID_USER_BASE + userVariableCount++;
      }
      variables.push_back(canonical);
      for (size_t k = first; k < end; ++k) vars[k]->BindTo(canonical);
      first = end;
    }
    variables.push_back(nullptr);

    std::vector<game::FunctionName*> fns;
    for (game::FunctionName* f = game::FunctionNames_Head(); f != nullptr; f = f->Next()) fns.push_back(f);
    StableSortByName(fns);
    CompiledNameRef* first = nullptr;
    for (game::FunctionName* f : fns) {
      if (first == nullptr || std::strcmp(first->name, f->Name()) != 0) {
        first = f->Own();
        functions.push_back(first);
      }
      f->BindTo(first);
    }
    functions.push_back(nullptr);
  }
};

Tables& GameTables() {
  static Tables tables;
  return tables;
}

}  // namespace bw::game_routines_detail

namespace bw {

void Game_FillCompiledCode(CompiledCodeInfo* info) {
  game_routines_detail::Tables& t = game_routines_detail::GameTables();
  // A previous load bound the built-ins to table indices (or, without them, to user ids); each load
  // binds them afresh, and an id of 100000 or more would be taken as fixed.
  for (CompiledNameRef* ref : t.builtins) ref->id = -1;
  // Function ids name slots of this load's tables.
  for (CompiledNameRef** p = t.functions.data(); *p != nullptr; ++p) (*p)->id = -1;
  // No member cache outlives the load that filled it: a routine's member access then trusts its
  // name's cache without asking which id filled it.
  for (game::VariableName* v = game::VariableNames_Head(); v != nullptr; v = v->Next()) v->ForgetSite();
  info->routineCount = static_cast<int32_t>(t.routines.size());
  info->routines = t.routines.empty() ? nullptr : t.routines.data();
  // The fixed user ids index tables of instance-count positions.
  info->instanceCount = t.userVariableCount;
  info->variables = t.variables.data();
  info->functions = t.functions.data();
}

}  // namespace bw

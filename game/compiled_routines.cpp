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
#include "runner/value/memory/murmur3_hash.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

bool NameLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// A name's first eight bytes as one number, the first byte highest and missing bytes zero: two
// names compare as their keys do unless the keys are equal, and then they share those bytes.
uint64_t NameKey(const char* name) {
  uint64_t key = 0;
  for (int i = 0; i < 8 && name[i] != '\0'; ++i) key |= uint64_t{static_cast<unsigned char>(name[i])} << (56 - 8 * i);
  return key;
}

// Name records grouped by name. The records lie scattered through the program's data, one per
// place a name is used, many to a name (about three and a half to each): grouping them through a
// hash table first leaves only the distinct names to sort.
template <class Named>
struct NameGroups {
  struct Group {
    uint64_t key;  // NameKey of the name
    Named* first;  // the name's first record in list order: every record of the name binds to it
    bool builtin;  // some record declares the name built-in
  };
  std::vector<Group> groups;       // in order of first appearance
  std::vector<uint32_t> ofRecord;  // each record's group, in list order
};

template <class Named, class IsBuiltin>
NameGroups<Named> GroupByName(const std::vector<Named*>& records, IsBuiltin isBuiltin) {
  NameGroups<Named> g;
  constexpr uint32_t kEmpty = UINT32_MAX;
  size_t capacity = 16;
  while (capacity < records.size() * 2) capacity <<= 1;
  std::vector<uint32_t> slots(capacity, kEmpty);
  g.ofRecord.reserve(records.size());
  for (Named* record : records) {
    const char* name = record->Name();
    size_t at = Murmur3_HashString(name) & (capacity - 1);
    uint32_t group = slots[at];
    while (group != kEmpty && std::strcmp(g.groups[group].first->Name(), name) != 0) {
      at = (at + 1) & (capacity - 1);
      group = slots[at];
    }
    if (group == kEmpty) {
      group = static_cast<uint32_t>(g.groups.size());
      slots[at] = group;
      g.groups.push_back({NameKey(name), record, false});
    }
    g.groups[group].builtin = g.groups[group].builtin || isBuiltin(record);
    g.ofRecord.push_back(group);
  }
  return g;
}

// The groups in name order as strcmp has it, comparing the keys held beside them and reading a
// name only where eight bytes tie. The names are distinct.
template <class Named>
std::vector<uint32_t> GroupsByName(const NameGroups<Named>& g) {
  std::vector<uint32_t> order(g.groups.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&g](uint32_t a, uint32_t b) {
    const auto& x = g.groups[a];
    const auto& y = g.groups[b];
    if (x.key != y.key) return x.key < y.key;
    // Equal keys whose last byte is zero are names that ended within them: the same name.
    return (x.key & 0xff) != 0 && std::strcmp(x.first->Name() + 8, y.first->Name() + 8) < 0;
  });
  return order;
}

// Built once: the registrations are all made before main and never change.
struct Tables {
  std::vector<CompiledRoutineEntry> routines;
  std::vector<CompiledNameRef*> variables;  // one record per name, null-terminated
  std::vector<CompiledNameRef*> functions;  // one record per name, null-terminated
  std::vector<CompiledNameRef*> builtins;   // the built-in variables' records
  int32_t userVariableCount = 0;
  bool filled = false;  // a load has been given the tables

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
    // One record per name, the loader binding built-ins to their table index and user names taking
    // the next fixed id. A name that any file declares built-in is built-in everywhere: struct
    // members named like built-ins (x, y) take the built-in's index in the runtime too.
    const NameGroups<game::VariableName> varGroups =
        GroupByName(vars, [](const game::VariableName* v) { return v->Builtin(); });
    for (uint32_t group : GroupsByName(varGroups)) {
      CompiledNameRef* canonical = varGroups.groups[group].first->Own();
      if (varGroups.groups[group].builtin) {
        builtins.push_back(canonical);
      } else {
        canonical->id = VARIABLE_ID_USER_BASE + userVariableCount++;
      }
      variables.push_back(canonical);
    }
    for (size_t i = 0; i < vars.size(); ++i) vars[i]->BindTo(varGroups.groups[varGroups.ofRecord[i]].first->Own());
    variables.push_back(nullptr);

    std::vector<game::FunctionName*> fns;
    for (game::FunctionName* f = game::FunctionNames_Head(); f != nullptr; f = f->Next()) fns.push_back(f);
    const NameGroups<game::FunctionName> fnGroups = GroupByName(fns, [](const game::FunctionName*) { return false; });
    for (uint32_t group : GroupsByName(fnGroups)) functions.push_back(fnGroups.groups[group].first->Own());
    for (size_t i = 0; i < fns.size(); ++i) fns[i]->BindTo(fnGroups.groups[fnGroups.ofRecord[i]].first->Own());
    functions.push_back(nullptr);
  }
};

Tables& GameTables() {
  static Tables tables;
  return tables;
}

}  // namespace

void Game_FillCompiledCode(CompiledCodeInfo* info) {
  Tables& t = GameTables();
  // A previous load bound the built-ins to table indices (or, without them, to user ids); each load
  // binds them afresh, and an id of 100000 or more would be taken as fixed.
  for (CompiledNameRef* ref : t.builtins) ref->id = -1;
  // Function ids name slots of this load's tables.
  for (CompiledNameRef** p = t.functions.data(); *p != nullptr; ++p) (*p)->id = -1;
  // No member cache outlives the load that filled it: a routine's member access then trusts its
  // name's cache without asking which id filled it. Before the first load no name is bound (the
  // tables bind them), so no access can have filled a cache yet: that load skips the walk over
  // every name record, twelve thousand of them scattered through the program's data.
  if (t.filled)
    for (game::VariableName* v = game::VariableNames_Head(); v != nullptr; v = v->Next()) v->ForgetSite();
  t.filled = true;
  info->routineCount = static_cast<int32_t>(t.routines.size());
  info->routines = t.routines.empty() ? nullptr : t.routines.data();
  // The fixed user ids index tables of instance-count positions.
  info->instanceCount = t.userVariableCount;
  info->variables = t.variables.data();
  info->functions = t.functions.data();
}

}  // namespace bw

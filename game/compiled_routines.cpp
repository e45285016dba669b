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

// A name's first sixteen bytes as two numbers, the first byte highest and missing bytes zero:
// two names compare as their keys do unless both keys are equal, and then they share those
// bytes (and, where the last of them is zero, are the same name).
struct NameKeys {
  uint64_t high = 0;  // bytes 0 to 7
  uint64_t low = 0;   // bytes 8 to 15
};

uint64_t EightBytes(const char* text, bool* ended) {
  uint64_t key = 0;
  for (int i = 0; i < 8; ++i) {
    if (text[i] == '\0') {
      *ended = true;
      return key;
    }
    key |= uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * i);
  }
  return key;
}

NameKeys KeysOf(const char* name) {
  NameKeys k;
  bool ended = false;
  k.high = EightBytes(name, &ended);
  if (!ended) k.low = EightBytes(name + 8, &ended);
  return k;
}

// strcmp's order, reading the names only past sixteen shared bytes.
bool NameLess(const NameKeys& ka, const char* a, const NameKeys& kb, const char* b) {
  if (ka.high != kb.high) return ka.high < kb.high;
  if (ka.low != kb.low) return ka.low < kb.low;
  return (ka.low & 0xff) != 0 && std::strcmp(a + 16, b + 16) < 0;
}

// Name records grouped by name. The records lie scattered through the program's data, one per
// place a name is used, many to a name (about three and a half to each): grouping them through a
// hash table first leaves only the distinct names to sort.
template <class Named>
struct NameGroups {
  struct Group {
    NameKeys keys;  // of the name
    Named* first;   // the name's first record in list order: every record of the name binds to it
    bool builtin;   // some record declares the name built-in
  };
  std::vector<Group> groups;       // in order of first appearance
  std::vector<uint32_t> ofRecord;  // each record's group, in list order
};

// A text's address and the group of its name.
struct TextSlot {
  const char* text;
  uint32_t group;
};

// The records of one name usually share one text, as the linker merges equal string literals:
// a record is looked up by its text's address first, and only an address not met before has its
// text hashed and compared. Texts that were not merged still join their name's group there.
template <class Named, class IsBuiltin>
NameGroups<Named> GroupByName(const std::vector<Named*>& records, IsBuiltin isBuiltin) {
  NameGroups<Named> g;
  constexpr uint32_t kEmpty = UINT32_MAX;
  size_t capacity = 16;
  while (capacity < records.size() * 2) capacity <<= 1;
  const size_t mask = capacity - 1;
  std::vector<TextSlot> byAddress(capacity, TextSlot{nullptr, kEmpty});
  std::vector<uint32_t> byName(capacity, kEmpty);
  g.ofRecord.reserve(records.size());
  for (Named* record : records) {
    const char* name = record->Name();
    size_t at = static_cast<size_t>((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (byAddress[at].text != nullptr && byAddress[at].text != name) at = (at + 1) & mask;
    uint32_t group = byAddress[at].group;
    if (group == kEmpty) {
      size_t slot = Murmur3_HashString(name) & mask;
      group = byName[slot];
      while (group != kEmpty && std::strcmp(g.groups[group].first->Name(), name) != 0) {
        slot = (slot + 1) & mask;
        group = byName[slot];
      }
      if (group == kEmpty) {
        group = static_cast<uint32_t>(g.groups.size());
        byName[slot] = group;
        g.groups.push_back({KeysOf(name), record, false});
      }
      byAddress[at] = {name, group};
    }
    g.groups[group].builtin = g.groups[group].builtin || isBuiltin(record);
    g.ofRecord.push_back(group);
  }
  return g;
}

// The groups in name order as strcmp has it. The names are distinct.
template <class Named>
std::vector<uint32_t> GroupsByName(const NameGroups<Named>& g) {
  std::vector<uint32_t> order(g.groups.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&g](uint32_t a, uint32_t b) {
    const auto& x = g.groups[a];
    const auto& y = g.groups[b];
    return NameLess(x.keys, x.first->Name(), y.keys, y.first->Name());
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
    std::sort(routines.begin(), routines.end(), [](const CompiledRoutineEntry& a, const CompiledRoutineEntry& b) {
      return std::strcmp(a.name, b.name) < 0;
    });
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
    // A name's first record is bound to itself from its construction on.
    for (size_t i = 0; i < vars.size(); ++i) {
      game::VariableName* first = varGroups.groups[varGroups.ofRecord[i]].first;
      if (first != vars[i]) vars[i]->BindTo(first->Own());
    }
    variables.push_back(nullptr);

    std::vector<game::FunctionName*> fns;
    for (game::FunctionName* f = game::FunctionNames_Head(); f != nullptr; f = f->Next()) fns.push_back(f);
    const NameGroups<game::FunctionName> fnGroups = GroupByName(fns, [](const game::FunctionName*) { return false; });
    for (uint32_t group : GroupsByName(fnGroups)) functions.push_back(fnGroups.groups[group].first->Own());
    for (size_t i = 0; i < fns.size(); ++i) {
      game::FunctionName* first = fnGroups.groups[fnGroups.ofRecord[i]].first;
      if (first != fns[i]) fns[i]->BindTo(first->Own());
    }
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

#include "runner/debug/debugger/evaluation_refusals.h"

#include "runner/debug/debugger/evaluation_readers.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

void Refuse(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.kind = KIND_UNDEFINED;
  result.flags = 0;
  result.i64 = 0;
  const BuiltinFunctionEntry* entry = Value_CurrentBuiltin();
  Runtime_ReportError("%s cannot be called in a debugger evaluation: a watch only reads the game",
                           entry != nullptr ? entry->name : "this built-in");
}

// The table indexes of the built-ins that are not readers. Entries are never removed or
// reordered, so they are looked up again only when the table has grown (or a test has admitted
// another reader).
const std::vector<int32_t>& RefusedIndexes() {
  static std::vector<int32_t> indexes;
  static int32_t lookedUpAt = -1;
  static uint32_t admissionsAt = 0;
  if (lookedUpAt == g_builtinFunctions.count && admissionsAt == Debug_EvaluationAdmissions()) return indexes;
  indexes.clear();
  for (int32_t i = 0; i < g_builtinFunctions.count; ++i) {
    const char* name = g_builtinFunctions.entries[i].name;
    if (name == nullptr || !Debug_EvaluationReads(name)) indexes.push_back(i);
  }
  lookedUpAt = g_builtinFunctions.count;
  admissionsAt = Debug_EvaluationAdmissions();
  return indexes;
}

}  // namespace

BuiltinRoutine EvaluationRefusals::Refusal() { return &Refuse; }

EvaluationRefusals::EvaluationRefusals() {
  const std::vector<int32_t>& refused = RefusedIndexes();
  kept_.reserve(refused.size());
  for (const int32_t id : refused) {
    Kept k{id, g_builtinFunctions.entries[id].routine, {}};
    for (int a = 0; a <= kDirectFormArgs; ++a) {
      k.direct[a] = g_builtinFunctions.directForms[a][id];
      g_builtinFunctions.directForms[a][id] = nullptr;
    }
    g_builtinFunctions.entries[id].routine = &Refuse;
    kept_.push_back(k);
  }
}

EvaluationRefusals::~EvaluationRefusals() {
  for (const Kept& k : kept_) {
    g_builtinFunctions.entries[k.index].routine = k.routine;
    for (int a = 0; a <= kDirectFormArgs; ++a) g_builtinFunctions.directForms[a][k.index] = k.direct[a];
  }
}

}  // namespace bw

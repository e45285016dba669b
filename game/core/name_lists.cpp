// The lists that routine registrations and name records enter during static initialisation. The
// heads are plain pointers with constant initialisers, so they are null before any record's
// constructor runs, whatever order the files are initialised in.

#include "game/core/names.h"
#include "game/core/routine_registry.h"

namespace bw::game {

namespace {
constinit VariableName* g_variableHead = nullptr;
constinit FunctionName* g_functionHead = nullptr;
constinit RoutineRegistration* g_routineHead = nullptr;
}  // namespace

VariableName::VariableName(const char* name, bool builtin)
    : own_{name, -1}, bound_(&own_), builtin_(builtin), next_(g_variableHead) {
  g_variableHead = this;
}

FunctionName::FunctionName(const char* name) : own_{name, -1}, bound_(&own_), next_(g_functionHead) {
  g_functionHead = this;
}

RoutineRegistration::RoutineRegistration(const char* name, CompiledRoutine routine, const char* file)
    : name_(name), routine_(routine), file_(file), next_(g_routineHead) {
  g_routineHead = this;
}

VariableName* VariableNames_Head() { return g_variableHead; }
FunctionName* FunctionNames_Head() { return g_functionHead; }
RoutineRegistration* Routines_Head() { return g_routineHead; }

}  // namespace bw::game

// brasswick_eventgame: the runner with a compiled routine table for the end-to-end tests of
// events, for data files that the tests write. Room creation code 0 saves the game, changes every
// instance, loads the game again and, once the load has been applied, walks the instances with
// `with` and prints what it visits. Room creation code 1 starts timeline 0 on the room's
// instances; codes 2 and 3 are the timeline's moments, which print, and the last one ends the
// game. Room creation code 4 creates three instances of object 1, whose step event (code 5) it
// inherits from its parent, object 0; after three frames it prints them and destroys object 0's
// instances (destroy event, code 6), and a frame later prints what is left and ends the game.
// Room creation code 7 creates two instances of object 1 and ends the game two frames on; codes 8
// and 9 raise a script error, 8 from inside a `with` over object 1's instances (as a read of a
// variable they never set), 9 with no loop open.

#include <initializer_list>

#include "tests/programs/routine_calls.h"
#include "runner/base/consoles.h"
#include "runner/instance/event_dispatch.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"
#include "runner/instance/object_types.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/base/instance.h"
#include "runner/instance/with_iteration.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef g_gameSave = {"game_save", -1};
CompiledNameRef g_gameLoad = {"game_load", -1};
CompiledNameRef g_instanceCreateDepth = {"instance_create_depth", -1};
CompiledNameRef g_instanceDestroy = {"instance_destroy", -1};
CompiledNameRef g_instanceNumber = {"instance_number", -1};
CompiledNameRef g_instanceExists = {"instance_exists", -1};
CompiledNameRef* g_functions[] = {&g_callLater,          &g_gameSave,        &g_gameLoad,
                                  &g_instanceCreateDepth, &g_instanceDestroy, &g_instanceNumber,
                                  &g_instanceExists,      nullptr};
CompiledNameRef* g_variables[] = {nullptr};

// A `with (target)` loop as compiled code runs it.
template <class Body>
void With(CInstance* self, CInstance* other, double target, Body body) {
  RValue t = Real(target);
  WithIterator it;
  if (WithIterator_Begin(&it, &self, &other, &t) > 0) {
    do body(self);
    while (WithIterator_Next(&it, &self));
  }
  WithIterator_End(&it, &self, &other);
}

void PrintVisits(CInstance* self, CInstance* other, const char* label, double target) {
  With(self, other, target, [label](CInstance* inst) {
    Base_ConsoleMain()->Output("%s: instance %d x %g\n", label, static_cast<int>(inst->id),
                           static_cast<double>(inst->x));
  });
}

void CallLater(CInstance* self, CInstance* other, double frames, CompiledRoutine routine) {
  RValue period = Real(frames), units = Real(1), callback;  // units: time_source_units_frames
  Method_CreateFromRoutine(&callback, routine, nullptr);
  CallDropping(self, other, g_callLater, {&period, &units, &callback});
  RValue_ReleaseIfRef(&callback);
}

RValue& AfterLoad(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  PrintVisits(self, other, "after load, all", -3);
  PrintVisits(self, other, "after load, object 0", 0);

  Game_End();
  return result;
}

void SaveChangeLoad(CInstance* self, CInstance* other) {
  PrintVisits(self, other, "before save", -3);
  RValue name;
  name.flags = 0;
  RValue_InitString(&name, "events.sav");
  CallDropping(self, other, g_gameSave, {&name});
  With(self, other, -3, [](CInstance* inst) { inst->x += 1000; });
  PrintVisits(self, other, "changed", -3);
  CallDropping(self, other, g_gameLoad, {&name});  // applied at the start of the next frame
  RValue_ReleaseIfRef(&name);
  CallLater(self, other, 2, &AfterLoad);
}

RValue& Timeout(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Base_ConsoleMain()->Output("timeout\n");
  Game_End();
  return result;
}

void StartTimeline(CInstance* self, CInstance* other) {
  const int32_t index = BuiltinVariable_Find("timeline_index");
  const int32_t running = BuiltinVariable_Find("timeline_running");
  With(self, other, 0, [&](CInstance* inst) {
    RValue zero = Real(0), on = Real(1);
    Variable_SetOnObject(Value_AsObject(inst), index, ARRAY_INDEX_NONE, &zero);
    Variable_SetOnObject(Value_AsObject(inst), running, ARRAY_INDEX_NONE, &on);
  });
  CallLater(self, other, 60, &Timeout);  // a game whose moments never run still ends
}

void Moment(CInstance* self, CInstance*) {
  const EventContext c = Base_EventContextGet();
  Base_ConsoleMain()->Output("moment at step %d of timeline %d on instance %d in frame %lld\n",
                         static_cast<int>(c.number), static_cast<int>(c.object),
                         static_cast<int>(self->id),
                         static_cast<long long>(Base_FrameTiming().frameNumber));
}

void LastMoment(CInstance* self, CInstance* other) {
  Moment(self, other);
  Game_End();
}

void PrintLife(CInstance* self, CInstance* other, const char* label) {
  RValue base = Real(0);
  const double number = AsReal(Call(self, other, g_instanceNumber, {&base}));
  const double exists = AsReal(Call(self, other, g_instanceExists, {&base}));
  Base_ConsoleMain()->Output("%s: frame %lld number %g exists %g\n", label,
                         static_cast<long long>(Base_FrameTiming().frameNumber), number, exists);
  PrintVisits(self, other, label, 0);
}

RValue& AfterDestroy(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  PrintLife(self, other, "after destroy");
  Game_End();
  return result;
}

RValue& AfterSteps(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  PrintLife(self, other, "after steps");
  RValue base = Real(0);
  CallDropping(self, other, g_instanceDestroy, {&base});
  CallLater(self, other, 1, &AfterDestroy);
  return result;
}

void CreateChildren(CInstance* self, CInstance* other) {
  for (int i = 0; i < 3; ++i) {
    RValue x = Real(100 * i), y = Real(0), depth = Real(0), object = Real(1);
    const double id = AsReal(Call(self, other, g_instanceCreateDepth, {&x, &y, &depth, &object}));
    Base_ConsoleMain()->Output("created instance %g\n", id);
  }
  CallLater(self, other, 3, &AfterSteps);
}

void Step(CInstance* self, CInstance*) { self->x += 1; }

void Destroyed(CInstance* self, CInstance*) {
  Base_ConsoleMain()->Output("destroy event of instance %d (event object %d)\n",
                         static_cast<int>(self->id), static_cast<int>(Base_EventContextGet().object));
}

// A `with` loop whose end runs however its body is left, a thrown script error included.
class ScopedWith {
 public:
  ScopedWith(CInstance*& self, CInstance*& other, double target) : self_(self), other_(other) {
    RValue t = Real(target);
    started_ = WithIterator_Begin(&it_, &self_, &other_, &t);
  }
  ~ScopedWith() { WithIterator_End(&it_, &self_, &other_); }
  ScopedWith(const ScopedWith&) = delete;
  ScopedWith& operator=(const ScopedWith&) = delete;
  bool Next() {
    if (first_) {
      first_ = false;
      return started_ > 0;
    }
    return started_ > 0 && WithIterator_Next(&it_, &self_);
  }

 private:
  CInstance*& self_;
  CInstance*& other_;
  WithIterator it_;
  int started_ = 0;
  bool first_ = true;
};

RValue& EndGame(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Game_End();
  return result;
}

void CreateBars(CInstance* self, CInstance* other) {
  for (int i = 0; i < 2; ++i) {
    RValue x = Real(50 * i), y = Real(0), depth = Real(0), object = Real(1);
    CallDropping(self, other, g_instanceCreateDepth, {&x, &y, &depth, &object});
  }
  CallLater(self, other, 2, &EndGame);
}

void ErrorInsideWith(CInstance* self, CInstance* other) {
  for (ScopedWith w(self, other, 1); w.Next();) {
    Base_ConsoleMain()->Output("reading instance %d\n", static_cast<int>(self->id));
    Runtime_ReportError("Variable %s.EnergyMax not set before reading it.", self->object->name);
  }
}

void ErrorOutsideWith(CInstance*, CInstance*) { Runtime_ReportError("plain error"); }

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rSave_Create", AsCompiledRoutine(&SaveChangeLoad), nullptr},
    {"bws_Room_rTimeline_Create", AsCompiledRoutine(&StartTimeline), nullptr},
    {"bws_Timeline_tlTalk_Moment", AsCompiledRoutine(&Moment), nullptr},
    {"bws_Timeline_tlTalk_LastMoment", AsCompiledRoutine(&LastMoment), nullptr},
    {"bws_Room_rLife_Create", AsCompiledRoutine(&CreateChildren), nullptr},
    {"bws_Object_oBase_Step_0", AsCompiledRoutine(&Step), nullptr},
    {"bws_Object_oBase_Destroy_0", AsCompiledRoutine(&Destroyed), nullptr},
    {"bws_Room_rError_Create", AsCompiledRoutine(&CreateBars), nullptr},
    {"bws_Object_oCursed_ErrorInsideWith", AsCompiledRoutine(&ErrorInsideWith), nullptr},
    {"bws_Object_oCursed_ErrorOutsideWith", AsCompiledRoutine(&ErrorOutsideWith), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}

#pragma once
// How a game routine is written. Each form defines the routine with the compiled-routine
// signature, enters it in the routine table under its table name, and makes its body a member
// function of a frame (routine_frame.h), so the body reads like the script:
//
//   BW_SCRIPT(Name)                   "bws_Script_<Name>": a script function; ScriptFrame gives
//                                     Arg(i), ArgCount() and Return(v)
//   BW_GLOBAL_SCRIPT(Asset)           "bws_GlobalScript_<Asset>": a script asset's global code,
//                                     run once at game start with the global object as self
//   BW_OBJECT_EVENT(Obj, Event, N)    "bws_Object_<Obj>_<Event>_<N>": an object's event, Event one
//                                     of Create, Destroy, Alarm, Step, Collision, Keyboard, Mouse,
//                                     Other, Draw, KeyPress, KeyRelease, Trigger, CleanUp, Gesture,
//                                     PreCreate; N the event number (Step 0 normal, 1 begin, 2 end;
//                                     Draw 0 draw, 64 draw GUI, 77 post-draw; Alarm 0-11)
//   BW_ROOM_CREATION(Room)            "bws_Room_<Room>_Create": a room's creation code
//
// A file of routines opens a namespace of its own (`namespace bw::game::core_init`) and declares
// the names it uses at its top (names.h). Routines in other files are reached by function
// reference (BW_FUNCTION + Call), never by their C++ symbol, so groups do not depend on one
// another when linked and a routine not yet written is the runtime error "unknown function".

#include "game/core/routine_frame.h"
#include "game/core/routine_registry.h"
#include "game/core/with_loop.h"

// A test run's count of the call ("-coverage"); otherwise one test of a flag.
#define BW_COUNT_ROUTINE_CALL_(cname)                                                                      \
  if (::bw::game::g_countRoutineCalls) ::bw::game::RoutineUse_CountCall(reinterpret_cast<void (*)()>(&cname))

#define BW_GAME_SCRIPT_ROUTINE_(cname, tableName, Registration)                                                        \
  struct cname##_Frame : ::bw::game::ScriptFrame {                                                          \
    using ScriptFrame::ScriptFrame;                                                                         \
    void Body();                                                                                            \
  };                                                                                                        \
  static RValue& cname(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {       \
    BW_COUNT_ROUTINE_CALL_(cname);                                                                          \
    cname##_Frame frame(self, other, result, argc, args, tableName);                                        \
    frame.Body();                                                                                           \
    return result;                                                                                          \
  }                                                                                                         \
  static const Registration cname##_registration{tableName, &cname};                                         \
  void cname##_Frame::Body()

#define BW_SCRIPT(Name) BW_GAME_SCRIPT_ROUTINE_(bws_Script_##Name, "bws_Script_" #Name, ::bw::game::RoutineRegistration)
#define BW_GLOBAL_SCRIPT(Asset) \
  BW_GAME_SCRIPT_ROUTINE_(bws_GlobalScript_##Asset, "bws_GlobalScript_" #Asset, ::bw::game::RoutineRegistration)

// Event routines take (self, other) only; the routine table stores them in the same field.
#define BW_GAME_EVENT_ROUTINE_(cname, tableName)                                                          \
  struct cname##_Frame : ::bw::game::RoutineFrame {                                                       \
    using RoutineFrame::RoutineFrame;                                                                     \
    void Body();                                                                                          \
  };                                                                                                      \
  static void cname(CInstance* self, CInstance* other) {                                                  \
    BW_COUNT_ROUTINE_CALL_(cname);                                                                        \
    cname##_Frame frame(self, other, tableName);                                                          \
    frame.Body();                                                                                         \
  }                                                                                                       \
  static const ::bw::game::RoutineRegistration cname##_registration{                                      \
      tableName, reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&cname))};                \
  void cname##_Frame::Body()

#define BW_OBJECT_EVENT(Obj, Event, N) \
  BW_GAME_EVENT_ROUTINE_(bws_Object_##Obj##_##Event##_##N, "bws_Object_" #Obj "_" #Event "_" #N)

// A room's creation code, "bws_Room_<Room>_Create", in the event form.
#define BW_ROOM_CREATION(Room) BW_GAME_EVENT_ROUTINE_(bws_Room_##Room##_Create, "bws_Room_" #Room "_Create")

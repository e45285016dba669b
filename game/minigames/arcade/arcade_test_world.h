#pragma once
// Test support for the arcade cabinets: the game's routines with the cabinet objects and the hero
// at the game's indices, recording fakes for what the cabinets ask of other subsystems (floor
// levels, walls, lights, music, the hero's state, the verbs pressed this step) and for the
// surface, sound and drawing built-ins, with surfaces kept as a set of live ids so that a leak
// shows. A cabinet's event runs its parent's first where the game does: the tests call the
// parent's routine and then the child's (event_inherited is recorded only).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "game/frontend/builtin_recorder_test.h"
#include "game/minigames/arcade/arcade_states.h"

namespace bw::game::test {

namespace arcade_world {
inline BW_VAR(WallInst);
inline BW_VAR(FloorLevel);
inline BW_VAR(Facing);
inline BW_VAR(State);
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Amount);
inline BW_VAR(ArcadeVP_Show);
inline BW_VAR(ArcadeVP_Surface);
inline BW_VAR(ArcadeVP_Sizes);
inline BW_VAR(ArcadeCam_W);
inline BW_VAR(ArcadeCam_H);
inline BW_VAR(Arcade_ActiveInst);
inline BW_VAR(Arcade_UsedPlayers);
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(RoomIndex);
inline BW_BUILTIN_VAR(x);
inline BW_BUILTIN_VAR(y);
inline BW_BUILTIN_VAR(alarm);

// What the fakes saw, in call order: "Music_Fade(0.25, 12)", "UpdateState(28)" ...
inline std::vector<std::string>& ScriptCalls() {
  static std::vector<std::string> calls;
  return calls;
}
inline std::set<std::string>& PressedVerbs() {
  static std::set<std::string> verbs;
  return verbs;
}
inline std::string CallText(const char* name, int argc, RValue** args) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < argc; ++i) {
    const Value v(*args[i]);
    text += (i ? ", " : "") + (v.Kind() == KIND_ARRAY ? std::string("[...]") : RecordedArgText(v));
  }
  return text + ")";
}
template <const char* Name>
RValue& Recorded(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  ScriptCalls().push_back(CallText(Name, argc, args));
  return result;
}
// A script recorded with the built-ins, where the tests read sounds.
inline RValue& RecordedWithBuiltins(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  Recorder().calls.push_back(CallText("audio_play_sound_stopall", argc, args));
  return result;
}
inline RValue& Pressed(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Result_SetReal(result, PressedVerbs().count(Value(*args[0]).Text()) ? 1.0 : 0.0);
  return result;
}
inline RValue& FloorLevelOne(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Result_SetReal(result, 1);
  return result;
}
inline void SetText(RValue& result, const char* text) {
  const Value v(text);
  RValue_Assign(&result, v.Raw());
}
inline RValue& FloorUpper(CInstance*, CInstance*, RValue& result, int, RValue**) {
  SetText(result, "Upper");
  return result;
}
// The wall a cabinet makes: a record in its WallInst, holding the call's arguments.
inline RValue& WallRecord(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  ScriptCalls().push_back(CallText("WallObj_Create", argc, args));
  const Value wall = RoutineFrame::NewStruct();
  VariableRef::OfObject(AsObject(self), WallInst) = wall;
  RValue_Assign(&result, wall.Raw());
  return result;
}
inline constexpr char kMusicFade[] = "Music_Fade";
inline constexpr char kUpdateState[] = "UpdateState";
inline constexpr char kLight[] = "Lighting_CreateLight";
inline constexpr char kPixelRender[] = "PixelRender";
inline constexpr char kClearMomentary[] = "input_clear_momentary";
}  // namespace arcade_world

class ArcadeWorld : public ControllerWorld {
 protected:
  void SetUp() override {
    using namespace arcade_world;
    ScriptCalls().clear();
    PressedVerbs().clear();
    TestReplacements() = {{"bws_Script_GetFloorLevelID", &FloorLevelOne, nullptr},
                          {"bws_Script_GetFloorLevelString", &FloorUpper, nullptr},
                          {"bws_Script_WallObj_Create", &WallRecord, nullptr},
                          {"bws_Script_Lighting_CreateLight", &Recorded<kLight>, nullptr},
                          {"bws_Script_Music_Fade", &Recorded<kMusicFade>, nullptr},
                          {"bws_Script_UpdateState", &Recorded<kUpdateState>, nullptr},
                          {"bws_Script_PixelRender", &Recorded<kPixelRender>, nullptr},
                          {"bws_Script_input_check_pressed", &Pressed, nullptr},
                          {"bws_Script_audio_play_sound_stopall", &RecordedWithBuiltins, nullptr},
                          {"bws_Script_input_clear_momentary", &Recorded<kClearMomentary>, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame(GlobalScripts()));
    std::vector<std::string> recorded = {"object_get_name", "asset_get_index", "sprite_get_number", "surface_exists", "surface_create", "surface_free",
         "surface_set_target", "surface_reset_target", "surface_copy_part", "draw_clear_alpha", "audio_play_sound",
         "audio_stop_sound", "view_get_wport", "view_get_hport", "event_inherited",
         "draw_self", "draw_sprite", "draw_sprite_ext", "draw_sprite_part", "draw_sprite_stretched", "draw_rectangle",
         "draw_set_colour", "draw_set_alpha", "draw_set_font", "draw_set_halign", "draw_text", "shader_reset",
         "instance_destroy", "font_add_sprite_ext", "sprite_create_from_surface", "irandom"};
    // irandom(n) answers what the test sets for n, else draws as the game would.
    ASSERT_NO_FATAL_FAILURE(RecordBuiltins(recorded));
    BuiltinRecorder& r = Recorder();
    r.answers["object_get_name"] = [this](RValue& out, int, RValue*) { arcade_world::SetText(out, objectName_.c_str()); };
    r.AnswerReal("sprite_get_number", 3);
    r.answers["asset_get_index"] = [](RValue& out, int, RValue*) { Result_SetReal(out, 260); };
    r.answers["surface_exists"] = [this](RValue& out, int, RValue* a) {
      Result_SetReal(out, surfaces_.count(Value(a[0]).Int()) ? 1.0 : 0.0);
    };
    r.answers["surface_create"] = [this](RValue& out, int, RValue*) {
      surfaces_.insert(nextSurface_);
      Result_SetReal(out, nextSurface_++);
    };
    r.answers["surface_free"] = [this](RValue&, int, RValue* a) { surfaces_.erase(Value(a[0]).Int()); };
    r.AnswerReal("surface_set_target", 1);
    r.AnswerReal("view_get_wport", 1200);
    r.AnswerReal("view_get_hport", 675);
    r.AnswerReal("audio_play_sound", 40);
    r.AnswerReal("sprite_create_from_surface", 900);
    r.answers["irandom"] = [this](RValue& out, int, RValue* a) {
      const double n = Value(a[0]).Real();
      auto fixed = irandom_.find(n);
      Result_SetReal(out, fixed != irandom_.end() ? fixed->second : std::floor(n * std::rand() / (RAND_MAX + 1.0)));
    };
    AddObject(asset::oTavin, "oTavin");
    ObjectAsset* arcades = AddObject(asset::oArcades, "oArcades");
    ObjectAsset* credit = AddObject(asset::oArcade, "oArcade", arcades);
    AddObject(asset::oArcade_Vespira, "oArcade_Vespira", arcades);
    AddObject(asset::oArcade_Poker, "oArcade_Poker", arcades);
    AddObject(asset::oArcade_ShredderTV, "oArcade_ShredderTV", arcades);
    AddObject(asset::oArcade_Fake, "oArcade_Fake", arcades);
    AddObject(asset::oArcade_Pitfall, "oArcade_Pitfall", credit);
    hero_ = Spawn(asset::oTavin);
    // The hero's coins: item class 40 of the inventory.
    Value items = RoutineFrame::Array({});
    for (int i = 0; i <= 40; ++i) items.Set(i, Struct());
    const Value inventory = Struct();
    Field(inventory, ItemData) = items;
    Glob(Inventory) = inventory;
    SetCoins(0);
    Glob(ArcadeVP_Show) = false;
    Glob(ArcadeVP_Surface) = arcade::kNoSurface;
    Glob(ArcadeVP_Sizes) = RoutineFrame::Array({0, 0, 0, 0});
    Glob(ArcadeCam_W) = 200;
    Glob(ArcadeCam_H) = 150;
    Glob(Arcade_ActiveInst) = -4;
  }
  void TearDown() override {
    RestoreBuiltins();
    ControllerWorld::TearDown();
    TestReplacements().clear();
  }
  virtual std::vector<std::string> GlobalScripts() const { return {}; }

  // A cabinet of the object at (100, 100), its Create events run parent first.
  CInstance* Cabinet(int32_t object, const char* name, std::vector<const char*> creates) {
    objectName_ = name;
    CInstance* c = Spawn(object, 100, 100);
    Var(c, arcade_world::RoomIndex) = 4;  // the dungeon sets it before Create
    for (const char* routine : creates) EXPECT_EQ(RunEvent(routine, c), "") << routine;
    return c;
  }
  // The hero at (x, y) relative to the cabinet's origin (100, 100), facing up unless told.
  void PlaceHero(double dx, double dy, int facing = 1) {
    using namespace arcade_world;
    Var(hero_, x) = 100 + dx;
    Var(hero_, y) = 100 + dy;
    Var(hero_, Facing) = facing;
  }
  void SetCoins(double n) {
    using namespace arcade_world;
    Field(Field(Glob(Inventory).Get(), ItemData)[40].Get(), Amount) = n;
  }
  double Coins() {
    using namespace arcade_world;
    return Field(Field(Glob(Inventory).Get(), ItemData)[40].Get(), Amount).Real();
  }
  // Runs the routines in order, each expected to report nothing.
  static void Run(CInstance* self, std::initializer_list<const char*> routines) {
    for (const char* routine : routines) ASSERT_EQ(RunEvent(routine, self), "") << routine;
  }
  // A global script of the game's table run as start-up runs it.
  static void RunGlobalScript(const char* asset) {
    const std::string name = std::string("bws_GlobalScript_") + asset;
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i) {
      if (name != table[i].name) continue;
      RValue result;
      InitUndefined(&result);
      CompiledEntryRoutine(&table[i])(nullptr, nullptr, result, 0, nullptr);
      RValue_Release(&result);
      return;
    }
    ADD_FAILURE() << "no routine " << name;
  }
  // One step of the cabinet's alarms as the runner counts them: each set one counts down and fires
  // its event ("<prefix>_Alarm_<n>") on reaching 0.
  static void TickAlarms(CInstance* self, const char* object, std::initializer_list<int> alarms) {
    for (int n : alarms) {
      VariableRef a = Var(self, arcade_world::alarm)[n];
      if (a.Get().Real() <= 0) continue;
      a = a.Get().Real() - 1;
      if (a.Get().Real() > 0) continue;
      a = -1;
      const std::string routine = std::string("bws_Object_") + object + "_Alarm_" + std::to_string(n);
      ASSERT_EQ(RunEvent(routine.c_str(), self), "") << routine;
    }
  }
  static std::vector<std::string>& Calls() { return arcade_world::ScriptCalls(); }
  static std::set<std::string>& Verbs() { return arcade_world::PressedVerbs(); }

  CInstance* hero_ = nullptr;
  std::string objectName_ = "oArcades";
  std::set<int> surfaces_;
  std::map<double, double> irandom_;  // irandom(n)'s answer by n
  int nextSurface_ = 5;
};

}  // namespace bw::game::test

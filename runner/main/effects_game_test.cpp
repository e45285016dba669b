// Layer effects through a game's life: described by the game data file, attached to the rooms'
// layers when the game starts, told of room ends and starts by the room change, taken off when
// the game ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runner/draw/effects.h"
#include "runner/draw/filter_host.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/main/game_data.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/room_effects.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/effects_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::effects_game_test {

// Every default here is 1, so the 0.25 the first test reads from g_Amount can only have come from
// the layer's own parameter in the room record.
const char kTintInfo[] = R"({"name": "_filter_tint", "type": "filter", "parameters": [
    {"name": "g_TintCol", "type": "float", "elements": 4, "default": [1, 1, 1, 1]},
    {"name": "g_Amount", "type": "float", "elements": 1, "default": 1}]})";

// The recorders are plain functions with no state of their own, so they share this log. The
// fixture does not empty it; a test clears it before the calls it means to check.
std::vector<std::string> g_calls;

void RecordStart(RValue& result, CInstance*, CInstance*, int, RValue*) {
  g_calls.push_back("room_start");
  Value_InitUndefined(&result);
}
void RecordEnd(RValue& result, CInstance*, CInstance*, int, RValue*) {
  g_calls.push_back("room_end");
  Value_InitUndefined(&result);
}

// An effect whose host notes each room event it is told of.
RValue RecordingEffect() {
  RValue host;
  host.flags = 0;
  RValue_InitNewObject(&host);
  const struct {
    const char* name;
    BuiltinRoutine routine;
  } methods[] = {{"room_start", RecordStart}, {"room_end", RecordEnd}};
  for (const auto& m : methods) {
    // Each member is a new method object whose builtin points at the recorder, so calling the
    // member by name lands in RecordStart or RecordEnd.
    RValue method;
    method.flags = 0;
    RValue_InitNewMethod(&method);
    static_cast<CScriptRef*>(method.obj)->builtin = m.routine;
    VxObjectBase::SetValue(host.obj, m.name, &method, 0);
  }
  RValue value;
  value.flags = 0;
  value.obj = new EffectInstance(host.obj, nullptr);
  value.kind = KIND_OBJECT;
  return value;
}

// The constructor script of "effect_rain": marks the struct it builds and gives it a clean-up.
void RainCleanup(RValue& result, CInstance*, CInstance*, int, RValue*) {
  g_calls.push_back("cleanup");
  Value_InitUndefined(&result);
}
// The struct being built arrives as self, so the members are written straight onto it and result
// goes back untouched.
RValue& RainConstructor(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  VxObjectBase* made = Value_AsObject(self);
  made->SetReal("drops", 3, 0);
  RValue cleanup;
  cleanup.flags = 0;
  RValue_InitNewMethod(&cleanup);
  static_cast<CScriptRef*>(cleanup.obj)->builtin = &RainCleanup;
  VxObjectBase::SetValue(made, "cleanup", &cleanup, 0);
  return result;
}
// The name is the script's own, effect_rain, behind a bws_Script_ prefix. As the first entry it is
// routine 0, the index held in the low bits of the script record that Load writes.
CompiledRoutineEntry g_routines[] = {{"bws_Script_effect_rain", &RainConstructor, nullptr}};

// Writes a small game file in memory and loads it. The bytes stay in file_ because script names
// point into them, so they must last until TearDown has freed the scripts.
class EffectsGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
  }
  // Effects come off first, while the rooms and layers that hold them still exist. g_currentRoom
  // is then cleared so that it does not go on pointing at a freed room.
  void TearDown() override {
    Room_ClearEffects();
    Rooms_Free();
    g_currentRoom = nullptr;
    Value_CodeTableClear();
    // The script names point into the file's bytes, which go with it.
    Script_Free();
    GameData_Free();
    Value_SetCompiledRoutineTable(nullptr, 0);
    CameraRegistry_Init();
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
  }
  // After writing the file it drops earlier game data and code, sets the routine table before the
  // scripts are prepared, and pre-scans before processing the chunks. Script_PrepareAll is skipped
  // when the chunks fail, and either failure gives false.
  bool Load() {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0, 1};
    datawin::WriteHeaderChunk(w, h);
    datawin::WriteEffectsChunk(w, {{"_filter_tint", kTintInfo}});
    {  // one script: the constructor (bit 31) bound to routine 0
      datawin::ChunkWriter& scripts = w.Chunk("SCPT");
      const uint32_t list = scripts.List(1);
      scripts.BeginRecord(list, 0);
      scripts.String("effect_rain");
      scripts.U32(0x80000000u);
    }
    datawin::RoomRecord hall;
    hall.name = "rHall";
    // The first test leaves this room for rYard and comes back, and expects the effect it put on a
    // layer by hand to be there still.
    hall.persistent = true;
    hall.recordVersion = 3;
    hall.layers.resize(3);
    hall.layers[0].name = "Tinted";
    hall.layers[0].id = 5;
    hall.layers[0].depth = 100;
    hall.layers[0].type = 6;
    hall.layers[0].effectEnabled = true;
    hall.layers[0].effectType = "_filter_tint";
    // The value is written as text; the test reads it back from the filter host as the real 0.25.
    hall.layers[0].effectParams = {{0, "g_Amount", "0.25"}};
    // No effectType is given here, yet the test expects an effect on this layer. Only its name,
    // which matches the _filter_glow_shader registered below, is there to choose one.
    hall.layers[1].name = "filter_glow";
    hall.layers[1].id = 6;
    hall.layers[1].depth = 200;
    hall.layers[1].type = 6;
    hall.layers[2].name = "Instances";
    hall.layers[2].id = 7;
    hall.layers[2].depth = 300;
    datawin::RoomRecord yard;
    yard.name = "rYard";
    datawin::WriteRoomChunk(w, {hall, yard});
    file_ = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    Value_SetCompiledRoutineTable(g_routines, 1);
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    const bool loaded = GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size())) &&
                        Script_PrepareAll();
    // The file has no shader chunk, so the shaders are added by hand under the effect's name plus
    // _shader, before any test calls Room_InitEffects.
    for (const char* name : {"_filter_tint_shader", "_filter_glow_shader"}) {
      auto shader = std::make_unique<ShaderAsset>();
      shader->name = name;
      Draw_ShaderAssets().push_back(std::move(shader));
    }
    return loaded;
  }
  std::vector<uint8_t> file_;
};

TEST_F(EffectsGame, LayersCarryTheirEffectsFromGameStartToGameEnd) {
  ASSERT_TRUE(Load());
  Room_InitEffects();
  CRoom* hall = Room_Get(0);
  ASSERT_NE(hall, nullptr);
  // Layer 7 is not in the list, since the file gives it no effect.
  EXPECT_EQ(hall->effectLayers, (std::vector<int32_t>{5, 6}));
  RoomLayer* tinted = RoomLayers_FindLayerById(hall, 5);
  VxObjectBase* host = FX_GetFilterHost(&tinted->effect);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->objectKind, OBJECT_KIND_FILTER_HOST);
  EXPECT_DOUBLE_EQ(VxObjectBase::FindSlotByName(host, "g_Amount")->real, 0.25);
  EXPECT_EQ(VxObjectBase::FindSlotByName(host, "bwAffectsSingleLayerOnly")->i32, 0)
      << "an effect layer's filter runs over the whole target";
  EXPECT_TRUE(FX_IsEffectInstance(&RoomLayers_FindLayerById(hall, 6)->effect));
  Room_InitEffects();  // once per game
  // The same host pointer shows that the second call built nothing new.
  EXPECT_EQ(FX_GetFilterHost(&tinted->effect), host);

  // The started room's layers hold the same effects; the room change tells them of its ends and
  // starts around the room's own events.
  g_calls.clear();
  Room_Start(0, true);
  ASSERT_NE(g_currentRoom, nullptr);
  // The lookup goes through g_currentRoom, not hall, so an equal host means that starting the room
  // kept the effect instead of making another.
  EXPECT_EQ(FX_GetFilterHost(&RoomLayers_FindLayerById(g_currentRoom, 5)->effect), host);
  RValue recording = RecordingEffect();
  RoomLayer* instances = RoomLayers_FindLayerById(g_currentRoom, 7);
  instances->SetEffect(recording);
  // Layer 7 was not among the listed effect layers 5 and 6, so its id is added by hand once its
  // effect is set.
  g_currentRoom->AddEffectLayer(7);
  Room_End(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"room_end"}));
  // rYard has no recording effect, so starting and ending it adds nothing to the log. The one new
  // entry comes from entering the hall again.
  Room_Start(1, false);
  Room_End(false);
  Room_Start(0, false);  // the persistent hall entered again
  EXPECT_EQ(g_calls, (std::vector<std::string>{"room_end", "room_start"}));
  Room_End(true);

  // Clearing also undoes the once-per-game limit: without that, the Room_InitEffects below would
  // leave the layer undefined.
  Room_ClearEffects();
  EXPECT_TRUE(hall->effectLayers.empty());
  EXPECT_EQ(tinted->effect.Kind(), KIND_UNDEFINED);
  Room_InitEffects();  // a new game attaches them again
  EXPECT_TRUE(FX_IsEffectInstance(&tinted->effect));
}

TEST_F(EffectsGame, ScriptEffectsAreStructsTheirConstructorBuilds) {
  ASSERT_TRUE(Load());
  Room_InitEffects();
  // The effects chunk describes only _filter_tint, so this effect can be found only through the
  // script of the same name.
  EffectInstance* rain = EffectsManager::CreateInstance("effect_rain");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(EffectsManager::GetDescription("effect_rain")->kind, EffectDescription::kEffect);
  VxObjectBase* host = rain->host;
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->objectKind, OBJECT_KIND_STRUCT);
  // The value 3 is written only by RainConstructor, so finding it shows that the constructor ran
  // on this very host.
  EXPECT_EQ(VxObjectBase::FindSlotByName(host, "drops")->real, 3.0);
  EXPECT_EQ(VxObjectBase::FindSlotByName(host, "bwAffectsSingleLayerOnly")->i32, 0);
  // Its dispose member runs the struct's own clean-up; room events it has no method for do
  // nothing.
  g_calls.clear();
  FX_CallHostMethod(host, "@@Dispose@@", 0, nullptr);
  FX_CallHostMethod(host, "room_start", 0, nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cleanup"}));
  EXPECT_EQ(EffectsManager::CreateInstance("effect_snow"), nullptr) << "no such script";
}

}  // namespace bw::effects_game_test

#pragma once
// Test support for the dungeon room's controllers and draw set-up: the game's routine table
// loaded as in game_test_world.h, a current room with named layers, objects at the game's indices
// and instances made through the room's own creation path, event routines run by their table
// names with an instance as self, and the game's three shader programs compiled on a hidden
// window's device for the suites that draw.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/names.h"
#include "game/core/routine_frame.h"
#include "game/core/variable_ref.h"
#include "game/game_test_world.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/device_test_support.h"
#include "runner/graphics/shaders.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/base/frame_state.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/array_access.h"
#include "runner/value/entry_points.h"
#include "runner/value/script_calls.h"
#include "runner/value/vx_exception.h"

namespace bw::game::test {

// The text of a game shader program file (game/data/shaders).
inline std::string ReadShaderFile(const char* name) {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "shaders" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's shaders 0 (CRT), 1 (mosaic) and 2 (palette and lighting) in the shader table, with
// the texts kept for the table's life. The device must be open.
struct GameShaderTable {
  std::string texts[3][2];
  bool compiled[3] = {};
  std::string errors[3];

  void Fill() {
    const char* const files[3][2] = {
        {"crt.vsh", "crt.fsh"}, {"mosaic.vsh", "mosaic.fsh"}, {"pixel_render.vsh", "pixel_render.fsh"}};
    const char* const names[3] = {"shCRT", "shMosaic", "shPixelRender"};
    for (int i = 0; i < 3; ++i) {
      texts[i][0] = ReadShaderFile(files[i][0]);
      texts[i][1] = ReadShaderFile(files[i][1]);
      auto a = std::make_unique<ShaderAsset>();
      a->index = i;
      a->name = names[i];
      a->vertexText = texts[i][0].c_str();
      a->pixelText = texts[i][1].c_str();
      compiled[i] = Shader_InitBuiltinUniforms(a.get());
      errors[i] = a->errorText;
      Shader_Assets().push_back(std::move(a));
    }
  }
};

class ControllerWorld : public GameWorld {
 protected:
  // Suites that draw open the device once; the shader table is filled again for every test,
  // since loading a game empties it.
  static void OpenDevice() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64)); }
  static void CloseDevice() {
    ShaderSelection_Reset();
    Shaders_Clear();
    device_test_support::CloseDevice();
  }

  void SetUp() override {
    GameWorld::SetUp();
    ObjectTable_Clear();
    InstanceIdMap_TakeAll();
    EventContext_Set({-1, -1, -1});
    room_ = std::make_unique<CRoom>();
    room_->width = 2048;
    room_->height = 2048;
    g_currentRoom = room_.get();
  }
  void TearDown() override {
    EventContext_Set({-1, -1, -1});
    room_->RemoveAllActiveInstances();
    room_->RemoveAllDeactivatedInstances();
    RoomLayers_DestroyAll(room_.get());
    g_pendingLists.activation.clear();
    g_depthChangeList.clear();
    InstanceIdMap_TakeAll();
    EventLists_Free();
    ObjectTable_Clear();
    ObjectTable_SetSlotCount(0);
    g_currentRoom = nullptr;
    GameWorld::TearDown();
  }

  // Loads the game with the given global scripts; the shader table follows when `shaders`.
  void LoadGame(const std::vector<std::string>& globalScripts, bool shaders = false) {
    ASSERT_TRUE(Load(globalScripts));
    if (shaders) {
      shaderTable_ = std::make_unique<GameShaderTable>();
      shaderTable_->Fill();
    }
  }

  ObjectAsset* AddObject(int32_t index, const char* name, ObjectAsset* parent = nullptr) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = name;
    o->parent = parent;
    o->parentIndex = parent ? parent->index : -1;
    ObjectTable_Put(o);
    if (index + 1 > ObjectTable_SlotCount()) ObjectTable_SetSlotCount(index + 1);
    return o;
  }
  RoomLayer* AddLayer(const char* name, int32_t depth = 0) { return RoomLayers_CreateLayer(room_.get(), depth, name); }
  // An instance of the object on the layer (the first layer made when none is given).
  CInstance* Spawn(int32_t object, float x = 0, float y = 0, RoomLayer* layer = nullptr) {
    if (layer == nullptr) layer = room_->firstLayer != nullptr ? room_->firstLayer : AddLayer("Instances");
    CInstance* inst = room_->CreateInstanceOnLayer(x, y, layer, object);
    InstanceIdMap_Add(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;  // as after its Create event
    room_->ApplyActivationChanges();
    return inst;
  }

  // Runs an event routine by its table name with `self` as self and other; the text of a
  // reported error, or "" when none.
  static std::string RunEvent(const char* name, CInstance* self) {
    // The loaded table: asking the game for it again would unbind its names.
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i) {
      if (std::strcmp(table[i].name, name) != 0) continue;
      auto routine = reinterpret_cast<void (*)(CInstance*, CInstance*)>(
          reinterpret_cast<void (*)()>(CompiledEntryRoutine(&table[i])));
      try {
        routine(self, self);
      } catch (const VxBWSException& e) {
        return testing_io::ThrownMessage(e.Value());
      }
      return "";
    }
    ADD_FAILURE() << "no routine " << name;
    return "<no routine>";
  }

  // Calls the method an instance holds in `method` (bound to that instance); the error text of a
  // report is left in `error` when given.
  static Value CallMethodOf(CInstance* inst, VariableName& method, std::vector<Value> args = {},
                            std::string* error = nullptr) {
    const Value m = Var(inst, method);
    RValue result;
    InitUndefined(&result);
    try {
      Method_Invoke(inst, &result, m.Raw(), int(args.size()), args.empty() ? nullptr : args.front().Raw());
    } catch (const VxBWSException& e) {
      if (error != nullptr) *error = testing_io::ThrownMessage(e.Value());
    }
    return Value::Adopt(result);
  }

  // Calls a script function by name with `self` as self and other; the result is returned.
  static Value CallScriptAs(CInstance* self, const char* name, std::vector<Value> args = {}) {
    int id = -1;
    Function_Find(name, &id);
    EXPECT_GE(id, 0) << name;
    RValue result;
    InitUndefined(&result);
    Script_Run(id, self, self, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
    return Value::Adopt(result);
  }

  static VariableRef Var(CInstance* inst, VariableName& name) { return VariableRef::OfObject(AsObject(inst), name); }
  static VariableRef Field(const Value& record, VariableName& name) { return VariableRef::OfTarget(record, name); }
  static VariableRef Glob(VariableName& name) { return VariableRef::OfGlobal(name); }

  // Array and struct literals for the test's records.
  static Value Array(std::initializer_list<Value> elements) { return RoutineFrame::Array(elements); }
  static Value Zeros(int32_t n) {
    Value a;
    for (int32_t i = n - 1; i >= 0; --i) RValue_SetIndexed(a.Raw(), Value(0).Raw(), nullptr, i);
    return a;
  }
  static Value Struct() { return RoutineFrame::NewStruct(); }

  std::unique_ptr<CRoom> room_;
  std::unique_ptr<GameShaderTable> shaderTable_;

 private:
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
};

}  // namespace bw::game::test

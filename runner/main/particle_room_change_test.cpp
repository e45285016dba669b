// Particle systems across the runner's own room changes, on rooms read from a game data file:
// persistent systems come back on the next room's layer of the same name or at their depth,
// the others end with the room they were made in.

#include <gtest/gtest.h>

#include <vector>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/game_data.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/scripts.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::particle_room_change_test {

using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;

// The test drives Room_End and Room_Start itself, in the order the runner needs: the old room ends
// before the next one starts, with live systems carried over between the two calls.
class ParticleRoomChange : public ::testing::Test {
 protected:
  // The current room is ended before the particles and the room table are freed, and the pointer
  // to it is cleared last of these, so that no later test sees a freed room.
  void TearDown() override {
    if (g_currentRoom != nullptr) Room_End(true);
    Particles_Reset();
    Rooms_Free();
    g_currentRoom = nullptr;
    Value_CodeTableClear();
    Script_Free();
    GameData_Free();
    CameraRegistry_Init();
  }
  // rHall: layers "Sparks" (depth 100) and "Floor" (depth 300); rYard: "SPARKS" at depth 40;
  // rCellar: "Floor" only.
  bool Load() {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0, 1, 2};
    datawin::WriteHeaderChunk(w, h);
    auto layer = [](const char* name, int32_t id, int32_t depth) {
      datawin::RoomLayer l;
      l.name = name;
      l.id = id;
      l.depth = depth;
      // An asset layer, the type that can hold a particle system's element.
      l.type = 3;
      return l;
    };
    datawin::RoomRecord hall, yard, cellar;
    hall.name = "rHall";
    hall.recordVersion = cellar.recordVersion = yard.recordVersion = 3;
    hall.layers = {layer("Sparks", 5, 100), layer("Floor", 6, 300)};
    yard.name = "rYard";
    // The different case and depth show that the match goes by name alone, ignoring case: depth 40
    // isn't the 100 the system was made at.
    yard.layers = {layer("SPARKS", 7, 40)};
    cellar.name = "rCellar";
    cellar.layers = {layer("Floor", 8, 300)};
    datawin::WriteRoomChunk(w, {hall, yard, cellar});
    file_ = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    return GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
  }
  static int32_t Made(const testing_io::CallResult& r) {
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Value_RefTypeCode(r.value.i64), kHandleParticleSystemInstance);
    return Value_RefIndex(r.value.i64);
  }
  // Finds the layer in the current room that holds the system's element. Null means that the
  // system is gone or that its element isn't in this room.
  static RoomLayer* LayerOf(int32_t system) {
    RoomLayer* layer = nullptr;
    const PartSystem* s = Draw_PartSystemGet(system);
    if (s == nullptr || RoomLayers_FindElement(g_currentRoom, s->layerElement, &layer) == nullptr)
      return nullptr;
    return layer;
  }
  std::vector<uint8_t> file_;
};

TEST_F(ParticleRoomChange, PersistentSystemsFollowTheRoomChange) {
  ASSERT_TRUE(Load());
  Room_Start(0, true);
  ASSERT_NE(g_currentRoom, nullptr);
  // The second argument makes the system persistent. The "Floor" system below leaves it out and so
  // ends with rHall.
  const int32_t sparks = Made(Invoke(F_part_system_create_layer, {Str("Sparks"), Num(1)}));
  const int32_t floating = Made(Invoke(F_part_system_create, {}));
  PartSystem_SetDepth(floating, -20);
  // A new depth stays pending until this call, made by hand because no game step runs here.
  Draw_PartSystemsApplyPendingDepths();
  const int32_t local = Made(Invoke(F_part_system_create_layer, {Str("Floor")}));
  ASSERT_NE(LayerOf(local), nullptr);
  EXPECT_EQ(LayerOf(local)->id, 6);

  Room_End(false);
  Room_Start(1, false);
  EXPECT_FALSE(PartSystem_Exists(local)) << "a system that is not persistent ends with its room";
  ASSERT_NE(LayerOf(sparks), nullptr);
  EXPECT_EQ(LayerOf(sparks)->id, 7) << "the next room's layer of the same name, case ignored";
  ASSERT_NE(LayerOf(floating), nullptr);
  // No layer of rYard lies at depth -20, so one is made for the system.
  EXPECT_TRUE(LayerOf(floating)->autoCreated);
  EXPECT_EQ(LayerOf(floating)->depth, -20);

  Room_End(false);
  Room_Start(2, false);
  RoomLayer* made = LayerOf(sparks);
  ASSERT_NE(made, nullptr) << "a room without the name gets a layer of it";
  // The name comes from rYard's layer, not from rHall's "Sparks": the system took over the
  // spelling of the layer it last joined. Its depth didn't follow, and is still rHall's 100
  // instead of rYard's 40.
  EXPECT_STREQ(made->name, "SPARKS");
  EXPECT_EQ(made->depth, 100) << "at the system's depth";
  EXPECT_FALSE(made->autoCreated);
}

}  // namespace bw::particle_room_change_test

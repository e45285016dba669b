// Particle system assets read from a game data file written by the data file writer: the two
// tables, damaged chunks refused, instancing (emitter order, bursts at once or after a delay,
// streams), the info structs of assets and live systems, bursting an asset into a system, and a
// room's particle-system element instanced from its asset.

#include "runner/draw/particles/effects/particle_assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/game_data.h"
#include "runner/base/game_data_view.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/particle_chunks.h"
#include "tools/datawin/room_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::particle_assets_test {

using datawin::ParticleEmitterRecord;
using datawin::ParticleSystemRecord;
using testing_io::Invoke;
using testing_io::Num;

// Emitters: 0 "emA" streams 2 a step; entry 1 is empty; 2 "emB" bursts 5 at once; 3 "emC"
// bursts 4 after 10 frames. Systems: "psFire" lists emA, emB, emC; an empty slot; "psOdd" lists
// the empty entry and one past the table.
std::vector<ParticleEmitterRecord> Emitters() {
  ParticleEmitterRecord a;
  a.name = "emA";
  a.number = 2;
  // The loaded emitter keeps edges instead of centre and size: 100 ± 20/2 gives x 90 to 110, and
  // 50 ± 10/2 gives y 45 to 55.
  a.centreX = 100;
  a.centreY = 50;
  a.width = 20;
  a.height = 10;
  a.shape = 4;
  // The fractions here and in the lifetimes show that loading cuts them off: 2.7 becomes 2, 10.9
  // becomes 10 and 20.2 becomes 20. Rounding would give 3 and 11. The speed of 1.5 keeps its
  // fraction.
  a.subimage = 2.7f;
  // The top byte of each colour is its alpha: 0x80 loads as 128/255, 0xFF as 1 and 0x00 as 0.
  a.colour[0] = 0x80112233u;
  a.colour[1] = 0xFF445566u;
  a.colour[2] = 0x00778899u;
  a.lifeMin = 10.9f;
  a.lifeMax = 20.2f;
  a.deathType = 1;
  a.deathNumber = 3;
  a.speedMin = 1.5f;
  a.gravityDirection = 90;
  a.orientationRelative = true;
  a.additive = true;
  a.delayUnit = 0;
  ParticleEmitterRecord b;
  b.name = "emB";
  b.mode = 1;
  b.number = 5;
  b.regionShape = 1;
  b.distribution = 2;
  // Copied from emB, so emC is a burst with the same region shape and distribution; just the name,
  // number and delay differ.
  ParticleEmitterRecord c = b;
  c.name = "emC";
  c.number = 4;
  // Equal limits leave nothing to chance: the burst comes after exactly 10 frames.
  c.delayMin = c.delayMax = 10;
  return {a, ParticleEmitterRecord{}, b, c};
}
std::vector<ParticleSystemRecord> Systems() {
  // After the name come the origin (3, 4), draw order 1, global space and the indices into the
  // emitter table.
  ParticleSystemRecord fire{"psFire", 3, 4, 1, true, {0, 2, 3}};
  ParticleSystemRecord odd{"psOdd", 0, 0, 0, false, {1, 7}};
  return {fire, ParticleSystemRecord{}, odd};
}

// Tests that need the game data call Load, which writes the file in memory and runs it through the
// real loader; the damage test calls the chunk readers directly on altered copies instead.
class ParticleAssets : public ::testing::Test {
 protected:
  void SetUp() override { Particles_Reset(); }
  // The room ends while its systems and tables still exist. Live systems go before the assets,
  // because live emitters point at the names the assets hold. g_currentRoom is cleared once the
  // rooms are freed, so the next test doesn't start with a stale pointer.
  void TearDown() override {
    if (g_currentRoom != nullptr) Room_End(true);
    Particles_Reset();
    Draw_PartSystemAssetsFree();
    Rooms_Free();
    g_currentRoom = nullptr;
    Value_CodeTableClear();
    Script_Free();
    GameData_Free();
    CameraRegistry_Init();
  }
  // The file: header, both particle chunks and one room "rRoom" whose asset layer "Fx" (id 5)
  // holds a particle-system element naming asset 0.
  static std::vector<uint8_t> File() {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    // The second flag marks slot 1 as empty, here and in the system table below.
    datawin::WriteParticleEmittersChunk(w, Emitters(), {false, true});
    datawin::WriteParticleSystemsChunk(w, Systems(), {false, true});
    datawin::RoomRecord room;
    room.name = "rRoom";
    room.recordVersion = 3;
    datawin::RoomLayer fx;
    fx.name = "Fx";
    fx.id = 5;
    fx.depth = 10;
    fx.type = 3;
    datawin::RoomLayerParticleSystem element;
    element.name = "fire";
    element.system = 0;
    fx.particleSystems = {element};
    room.layers = {fx};
    datawin::WriteRoomChunk(w, {room});
    return w.Finish();
  }
  bool Load() {
    file_ = File();
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    return GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
  }
  // Turns the result of a create call into a system index, after checking that it is a reference
  // to a live system. It uses EXPECT because the ASSERT macros work only in functions that return
  // void.
  static int32_t Made(const testing_io::CallResult& r) {
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Value_RefTypeCode(r.value.i64), kHandleParticleSystemInstance);
    return Value_RefIndex(r.value.i64);
  }
  // A typed reference makes the info call look up a live system; the same index as a plain number
  // names an asset.
  static RValue SystemRef(int32_t index) {
    RValue r;
    r.flags = 0;
    Value_InitRef(&r, kHandleParticleSystemInstance, index);
    return r;
  }
  // Gives null when the value isn't a struct, so a failed call can be passed in.
  static const RValue* Member(const RValue& s, const char* name) {
    return s.Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(s.obj, name) : nullptr;
  }
  static std::string Text(const RValue* v) {
    const char* t = v != nullptr ? Value_StringText(v) : nullptr;
    return t != nullptr ? t : "<none>";
  }
  // The "name" of each struct of the info's "emitters" array, with its "ind" checked.
  static std::vector<std::string> EmitterNames(const RValue& info) {
    std::vector<std::string> names;
    const RValue* list = Member(info, "emitters");
    // Info without emitters holds the number 0 here instead of an array, which yields an empty
    // list.
    if (list == nullptr || list->Kind() != KIND_ARRAY) return names;
    for (int32_t i = 0; i < list->arr->length; ++i) {
      const RValue& e = list->arr->elements[i];
      EXPECT_EQ(Member(e, "ind")->real, i);
      names.push_back(Text(Member(e, "name")));
    }
    return names;
  }
  // -1 keeps a missing emitter apart from one that exists but has no particles yet.
  static int32_t CountIn(int32_t system, int32_t emitter) {
    const PartEmitter* e = Draw_PartEmitterGet(system, emitter);
    return e != nullptr ? e->count : -1;
  }
  std::vector<uint8_t> file_;
};

TEST_F(ParticleAssets, TablesReadBackFromTheWrittenFile) {
  ASSERT_TRUE(Load());
  const PartSystemAsset* fire = Draw_PartSystemAssetGet(0);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->name, "psFire");
  EXPECT_EQ(fire->originX, 3);
  EXPECT_EQ(fire->originY, 4);
  EXPECT_EQ(fire->drawOrder, 1);
  EXPECT_TRUE(fire->globalSpace);
  EXPECT_EQ(fire->emitters, (std::vector<int32_t>{0, 2, 3}));
  // The empty system slot is passed over: the next entry becomes asset 1.
  ASSERT_TRUE(PartSystemAsset_Exists(1));
  EXPECT_EQ(Draw_PartSystemAssetGet(1)->id, 1);
  EXPECT_FALSE(PartSystemAsset_Exists(2));
  EXPECT_EQ(Draw_PartSystemAssetFindByName("psOdd"), 1);
  EXPECT_STREQ(Draw_PartSystemAssetGetName(0), "psFire");

  // Unlike an empty system slot, an empty emitter entry keeps its index. The 2 and 3 in psFire's
  // list therefore still find emB and emC.
  EXPECT_EQ(Draw_PartEmitterAssetGet(1), nullptr);
  const PartEmitter* a = Draw_PartEmitterAssetGet(0);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->name, "emA");
  EXPECT_FALSE(a->exists);
  EXPECT_EQ(a->mode, 0);
  EXPECT_EQ(a->number, 2);
  EXPECT_EQ(a->delayUnit, 0);
  EXPECT_EQ(a->xmin, 90);
  EXPECT_EQ(a->xmax, 110);
  EXPECT_EQ(a->ymin, 45);
  EXPECT_EQ(a->ymax, 55);
  EXPECT_EQ(Draw_PartEmitterAssetGet(2)->shape, 1);
  EXPECT_EQ(Draw_PartEmitterAssetGet(2)->distribution, 2);
  EXPECT_EQ(Draw_PartEmitterAssetGet(3)->delayMin, 10);
  // One type per entry, made in entry order.
  EXPECT_EQ(a->type, 0);
  // The empty entry makes no type, so from here type numbers fall behind entry numbers: entry 2
  // has type 1 and entry 3 has type 2.
  EXPECT_EQ(Draw_PartEmitterAssetGet(2)->type, 1);
  EXPECT_EQ(Draw_PartEmitterAssetGet(3)->type, 2);
  const PartType* t = Draw_PartTypeGet(a->type);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->shape, 4);
  EXPECT_EQ(t->subimage, 2);
  EXPECT_EQ(t->lifeMin, 10);
  EXPECT_EQ(t->lifeMax, 20);
  EXPECT_EQ(t->colourMode, kPartColourThree);
  EXPECT_EQ(t->colour[0], 0x80112233u) << "colour words keep their alpha byte";
  EXPECT_NEAR(t->alpha[0], 128.0 / 255, 1e-6);
  EXPECT_EQ(t->alpha[1], 1);
  EXPECT_EQ(t->alpha[2], 0);
  EXPECT_EQ(t->speedMin, 1.5f);
  EXPECT_EQ(t->gravityDirection, 90);
  EXPECT_EQ(t->deathType, 1);
  EXPECT_EQ(t->deathNumber, 3);
  EXPECT_TRUE(t->orientationRelative);
  EXPECT_TRUE(t->additive);
}

// Each case damages one field of the written file; the reader must end the load with the
// loader's error rather than read outside the chunk.
TEST_F(ParticleAssets, DamagedChunksAreRefused) {
  const std::vector<uint8_t> good = File();
  // The damage functions capture these by reference, so they must be filled in before a case runs.
  uint32_t psem = 0, psemLength = 0, psys = 0, psysLength = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(good, "PSEM", &psem, &psemLength));
  ASSERT_TRUE(datawin::FindWrittenChunk(good, "PSYS", &psys, &psysLength));
  auto word = [](std::vector<uint8_t>& f, uint32_t at) -> uint32_t* {
    return reinterpret_cast<uint32_t*>(f.data() + at);
  };
  // Within a chunk's body the count stands at offset 4 and the entry table starts at 8, with four
  // bytes per entry: entry 0 at 8, entry 1 at 12. Each entry holds a record's offset from the
  // start of the file, not of the chunk.
  auto entry = [&](std::vector<uint8_t>& f, uint32_t body, uint32_t i) { return *word(f, body + 8 + 4 * i); };
  struct Case {
    const char* what;
    const char* tag;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Several values aim at 32-bit arithmetic. 0x40000000 entries of four bytes make 2^32, which
  // wraps to 0, and a record at 0xFFFFFFF0 that is 24 bytes long would seem to end at 8. A system
  // record keeps its emitter count at 0x14, where 0xFFFFFFFF reads as -1 when signed.
  const Case cases[] = {
      {"an emitter count past the chunk", "PSEM", [&](auto& f) { *word(f, psem + 4) = 1000000; }},
      {"an emitter entry past the file", "PSEM", [&](auto& f) { *word(f, psem + 8) = 0xFFFFFF00u; }},
      {"an emitter entry before the chunk", "PSEM", [&](auto& f) { *word(f, psem + 8) = 8; }},
      {"an emitter entry running past the chunk's end", "PSEM",
       [&](auto& f) { *word(f, psem + 8) = psem + psemLength - 100; }},
      {"an emitter name outside the file", "PSEM",
       [&](auto& f) { *word(f, entry(f, psem, 0)) = 0x7FFFFFF0u; }},
      {"a system count past the chunk", "PSYS", [&](auto& f) { *word(f, psys + 4) = 0x40000000u; }},
      {"a system's emitter count past the chunk", "PSYS",
       [&](auto& f) { *word(f, entry(f, psys, 0) + 0x14) = 100000; }},
      {"a negative emitter count", "PSYS", [&](auto& f) { *word(f, entry(f, psys, 0) + 0x14) = 0xFFFFFFFFu; }},
      {"a system entry past the file", "PSYS", [&](auto& f) { *word(f, psys + 8) = 0xFFFFFFF0u; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one case's damage can't cause the next one's error.
    std::vector<uint8_t> f = good;
    c.damage(f);
    const bool emitters = std::strcmp(c.tag, "PSEM") == 0;
    // The view is built by hand from the good file's offsets, so the chunk's own bounds stay right
    // and only its contents are damaged.
    const ChunkView chunk(static_cast<const uint8_t*>(f.data()), static_cast<uint32_t>(f.size()),
                          emitters ? psem : psys, emitters ? psemLength : psysLength, c.tag);
    if (emitters)
      EXPECT_THROW(Draw_PartEmittersLoadChunk(chunk), GameDataError) << c.what;
    else
      EXPECT_THROW(Draw_PartSystemsLoadChunk(chunk), GameDataError) << c.what;
    // A reader may have added entries before it threw; the next case starts with empty tables.
    Draw_PartSystemAssetsFree();
  }
}

TEST_F(ParticleAssets, InstancingReversesTheEmittersAndFiresBurstsByTheirDelay) {
  ASSERT_TRUE(Load());
  Room_Start(0, true);
  const int32_t s = Made(Invoke(F_part_system_create, {Num(0)}));
  const PartSystem* system = Draw_PartSystemGet(s);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->asset, 0);
  // The asset's draw order 1 becomes false here, so the two fields run in opposite senses.
  EXPECT_FALSE(system->oldToNew);
  EXPECT_TRUE(system->globalSpace);
  // A system made by a script call isn't tied to the room's end, unlike one made from a room
  // element.
  EXPECT_FALSE(system->destroyAtRoomEnd);
  // The asset's last emitter is emitter 0; the live records point at the asset's names.
  ASSERT_NE(Draw_PartEmitterGet(s, 2), nullptr);
  // psFire lists emA, emB, emC, so the live order is emC at 0, emB at 1 and emA at 2.
  EXPECT_STREQ(Draw_PartEmitterGet(s, 0)->name, "emC");
  EXPECT_STREQ(Draw_PartEmitterGet(s, 1)->name, "emB");
  // This compares pointers, not text: the live emitter shares the asset's string, so the asset
  // must outlive it.
  EXPECT_EQ(Draw_PartEmitterGet(s, 2)->name, Draw_PartEmitterAssetGet(0)->name);
  EXPECT_TRUE(PartEmitter_Exists(s, 0));
  EXPECT_EQ(CountIn(s, 1), 5) << "a burst with no delay fires at once";
  EXPECT_EQ(CountIn(s, 0), 0) << "a delayed burst waits";
  EXPECT_EQ(CountIn(s, 2), 0) << "a stream waits for the first step";
  // Nine steps of a stream of 2 make 18 particles. None has died by then, as the shortest life is
  // 10 steps.
  for (int step = 1; step <= 9; ++step) PartSystem_Update(s);
  EXPECT_EQ(CountIn(s, 0), 0);
  EXPECT_EQ(CountIn(s, 2), 18);
  PartSystem_Update(s);
  EXPECT_EQ(CountIn(s, 0), 4) << "the tenth step fires the delayed burst";
}

TEST_F(ParticleAssets, InfoOfAnAssetAndOfALiveSystem) {
  ASSERT_TRUE(Load());
  Room_Start(0, true);
  const int32_t s = Made(Invoke(F_part_system_create, {Num(0)}));
  // Differs from the asset's origin (3, 4), so the info shows which of the two it was read from.
  Draw_PartSystemSetPosition(s, 7, 8);

  auto live = Invoke(F_particle_get_info, {SystemRef(s)});
  ASSERT_EQ(live.error, "");
  EXPECT_EQ(Text(Member(live.value, "name")), "psFire");
  EXPECT_EQ(Member(live.value, "xorigin")->real, 7) << "a live system gives its position";
  // A boolean keeps its value in the same field as a number, so the value check alone would accept
  // a plain 0.
  EXPECT_EQ(Member(live.value, "oldtonew")->Kind(), uint32_t(KIND_BOOL));
  EXPECT_EQ(Member(live.value, "oldtonew")->real, 0);
  EXPECT_EQ(Member(live.value, "global_space")->real, 1);
  // Live emitters are stored in reverse, yet the info lists them in the asset's order.
  EXPECT_EQ(EmitterNames(live.value), (std::vector<std::string>{"emA", "emB", "emC"}));

  // The same index as a plain number names the asset.
  auto asset = Invoke(F_particle_get_info, {Num(0)});
  ASSERT_EQ(asset.error, "");
  EXPECT_EQ(Member(asset.value, "xorigin")->real, 3);
  EXPECT_EQ(Member(asset.value, "yorigin")->real, 4);
  EXPECT_EQ(EmitterNames(asset.value), (std::vector<std::string>{"emA", "emB", "emC"}));
  const RValue& first = Member(asset.value, "emitters")->arr->elements[0];
  EXPECT_EQ(Member(first, "xmin")->real, 90);
  EXPECT_EQ(Member(first, "enabled")->Kind(), uint32_t(KIND_BOOL));
  const RValue* type = Member(first, "parttype");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(Member(*type, "ind")->real, 0);
  EXPECT_EQ(Member(*type, "frame")->real, 2);
  // Read as unsigned: as a signed 32-bit value this colour would come out negative.
  EXPECT_EQ(Member(*type, "color1")->real, double(0x80112233u));
  EXPECT_NEAR(Member(*type, "alpha1")->real, 128.0 / 255, 1e-6);
  EXPECT_EQ(Member(*type, "additive")->Kind(), uint32_t(KIND_BOOL));
  // Entries that name no emitter are left out.
  auto odd = Invoke(F_particle_get_info, {Num(1)});
  // psOdd lists entries 1 and 7, one empty and one past the table of four, so nothing remains and
  // the member is the number 0.
  EXPECT_EQ(Member(odd.value, "emitters")->real, 0);

  // A system made without an asset: no name, and no emitters until one is made.
  const int32_t plain = Made(Invoke(F_part_system_create, {}));
  auto bare = Invoke(F_part_system_get_info, {SystemRef(plain)});
  EXPECT_EQ(Text(Member(bare.value, "name")), "");
  EXPECT_EQ(Member(bare.value, "emitters")->Kind(), uint32_t(KIND_REAL));
  EXPECT_EQ(Member(bare.value, "emitters")->real, 0);

  // Only assets 0 and 1 exist. Asking for the info of a missing one is an error, whereas the
  // exists call below raises none.
  EXPECT_NE(Invoke(F_particle_get_info, {Num(5)}).error.find("invalid reference to (particle_system_resource) - requested 5"),
            std::string::npos);
  auto exists = Invoke(F_particle_exists, {Num(1)});
  EXPECT_EQ(exists.value.Kind(), uint32_t(KIND_BOOL));
  EXPECT_EQ(exists.real(), 1);
  EXPECT_EQ(Invoke(F_particle_exists, {Num(2)}).error, "") << "quiet";
}

TEST_F(ParticleAssets, BurstFillsTheEnabledEmittersAndAddsMissingOnes) {
  ASSERT_TRUE(Load());
  Room_Start(0, true);
  const int32_t s = Made(Invoke(F_part_system_create, {}));
  for (int i = 0; i < 3; ++i) PartEmitter_Create(s);
  // A disabled emitter in the middle shows that the burst passes over it instead of stopping there
  // or filling it.
  PartEmitter_Enable(s, 1, false);
  // The arguments are the target system, the position (1000, 2000) and asset 0.
  auto r = Invoke(F_part_particles_burst, {SystemRef(s), Num(1000), Num(2000), Num(0)});
  ASSERT_EQ(r.error, "");
  // Enabled emitters 0 and 2, then a new emitter 3: emC, emB, emA in that order.
  EXPECT_EQ(CountIn(s, 0), 4);
  EXPECT_EQ(CountIn(s, 1), 0);
  EXPECT_EQ(CountIn(s, 2), 5);
  EXPECT_EQ(CountIn(s, 3), 2);
  // emA's region (90..110, 45..55) moved by the burst position.
  const PartEmitter* moved = Draw_PartEmitterGet(s, 3);
  // The position is added to the region's edges: 1000 + 90 to 1000 + 110, and 2000 + 45 to 2000 +
  // 55. The count of 2 checked above ensures that the loop has particles to look at.
  for (int32_t i = 0; i < moved->count; ++i) {
    EXPECT_GE(moved->particles[i].x, 1090);
    EXPECT_LE(moved->particles[i].x, 1110);
    EXPECT_GE(moved->particles[i].y, 2045);
    EXPECT_LE(moved->particles[i].y, 2055);
  }
}

TEST_F(ParticleAssets, ARoomElementNamingAnAssetGetsItsSystem) {
  ASSERT_TRUE(Load());
  Room_Start(0, true);
  RoomLayer* fx = RoomLayers_FindLayerById(g_currentRoom, 5);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->firstElement, nullptr);
  // The cast below is valid only for this kind, so a mismatch must end the test here.
  ASSERT_EQ(fx->firstElement->kind, kElementParticleSystem);
  const auto* element = static_cast<const ParticleSystemElement*>(fx->firstElement);
  const PartSystem* s = Draw_PartSystemGet(element->system);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->asset, 0);
  EXPECT_EQ(s->layerElement, element->id);
  EXPECT_TRUE(s->destroyAtRoomEnd) << "a room's own systems end with it";
  // emB's undelayed burst has already fired, just as in a system made by a script call.
  EXPECT_EQ(CountIn(element->system, 1), 5);
  // Copied before the room ends, since the element belongs to the room and must not be read
  // afterwards.
  const int32_t index = element->system;
  Room_End(false);
  EXPECT_FALSE(PartSystem_Exists(index));
}

}  // namespace bw::particle_assets_test

// The room built-ins on rooms read from a data file: missing rooms, room_get_info's members,
// view ports and cameras, and the stored instance list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"  // ThrownMessage
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/room/room_builtins.h"
#include "runner/room/rooms.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/room.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/handle_type.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::room_builtins_test {

using Routine = void (*)(RValue&, CInstance*, CInstance*, int, RValue*);

RValue Num(double v) {
  RValue r{};
  RValue_InitReal(&r, v);
  return r;
}
RValue Bool(bool v) {
  RValue r{};
  RValue_InitBool(&r, v ? 1 : 0);
  return r;
}
// The index is not checked, so tests can build references to rooms that do not exist, such as 99.
RValue RoomRef(int32_t index) {
  RValue r{};
  Value_InitRef(&r, bw::kHandleRoom, index);
  return r;
}

// Calls a built-in; keeps its result and the text of the runtime error it raised, if any.
struct Call {
  RValue result{};
  std::string error;
  Call(Routine routine, std::vector<RValue> args) {
    // Set before the routine runs, so a routine that throws without writing a result still leaves
    // a defined value to inspect and release.
    Value_InitUndefined(&result);
    try {
      routine(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    } catch (const VxBWSException& e) {
      error = bw::testing_io::ThrownMessage(e.Value());
    }
  }
  ~Call() { RValue_ReleaseIfRef(&result); }
};

// Returns null both when the value is not a struct and when the struct has no such member, which
// lets tests check for absence directly.
const RValue* Member(const RValue& s, const char* name) {
  return s.Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(s.obj, name) : nullptr;
}
// A missing member or one of the wrong kind gives -12345, a value no test expects, so the
// comparison fails instead of dereferencing null. RefOf works the same way.
double RealOf(const RValue* v) { return v != nullptr && v->Kind() == KIND_REAL ? v->real : -12345; }
int64_t RefOf(const RValue* v) { return v != nullptr && v->Kind() == KIND_REF ? v->i64 : -12345; }
// Packs the handle type into the high 32 bits and the index into the low 32. The index goes
// through uint32_t first: -1 then fills only the low word as 0xFFFFFFFF, where plain sign
// extension would overwrite the type.
int64_t Ref(uint32_t type, int32_t index) {
  return static_cast<int64_t>((uint64_t{type} << 32) | static_cast<uint32_t>(index));
}
// Neither the kind nor the bounds are checked, so callers assert the array's length first or rely
// on a known one.
const RValue& Element(const RValue* array, int32_t i) { return array->arr->elements[i]; }

class RoomBuiltins : public ::testing::Test {
 protected:
  // Writes a data file in memory and loads it through the normal chunk reader, so the rooms under
  // test come from parsed data. The table gets two slots: room 0 is rMain, and slot 1 is written
  // as empty. State left by an earlier load is dropped before the pre-scan, which in turn runs
  // before the chunks are processed.
  void SetUp() override {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    datawin::RoomRecord room;
    room.name = "rMain";
    room.width = 320;
    room.creationCode = 4;
    room.views.resize(2);
    room.views[0].follow = 100005;
    room.views[0].portW = 160;
    room.instances.resize(1);
    room.instances[0].object = 3;
    room.instances[0].id = 100007;
    room.instances[0].creationCode = 2;
    room.instances[0].x = 40;
    datawin::WriteRoomChunk(w, {room, {}}, {false, true});
    file_ = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    ASSERT_TRUE(GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size())));
    object_.index = 3;
    object_.name = "oPlayer";
    // The table is handed the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    Instance_ObjectTablePut(&object_);
  }
  void TearDown() override {
    // Room 0 may be absent if loading failed in SetUp, hence the null check. Its layer list is
    // unhooked before the rooms are freed.
    if (Room_Get(0) != nullptr) Room_Get(0)->firstLayer = nullptr;
    Rooms_Free();
    Instance_ObjectTableClear();
    Value_CodeTableClear();
    GameData_Free();
  }
  std::vector<uint8_t> file_;
  ObjectAsset object_;
};

TEST_F(RoomBuiltins, MissingRoomsAndViews) {
  EXPECT_EQ(Call(F_room_exists, {RoomRef(0)}).result.real, 1);
  EXPECT_EQ(Call(F_room_exists, {RoomRef(1)}).result.real, 0);  // an empty slot
  Call silent(F_room_exists, {RoomRef(99)});
  EXPECT_EQ(silent.error, "");
  EXPECT_EQ(silent.result.real, 0);
  Call name(F_room_get_name, {RoomRef(99)});
  EXPECT_EQ(name.error, "");
  EXPECT_STREQ(Value_StringText(&name.result), "<undefined>");
  Call named(F_room_get_name, {RoomRef(0)});
  EXPECT_STREQ(Value_StringText(&named.result), "rMain");

  // Unlike room_exists and room_get_name, this one raises an error for a missing room. The maximum
  // in the message is the number of slots, 2, and so counts the empty one.
  Call info(F_room_get_info, {RoomRef(99)});
  EXPECT_NE(info.error.find("invalid reference to (room) - requested 99 max is 2"), std::string::npos)
      << info.error;
  {
    // With errors suppressed the same calls return fallback values: undefined for the info, and an
    // instance reference of -1 for the added instance.
    ErrorSuppressionScope quiet;
    Call missing(F_room_get_info, {RoomRef(99)});
    EXPECT_EQ(missing.result.Kind(), KIND_UNDEFINED);
    Call added(F_room_instance_add, {RoomRef(99), Num(1), Num(2), Num(3)});
    EXPECT_EQ(RefOf(&added.result), Ref(bw::kHandleInstance, -1));
  }
  EXPECT_EQ(Call(F_room_get_camera, {RoomRef(0), Num(-1)}).result.real, -1);
  // Views run from 0 to 7, so 8 is the first index past the end. The result is still a
  // five-element array, filled with zeros.
  Call port(F_room_get_viewport, {RoomRef(0), Num(8)});
  ASSERT_EQ(port.result.Kind(), KIND_ARRAY);
  ASSERT_EQ(port.result.arr->length, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Element(&port.result, i).real, 0);
  EXPECT_EQ(Call(F_room_assign, {RoomRef(1), RoomRef(0)}).error, "Error assigning a room.");
}

TEST_F(RoomBuiltins, InfoMembers) {
  Call all(F_room_get_info, {RoomRef(0)});
  ASSERT_EQ(all.error, "");
  EXPECT_EQ(RealOf(Member(all.result, "width")), 320);
  // Code ids are reported with 100000 added, while an absent code is reported as plain -1, as the
  // pre-creation code below shows.
  EXPECT_EQ(RealOf(Member(all.result, "creationCode")), 100000 + Room_Get(0)->creationCodeId);
  EXPECT_EQ(Member(all.result, "physicsWorld")->Kind(), KIND_BOOL);
  const RValue* views = Member(all.result, "views");
  ASSERT_NE(views, nullptr);
  // The file stores only two views, yet the info lists all eight.
  ASSERT_EQ(views->arr->length, 8);
  EXPECT_EQ(RefOf(Member(Element(views, 0), "object")), Ref(bw::kHandleInstance, 100005));
  // View 1 was given nothing to follow, and its reference carries a different handle type from the
  // instance reference of view 0, with index -1.
  EXPECT_EQ(RefOf(Member(Element(views, 1), "object")), Ref(bw::kHandleAssetGroup, -1));
  EXPECT_EQ(RealOf(Member(Element(views, 0), "wport")), 160);
  const RValue* instances = Member(all.result, "instances");
  ASSERT_NE(instances, nullptr);
  ASSERT_EQ(instances->arr->length, 1);
  const RValue& inst = Element(instances, 0);
  EXPECT_STREQ(Value_StringText(Member(inst, "object_index")), "oPlayer");
  EXPECT_EQ(RealOf(Member(inst, "x")), 40);
  EXPECT_EQ(RealOf(Member(inst, "creation_code")),
            100000 + Room_Get(0)->storedCodes[0]);
  EXPECT_EQ(RealOf(Member(inst, "pre_creation_code")), -1);
  EXPECT_EQ(RefOf(Member(inst, "id")), Ref(bw::kHandleInstance, 100007));
  ASSERT_NE(Member(all.result, "layers"), nullptr);

  // Switching off the three optional arrays must leave the room's plain members in place.
  Call scalars(F_room_get_info, {RoomRef(0), Bool(false), Bool(false), Bool(false)});
  EXPECT_EQ(Member(scalars.result, "views"), nullptr);
  EXPECT_EQ(Member(scalars.result, "instances"), nullptr);
  EXPECT_EQ(Member(scalars.result, "layers"), nullptr);
  EXPECT_NE(Member(scalars.result, "clearViewportBackground"), nullptr);
}

TEST_F(RoomBuiltins, InfoLayersElementsAndTiles) {
  // Each run starts with a control byte followed by little-endian 32-bit words. 0x85 has its top
  // bit set and 5 in the low bits, giving 5 + 1 = 6 copies of one word; 0x02 announces two
  // separate words. Together that makes 8 cells, matching the 4 by 2 map.
  static const uint8_t kPacked[] = {0x85, 7, 0, 0, 0, 0x02, 3, 0, 0, 0, 0x04, 0, 0, 0x80};
  CRoom* room = Room_Get(0);
  RoomLayer* layer = Layers_RoomLayersAddForTests(room, 9, "Tiles", 0);
  TilemapElement* tilemap = ElementPool_TakeTilemap();
  tilemap->width = 4;
  tilemap->height = 2;
  tilemap->packed = kPacked;
  tilemap->packedLength = sizeof kPacked;
  TileElement* tile = ElementPool_TakeTile();
  tile->alpha = 0.5f;
  SpriteElement* sprite = ElementPool_TakeSprite();
  sprite->alpha = 0.5f;
  sprite->name = "spr";
  // The order here fixes the order in the info: the tilemap is element 0, the tile 1 and the
  // sprite 2. Each element gets its id before it is attached.
  for (LayerElement* e : {static_cast<LayerElement*>(tilemap), static_cast<LayerElement*>(tile),
                          static_cast<LayerElement*>(sprite)}) {
    e->id = Layers_RoomLayersNextElementId();
    RoomLayers_AttachElement(room, layer, e, true);
  }

  Call info(F_room_get_info, {RoomRef(0)});
  const RValue* layers = Member(info.result, "layers");
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->arr->length, 1);
  const RValue& l = Element(layers, 0);
  EXPECT_EQ(RealOf(Member(l, "id")), 9);
  EXPECT_EQ(RealOf(Member(l, "endScript")), -1);
  EXPECT_EQ(Member(l, "effectInfo"), nullptr);
  const RValue* elements = Member(l, "elements");
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->arr->length, 3);
  const RValue* tiles = Member(Element(elements, 0), "tiles");
  ASSERT_NE(tiles, nullptr);
  ASSERT_EQ(tiles->arr->length, 8);
  // 0x85 repeats 7 six times; 0x02 gives 3, then a word with its top bit set, kept unsigned.
  const int64_t expected[8] = {7, 7, 7, 7, 7, 7, 3, 0x80000004};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Element(tiles, i).Kind(), KIND_INT64) << i;
    EXPECT_EQ(Element(tiles, i).i64, expected[i]) << i;
  }
  // The tile and the sprite were both given an alpha of 0.5, but only the sprite reports the
  // fraction; the tile's value comes back as 0.
  EXPECT_EQ(RealOf(Member(Element(elements, 1), "image_alpha")), 0);
  EXPECT_EQ(RealOf(Member(Element(elements, 2), "image_alpha")), 0.5);
  EXPECT_STREQ(Value_StringText(Member(Element(elements, 2), "name")), "spr");
  EXPECT_EQ(Member(Element(elements, 0), "name"), nullptr);

  // The fifth flag controls only the unpacked tile array, so the tilemap element itself and its
  // other members remain.
  Call noTiles(F_room_get_info, {RoomRef(0), Bool(true), Bool(true), Bool(true), Bool(true), Bool(false)});
  const RValue* e0 = &Element(Member(Element(Member(noTiles.result, "layers"), 0), "elements"), 0);
  EXPECT_EQ(Member(*e0, "tiles"), nullptr);
  EXPECT_NE(Member(*e0, "tileset_index"), nullptr);
  // The name points at a string literal, so it is taken off the element before the layers are
  // destroyed.
  sprite->name = nullptr;
  RoomLayers_DestroyAll(room);
}

TEST_F(RoomBuiltins, ViewportsCamerasAndStoredInstances) {
  Call set(F_room_set_viewport, {RoomRef(0), Num(3), Bool(true), Num(1), Num(2), Num(30), Num(40)});
  EXPECT_EQ(set.error, "");
  Call port(F_room_get_viewport, {RoomRef(0), Num(3)});
  // The array holds visibility, x, y, width and height, in the order the setter takes them after
  // the view index.
  const double expected[5] = {1, 1, 2, 30, 40};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Element(&port.result, i).real, expected[i]) << i;
  Call(F_room_set_viewport, {RoomRef(0), Num(8), Bool(true), Num(9), Num(9), Num(9), Num(9)});
  Call(F_room_set_camera, {RoomRef(0), Num(3), Num(12)});
  EXPECT_EQ(Call(F_room_get_camera, {RoomRef(0), Num(3)}).result.real, 12);

  // Pins the global id counter so the new instance's id is predictable: 100200 is the last one
  // used, so the next is 100201.
  Instance_LastId = 100200;
  Call added(F_room_instance_add, {RoomRef(0), Num(5.9), Num(-5.9), Num(3)});
  EXPECT_EQ(RefOf(&added.result), Ref(bw::kHandleInstance, 100201));
  const CRoom* room = Room_Get(0);
  ASSERT_EQ(room->storedInstances.size(), 2u);
  // Coordinates lose their fraction toward zero: 5.9 becomes 5 and -5.9 becomes -5, where rounding
  // down would give -6.
  EXPECT_EQ(room->storedInstances[1]->x, 5);
  EXPECT_EQ(room->storedInstances[1]->y, -5);
  Call(F_room_instance_clear, {RoomRef(0)});
  EXPECT_TRUE(room->storedInstances.empty());

  Call fresh(F_room_add, {});
  EXPECT_EQ(fresh.result.Kind(), KIND_REAL);
  // The empty slot 1 is not reused. The new room goes after the two loaded slots, at index 2, and
  // the duplicate then takes index 3.
  EXPECT_EQ(fresh.result.real, 2);
  Call dup(F_room_duplicate, {RoomRef(0)});
  ASSERT_EQ(dup.result.real, 3);
  // The duplicate's first view must name a camera that exists in the registry and is not flagged
  // as a room copy.
  const int32_t camera = Room_Get(3)->views[0].cameraId;
  EXPECT_NE(CameraRegistry::GetCamera(camera), nullptr);
  EXPECT_FALSE(CameraRegistry::GetCamera(camera)->roomCopy);
}

}  // namespace bw::room_builtins_test

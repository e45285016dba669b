/*
 * Calls the built-ins by name through the function registry in a small hand-built room, then
 * checks the returned value, the script error text and the contents of a ds_list. One fixture
 * supplies the room, the list and the calling helper; a second builds on it and adds a tilemap
 * with its layer, tileset and pixel mask. Several tests compare a built-in with the engine query
 * below it or call the tilemap tests directly. The registry, the current room and the tilesets are
 * global, so set-up goes from the base outward and tear-down runs the other way.
 */
#include "runner/instance/collision_builtins.h"

#include "runner/instance/collision_queries.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_table.h"
#include "runner/instance/tilemap_collisions.h"
#include "runner/base/asset_builtin_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/ds/ds_tables.h"
#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/tiles/backgrounds.h"
#include "runner/tiles/tilemaps.h"
#include "tests/fixtures/runner/sprite/sprite_mask_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"
#include "runner/layers/layer_records.h"

namespace bw::instance_test {
namespace {

using testing_io::Num;

RValue Ref(uint32_t type, int32_t index) {
  RValue v;
  Value_InitRef(&v, type, index);
  return v;
}

RValue Array(std::vector<RValue> elements) {
  RValue v;
  // The flags are set before the value is handed to the array setter, which writes into an
  // existing value. An empty vector gives an array of length 0, itself a case worth testing.
  v.flags = 0;
  ScriptArray* a = Value_ResultSetNewArray(v, static_cast<int32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) a->elements[i] = elements[i];
  return v;
}

// The built-ins of the game group, called by name as scripts call them.
class GameBuiltins : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    int id;
    // The registry outlives a single test, so finding one known name shows that both groups were
    // registered by an earlier one.
    if (!Function_Find("collision_point", &id)) {
      Instance_CollisionBuiltinsRegister();
      Instance_MotionBuiltinsRegister();
    }
    list_ = DsList_Create();
  }
  void TearDown() override {
    // The list goes before the world, the reverse of the order in SetUp.
    Ds_ListDestroyIndex(list_);
    CollisionWorld::TearDown();
  }
  testing_io::CallResult Call(const char* name, CInstance* self, std::vector<RValue> args,
                              CInstance* other = nullptr) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    const char* n;
    BuiltinRoutine routine = nullptr;
    int argc;
    Function_GetInfo(id, &n, &routine, &argc);
    testing_io::CallResult out;
    // The result starts out undefined, so a built-in that returns without writing it can be
    // recognised afterwards, as a call with a missing list does.
    out.value.flags = 0;
    Value_InitUndefined(&out.value);
    // A script error arrives as an exception. Turning it into text lets a test read the message,
    // while an empty error means that the call ran through.
    try {
      // argc is the number of arguments the test passes, not the registered count, so place_empty
      // can be called here with two or with three.
      routine(out.value, self, other, static_cast<int>(args.size()), args.data());
    } catch (const VxBWSException& e) {
      out.error = testing_io::ThrownMessage(e.Value());
    }
    return out;
  }
  // The payloads now in the test's ds_list.
  std::vector<int64_t> ListPayloads() {
    // Entries are compared by their raw 64 bits, which covers both type and index, so instance and
    // tilemap references can stand in one expected list.
    std::vector<int64_t> out;
    CDS_List* l = DsList_Get(list_);
    for (int32_t i = 0; i < l->Size(); ++i) out.push_back(l->GetItem(i)->i64);
    return out;
  }
  // The expected payload is put together here by hand, so a mistake in the packing under test
  // would not be repeated in the expectation.
  static int64_t InstRef(const CInstance* i) {
    return static_cast<int64_t>(uint64_t{kHandleInstance} << 32 | static_cast<uint32_t>(i->id));
  }
  // Any result that is not a reference becomes -1. This hides which number came back, so tests for
  // noone look at value.real instead.
  static int64_t Payload(const RValue& v) { return v.Kind() == KIND_REF ? v.i64 : -1; }

  int32_t list_ = -1;
};

TEST_F(GameBuiltins, TargetValuesResolveToNumbersReferencesAndArrays) {
  ObjectAsset* parent = Obj(1);
  ObjectAsset* child = Obj(2);
  child->parent = parent;
  child->parentIndex = 1;
  CInstance* a = Add(0, 0, 2);
  // The instance belongs to object 2, and the test enters it in the parent's list by hand, so that
  // object 1 finds it too.
  parent->instancesWithChildren.Append(a);
  // The caller stands far from the tested points, so it cannot be the hit even though it is an
  // instance of object 1 and notme is off.
  CInstance* self = Add(300, 300, 1);

  EXPECT_EQ(Payload(Call("collision_point", self, {Num(5), Num(5), Num(2), Num(0), Num(0)}).value), InstRef(a));
  EXPECT_EQ(Payload(Call("collision_point", self, {Num(5), Num(5), Ref(kHandleObject, 1), Num(0), Num(0)}).value), InstRef(a));
  EXPECT_EQ(Payload(Call("collision_point", self, {Num(5), Num(5), Ref(kHandleInstance, a->id), Num(0), Num(0)}).value), InstRef(a));
  EXPECT_EQ(Call("collision_point", self, {Num(50), Num(5), Num(2), Num(0), Num(0)}).value.real, -4) << "noone";
  // An empty array names no target, so nothing is tested and noone is the answer.
  EXPECT_EQ(Call("collision_point", self, {Num(5), Num(5), Array({}), Num(0), Num(0)}).value.real, -4);

  // Another kind of reference is reported with its type code, then used as a number.
  auto bad = Call("collision_point", self, {Num(5), Num(5), Ref(kHandleSprite, 2), Num(0), Num(0)});
  EXPECT_EQ(bad.error,
            "collision_point being called with handle that isn't a tilemap, instance or object 16777217\n");
  auto badCircle = Call("collision_circle", self, {Num(5), Num(5), Num(2), Ref(kHandleSprite, 2), Num(0), Num(0)});
  EXPECT_EQ(badCircle.error,
            "Collision test being called with handle that isn't a tilemap, instance or object 16777217\n");

  // The same instance reached through an object and its parent is listed and counted twice.
  auto listed = Call("collision_rectangle_list",
                     self, {Num(0), Num(0), Num(9), Num(9), Array({Num(2), Num(1)}), Num(0), Num(0), Num(list_), Num(0)});
  EXPECT_EQ(listed.value.real, 2);
  EXPECT_EQ(ListPayloads(), (std::vector<int64_t>{InstRef(a), InstRef(a)}));
}

TEST_F(GameBuiltins, ListsAreOrderedFromTheirReferencePointAndAMissingListIsLeftAlone) {
  Obj(1);
  CInstance* near = Add(0, 0, 1);
  CInstance* mid = Add(20, 0, 1);
  CInstance* far = Add(40, 0, 1);
  // The reference point is (45, 5) and the instances stand at x = 40, 20 and 0 with y = 0, so the
  // squared distances are 50, 650 and 2050. Measured from the middle of the line, mid would come
  // first.
  auto r = Call("collision_line_list", nullptr,
                {Num(45), Num(5), Num(-5), Num(5), Num(1), Num(0), Num(0), Num(list_), Num(1)});
  EXPECT_EQ(r.value.real, 3);
  EXPECT_EQ(ListPayloads(), (std::vector<int64_t>{InstRef(far), InstRef(mid), InstRef(near)}))
      << "sorted from the line's start, not its middle";

  // No list was made under this number. The result stays undefined instead of becoming 0, and the
  // three entries of the earlier call remain.
  auto missing = Call("collision_point_list", nullptr,
                      {Num(5), Num(5), Num(1), Num(0), Num(0), Num(list_ + 50), Num(1)});
  EXPECT_EQ(missing.value.Kind(), static_cast<uint32_t>(KIND_UNDEFINED));
  EXPECT_EQ(ListPayloads().size(), 3u);
}

TEST_F(GameBuiltins, NotmeOnlyCountsForAnInstanceSelf) {
  Obj(1);
  CInstance* a = Add(0, 0, 1);
  EXPECT_EQ(Call("collision_point", a, {Num(5), Num(5), Num(1), Num(0), Num(1)}).value.real, -4);
  // From a struct (not an instance) notme is passed as false.
  const uint32_t kind = a->objectKind;
  CInstance* asStruct = Make(0, 0, -1, 100900);
  // Changing the kind makes Value_IsInstanceObject refuse this caller, so Make clears the notme
  // flag that is passed below.
  asStruct->objectKind = 6;
  EXPECT_EQ(Payload(Call("collision_point", asStruct, {Num(5), Num(5), Num(1), Num(0), Num(1)}).value), InstRef(a));
  // The original kind is put back before the fixture tears the world down.
  asStruct->objectKind = kind;
}

// collision_rectangle against an object with one instance meets that instance alone; on every
// case it answers as the general query does: the instance or noone, the caller left out under
// notme, a gone instance or one of another collision tree never met, a parent object's only
// instance being its child's, an object reference as its number.
TEST_F(GameBuiltins, RectangleAgainstAnObjectsOnlyInstanceAnswersAsTheGeneralQuery) {
  // Each row is one rectangle against one target. onlyFlags is added to the target instance's
  // flags, selfIsOnly makes that instance the caller, and hits is the answer written down by hand.
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    bool precise, notme, selfIsOnly;
    uint32_t onlyFlags;
    bool viaParent, asReference, hits;
  } cases[] = {
      {"over it", 2, 2, 8, 8, false, false, false, 0, false, false, true},
      {"over it, precise", 2, 2, 8, 8, true, false, false, 0, false, false, true},
      {"corners given backwards", 8, 8, 2, 2, false, false, false, 0, false, false, true},
      {"its last pixel", 9, 9, 20, 20, false, false, false, 0, false, false, true},
      {"just past it", 10.5f, 10.5f, 20, 20, false, false, false, 0, false, false, false},
      {"away from it", 40, 40, 60, 60, false, false, false, 0, false, false, false},
      {"the caller under notme", 2, 2, 8, 8, false, true, true, 0, false, false, false},
      {"the caller without notme", 2, 2, 8, 8, false, false, true, 0, false, false, true},
      {"another under notme", 2, 2, 8, 8, false, true, false, 0, false, false, true},
      {"destroyed", 2, 2, 8, 8, false, false, false, INSTANCE_DESTROYED, false, false, false},
      {"deactivated", 2, 2, 8, 8, false, false, false, INSTANCE_DEACTIVATED, false, false, false},
      {"destroy deferred", 2, 2, 8, 8, false, false, false, INSTANCE_DESTROY_DEFERRED, false, false, false},
      {"another collision tree", 2, 2, 8, 8, false, false, false, INSTANCE_TREE_A, false, false, false},
      {"through its parent", 2, 2, 8, 8, false, false, false, 0, true, false, true},
      {"an object reference", 2, 2, 8, 8, false, false, false, 0, false, true, true},
  };
  Obj(1);
  int32_t object = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case takes two fresh object numbers, first 10 and 11, then 12 and 13. If a number were
    // used again, its object would gain a second instance and the call would leave the
    // single-instance path under test.
    const int32_t own = object++, parentIndex = object++;
    Obj(own);
    ObjectAsset* parent = Obj(parentIndex);
    if (c.viaParent) {
      ObjectTable_Find(own)->parent = parent;
      ObjectTable_Find(own)->parentIndex = parentIndex;
    }
    CInstance* only = Add(0, 0, own);
    if (c.viaParent) parent->instancesWithChildren.Append(only);
    only->instanceFlags |= c.onlyFlags;
    // The bystander is of object 1 and stands away from the rectangles, so it never joins the
    // target object's list.
    CInstance* self = c.selfIsOnly ? only : Add(300, 300, 1);
    const int32_t target = c.viaParent ? parentIndex : own;
    const RValue targetValue = c.asReference ? Ref(kHandleObject, target) : Num(target);

    // Corners and flags are all plain reals, which takes the call through the first branch of
    // collision_rectangle.
    const auto lean = Call("collision_rectangle", self,
                           {Num(c.x1), Num(c.y1), Num(c.x2), Num(c.y2), targetValue, Num(c.precise), Num(c.notme)});
    EXPECT_EQ(lean.error, "");
    // The same question is put straight to the engine, with the tree the built-in would take from
    // the caller.
    CInstance* general = Collision_RectangleQuery(self, c.x1, c.y1, c.x2, c.y2, Instance_GetCollisionTree(self),
                                                          target, c.precise, c.notme, nullptr);
    const int64_t expected = general != nullptr ? InstRef(general) : -1;
    EXPECT_EQ(Payload(lean.value), expected);
    // The engine's answer is held against the table too. Without this, both paths could be wrong
    // in the same way and still agree.
    EXPECT_EQ(expected, c.hits ? InstRef(only) : -1);
    if (!c.hits) {
      EXPECT_EQ(lean.value.real, -4) << "noone";
    }
    // The flags as booleans (as the game passes them), and with them a corner as a 64-bit
    // integer, which the argument readers read: the same answer as the call of plain reals.
    RValue precise = Num(c.precise), notme = Num(c.notme), far = Num(c.x2);
    // Only the kind changes; the 0 or 1 stays in the field for reals, where the truth of a boolean
    // is read.
    precise.kind = notme.kind = KIND_BOOL;
    // One corner of another kind is enough to fail the all-reals test, so this call goes through
    // the argument readers and the second look for a single instance.
    far.kind = KIND_INT64;
    far.i64 = int64_t(c.x2);
    const auto flags =
        Call("collision_rectangle", self, {Num(c.x1), Num(c.y1), Num(c.x2), Num(c.y2), targetValue, precise, notme});
    EXPECT_EQ(flags.error, "");
    EXPECT_EQ(Payload(flags.value), Payload(lean.value));
    // The integer corner drops any fraction, so a right edge such as 10.5 would describe another
    // rectangle and could not be compared.
    if (c.x2 == float(int64_t(c.x2))) {
      const auto read =
          Call("collision_rectangle", self, {Num(c.x1), Num(c.y1), far, Num(c.y2), targetValue, precise, notme});
      EXPECT_EQ(read.error, "");
      EXPECT_EQ(Payload(read.value), Payload(lean.value));
    }
  }
  // An object of two instances, and one of none, take the general query.
  Obj(40);
  Obj(41);
  // Both instances stand in the same place, so either could be met. The test takes the engine's
  // choice as the expected one instead of fixing it.
  Add(0, 0, 40);
  Add(0, 0, 40);
  CInstance* general = Collision_RectangleQuery(nullptr, 2, 2, 8, 8, 0, 40, false, false, nullptr);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(Payload(Call("collision_rectangle", nullptr, {Num(2), Num(2), Num(8), Num(8), Num(40), Num(0), Num(0)}).value),
            InstRef(general));
  EXPECT_EQ(Call("collision_rectangle", nullptr, {Num(2), Num(2), Num(8), Num(8), Num(41), Num(0), Num(0)}).value.real, -4);
}

TEST_F(GameBuiltins, PlacementAndPositionFlags) {
  Obj(1);
  Obj(2, OBJECT_SOLID);
  CInstance* self = Add(0, 0, 1);
  CInstance* other = Add(15, 0, 1);
  Add(100, 0, 2);
  // Moved to x = 10, the caller reaches over the instance at 15.
  EXPECT_EQ(Call("place_meeting", self, {Num(10), Num(0), Num(-2)}, other).value.real, 1)
      << "-2 is the other instance";
  EXPECT_EQ(Call("place_meeting", self, {Num(10), Num(0), Num(-2)}).value.real, 0)
      << "without another instance -2 stays a number";
  // At x = 10 the caller overlaps an instance that is not solid, which does not count here; at x =
  // 95 it overlaps the solid one at 100. place_empty below counts the first of these as well.
  EXPECT_EQ(Call("place_free", self, {Num(10), Num(0)}).value.real, 1);
  EXPECT_EQ(Call("place_free", self, {Num(95), Num(0)}).value.real, 0);
  EXPECT_EQ(Call("place_empty", self, {Num(10), Num(0)}).value.real, 0);
  EXPECT_EQ(Call("place_empty", self, {Num(10), Num(0), Num(2)}).value.real, 1) << "only object 2";
  // The solid instance was added last, so it is the third in the room's order.
  EXPECT_EQ(Payload(Call("instance_place", self, {Num(95), Num(0), Num(-3)}).value), InstRef(room_.firstActive->roomNext->roomNext));
  EXPECT_EQ(Call("position_meeting", self, {Num(20), Num(5), Num(1)}).value.real, 1);
  EXPECT_EQ(Call("position_empty", self, {Num(60), Num(5)}).value.real, 1);
  EXPECT_EQ(Payload(Call("instance_position", self, {Num(20), Num(5), Num(1)}).value), InstRef(other));

  struct Snap {
    double x, y, h, v;
    double want;
  };
  // 32.0005 lies within 0.001 of 2 × 16 and 32.002 does not. The last two rows show that a step of
  // zero or less accepts any position.
  for (const Snap& s : {Snap{32.0005, 48, 16, 16, 1}, Snap{32.002, 48, 16, 16, 0},
                        Snap{7, 3, 0, 0, 1}, Snap{7, 3, -1, 0, 1}}) {
    self->x = static_cast<float>(s.x);
    self->y = static_cast<float>(s.y);
    EXPECT_EQ(Call("place_snapped", self, {Num(s.h), Num(s.v)}).value.real, s.want) << s.x;
  }
}

// A 4 × 2 map of 16 × 16 tiles at (100, 50) on a layer offset by (10, 0): tiles in cells (0, 0),
// (1, 0) (mirrored) and (3, 1); tile index 2 is animated and blank in frame 1.
class TilemapTargets : public GameBuiltins {
 protected:
  void SetUp() override {
    GameBuiltins::SetUp();
    TilesetAsset ts;
    ts.tileWidth = ts.tileHeight = 16;
    ts.framesPerTile = 2;
    ts.tileCount = 4;
    ts.frames = frames_;
    ts.maskSprite = 7;
    Tiles_TilesetPutForTests(0, std::move(ts));
    // The tileset's sprite: 64 × 16 (four tiles in a row), each tile's left half opaque.
    sprite_ = Sprite(7, 64, 16, 1, 0, 0, 1);
    std::vector<uint8_t> halves(64 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) halves[y * 64 + x] = (x % 16) < 8;
    Sprite_SetTestMask(sprite_, halves);
    RoomLayer* layer = Layers_RoomLayersAddForTests(g_currentRoom, 77, "Tiles", 0);
    layer->xoffset = 10;
    map_ = ElementPool_TakeTilemap();
    // The map's own x of 90 and the layer offset of 10 together put its left edge at 100.
    map_->x = 90;
    map_->y = 50;
    map_->width = 4;
    map_->height = 2;
    map_->tileset = 0;
    // Cells run row by row with four to a row, so the last entry, index 7, is cell (3, 1). The
    // extra bit in the second entry is what mirrors that tile.
    map_->cells = new uint32_t[8]{1, 1u | 0x10000000u, 0, 0, 0, 0, 0, 3};
    words_ = map_->cells;
    kId = RoomLayers_AddElement(g_currentRoom, layer, map_, false);
  }
  void TearDown() override {
    // The layer and its map go first, while the tileset they refer to is still there; the tilesets
    // and the global mask are then reset for later tests.
    RoomLayers_DestroyAll(g_currentRoom);
    Backgrounds_Init();
    TileGlobalMask = 0x7FFFFFFF;
    GameBuiltins::TearDown();
  }
  bool Point(float x, float y) { return Tilemap_PointPlace(x, y, kId, nullptr); }
  int32_t kId = -1;
  // index × frames per tile + frame -> tile number in the image
  uint32_t frames_[8] = {0, 0, 1, 1, 2, 0, 3, 3};
  uint32_t* words_ = nullptr;  // the map's cells
  TilemapElement* map_ = nullptr;
  CSprite* sprite_ = nullptr;
};

TEST_F(TilemapTargets, PointTestsReadCellsFramesAndMaskPixels) {
  sprite_->collisionKind = 0;  // cells only
  EXPECT_TRUE(Point(100, 50)) << "the origin is in cell (0, 0)";
  EXPECT_FALSE(Point(99.9f, 50));
  // The map is 4 × 16 = 64 wide, so its right edge is at 164 and no longer belongs to it, while
  // 163.9 still falls in cell (3, 1).
  EXPECT_FALSE(Point(164, 66)) << "x at the map's width is outside";
  EXPECT_TRUE(Point(163.9f, 66));
  EXPECT_FALSE(Point(140, 55)) << "an empty cell";

  sprite_->collisionKind = 1;  // per-pixel: only each tile's left half
  EXPECT_TRUE(Point(102, 55));
  EXPECT_FALSE(Point(110, 55));
  // The second tile starts at 116, so x = 118 is its column 2. Mirrored, this reads column 13,
  // which is clear; x = 126 is column 10 and reads column 5, which is opaque.
  EXPECT_FALSE(Point(118, 55)) << "mirrored: its left quarter reads the image's right quarter";
  EXPECT_TRUE(Point(126, 55));

  map_->frame = 1;
  words_[0] = 2;
  EXPECT_FALSE(Point(102, 55)) << "frame table gives tile 0 in this frame";
  map_->frame = 0;
  EXPECT_TRUE(Point(102, 55));
  words_[0] = 1u | 0x80000000u;
  EXPECT_TRUE(Point(102, 55)) << "bit 31 is masked off by the global mask";
  words_[0] = 1;
}

TEST_F(TilemapTargets, ShapesAndDamagedTileWords) {
  EXPECT_TRUE(Tilemap_CollisionRect(95, 45, 100, 50, kId, nullptr, false)) << "a corner pixel";
  // From 109 to 112 the rectangle covers columns 9 to 12 of the first tile, all clear. Starting at
  // 104, as in the next check, it takes in the opaque columns 4 to 7.
  EXPECT_FALSE(Tilemap_CollisionRect(109, 52, 112, 60, kId, nullptr, true)) << "only clear pixels";
  EXPECT_TRUE(Tilemap_CollisionRect(104, 52, 112, 60, kId, nullptr, true));
  EXPECT_TRUE(Tilemap_CollisionEllipse(96, 46, 104, 54, kId, nullptr, false));
  EXPECT_TRUE(Tilemap_CollisionLine(80, 40, 104, 56, kId, nullptr, false));
  // y = 70 lies in the second row of cells, and between x = 100 and 120 that row is empty.
  EXPECT_FALSE(Tilemap_CollisionLine(80, 70, 120, 70, kId, nullptr, false));

  // A tile index beyond the tileset's frame table reads as empty, not past the table.
  words_[0] = 0x7FFF0;
  EXPECT_FALSE(Point(102, 55));
  words_[0] = 1;

  // A damaged tileset with no tile size: no cell can be hit, and none is read.
  TilesetAsset empty;
  Tiles_TilesetPutForTests(0, std::move(empty));
  EXPECT_FALSE(Point(102, 55));
  EXPECT_FALSE(Tilemap_CollisionRect(105, 55, 110, 60, kId, nullptr, false));
  EXPECT_FALSE(Tilemap_CollisionLine(105, 55, 110, 60, kId, nullptr, false));
}

TEST_F(TilemapTargets, InstancePlaceLeavesTheInstanceUnchanged) {
  Obj(1);
  CInstance* self = Add(0, 0, 1);
  // The box is worked out before it is recorded, so the comparison at the end starts from a valid
  // one.
  Instance_ComputeBoundingBox(self, true);
  const float box[4] = {self->bboxLeft, self->bboxTop, self->bboxRight, self->bboxBottom};
  const uint32_t flags = self->instanceFlags;
  sprite_->collisionKind = 0;
  EXPECT_TRUE(Tilemap_InstancePlace(self, 95, 45, kId, nullptr, false));
  EXPECT_FALSE(Tilemap_InstancePlace(self, 89.6f, 40, kId, nullptr, false))
      << "less than half a pixel of overlap";
  EXPECT_FALSE(Tilemap_InstancePlace(self, 150, 40, kId, nullptr, false));
  Backgrounds_Init();  // the tileset is gone: reported, and still restored
  std::string error;
  try {
    Tilemap_InstancePlace(self, 95, 45, kId, nullptr, false);
  } catch (const VxBWSException& e) {
    error = testing_io::ThrownMessage(e.Value());
  }
  EXPECT_EQ(error, "Tilemap_InstancePlace() - could not find tileset for this map");
  EXPECT_EQ(self->x, 0);
  EXPECT_EQ(self->y, 0);
  const float after[4] = {self->bboxLeft, self->bboxTop, self->bboxRight, self->bboxBottom};
  // The bytes are compared, so the box must be put back exactly and not merely worked out again to
  // nearly the same values.
  EXPECT_EQ(0, memcmp(box, after, sizeof box));
  EXPECT_EQ(self->instanceFlags, flags);
}

TEST_F(TilemapTargets, MixedTargetsInBuiltins) {
  Obj(1);
  // The instance at (95, 45) and the first tile both cover the point (101, 51), so only the order
  // of the array decides which of them is returned.
  CInstance* a = Add(95, 45, 1);
  const RValue tilemap = Ref(kHandleTilemap, kId);
  const int64_t tilemapPayload = tilemap.i64;
  // The first element of the array that hits wins.
  EXPECT_EQ(Payload(Call("collision_point", nullptr, {Num(101), Num(51), Array({Num(1), tilemap}), Num(0), Num(0)}).value), InstRef(a));
  EXPECT_EQ(Payload(Call("collision_point", nullptr, {Num(101), Num(51), Array({tilemap, Num(1)}), Num(0), Num(0)}).value), tilemapPayload);
  auto r = Call("collision_point_list", nullptr,
                {Num(101), Num(51), Array({tilemap, Num(1)}), Num(0), Num(0), Num(list_), Num(0)});
  EXPECT_EQ(r.value.real, 2);
  // Without ordering, the hits keep the order of the targets in the array, the tilemap first.
  EXPECT_EQ(ListPayloads(), (std::vector<int64_t>{tilemapPayload, InstRef(a)}));
  EXPECT_EQ(Payload(Call("instance_position", nullptr, {Num(101), Num(51), tilemap}).value), tilemapPayload);
  // x = 140 falls in the third cell of the first row, which is empty.
  EXPECT_EQ(Call("instance_position", nullptr, {Num(140), Num(51), tilemap}).value.real, -4);
  EXPECT_EQ(Call("place_meeting", a, {Num(95), Num(45), tilemap}).value.real, 1);
}

}  // namespace
}  // namespace bw::instance_test

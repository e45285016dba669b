// The Step per instance of each species from the Zidov to the Geldman, fifty of a kind in one
// room, as each runs it every frame: the enemy parent's Step first (gravity, walls with bounce,
// the hit lock, the one-step flags), then its own rule. The hero stands far off, so the statues
// and burrowers wait (their watching is what they do most of the time) and the walkers and flyers
// move. Run beside BM_EnemyParentStepWithWalls (enemy_parent_step_bench.cpp), the parent's Step per
// instance, for the ratio: a species' Step should cost at most twice it, and under 0.5 ms for
// the fifty.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/event_dispatch.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::species_zidov_geldman_step_bench {

// The names declared from here on are the variables and routines that the world below sets or
// calls through a RoutineFrame. Destroyed alone is read back, after the timed loop.
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_ObjsHigher_Lower);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Challenges);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(RoomTransition);
BW_VAR(Cape);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(BlockEnemies);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsHiddenObj);
BW_VAR(IsHole);
BW_VAR(Move_Start);
BW_VAR(Moved);
BW_VAR(IsStairs);
BW_VAR(IsDoorEntrance);
BW_VAR(GID);
BW_VAR(Destroyed);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);

// The first four are object indexes, the last two sprite indexes. kWall must stay the largest
// object index in use, because the object table is sized kWall + 1.
constexpr int32_t kCamera = 43, kEnemy = 130, kHero = 218, kWall = 337, kBox = 900, kTile = 901;
constexpr int kLights = 48;

// The index is the species' place in the object table, and the name is what its routines are
// matched by, so the two must belong to the same object.
struct Species {
  int32_t index;
  const char* name;
};
// The benchmark's argument is a place in this array, not an object index: argument 7 runs object
// 77.
constexpr Species kSpecies[] = {{69, "oEnemy_Zidov"},    {70, "oEnemy_Bari"},     {71, "oEnemy_Cannon"},
                                {72, "oEnemy_Beamos"},   {73, "oEnemy_Bubble"},   {74, "oEnemy_Buzz"},
                                {75, "oEnemy_BuzzBlob"}, {77, "oEnemy_Chicken"},  {78, "oEnemy_Crab"},
                                {79, "oEnemy_Delavant"}, {81, "oEnemy_Eyegore"},  {85, "oEnemy_Geldman"}};

// A room with one species in it, built without a running game. Its sprites, instance ids and
// current room are registered in process-wide tables, so one World must be destroyed before the
// next is built.
class World {
 public:
  // The order matters: the object table and sprites come before the instances made from them, and
  // the globals and enemy data before the enemies' Create events.
  World(const Species& s, int n) : object_(s.index) {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [&s](datawin::Writer& w) { WriteObjects(w, s); }, {}, &error);
    // Without the object table there would be nothing to measure for any species, so this ends the
    // whole process instead of skipping one benchmark.
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    for (int32_t sprite : {kBox, 131, 134, 135, 141, 142, 143, 144, 146, 147, 154, 155, 158, 159, 160, 161, 162, 167,
                           168, 169, 170})
      Sprite_PutTestBox(sprites_, sprite, 16, 16, 8, 8, 4);
    Sprite_PutTestBox(sprites_, kTile, 8, 8, 0, 0);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    higher_ = RoomLayers_CreateLayer(&room_, 0, "ObjsHigher_Upper");
    RoomLayers_CreateLayer(&room_, 0, "Objs_Lower");
    RoomLayers_CreateLayer(&room_, 0, "ObjsHigher_Lower");
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    SetGlobals(g);
    Make(kCamera, 0, 0);
    // At 4000, 4000 the hero lies outside the 2048-pixel room, while the enemies stay within its
    // first 1280 columns and 64 rows of pixels.
    CInstance* hero = Make(kHero, 4000, 4000);
    RoutineFrame h(hero, hero, "bench");
    h.Self(Cape) = false;
    h.Self(State) = 0;
    // A grid of 32-pixel cells, each with a wall pillar its enemy may walk into.
    const int side = 40;
    for (int i = 0; i < n; ++i) {
      // With i = 43 the cell is column 3, row 1, so cx = 96 and cy = 32: the wall stands at 120,
      // 32 and the enemy at 104, 48.
      const float cx = float((i % side) * 32), cy = float((i / side) * 32);
      CInstance* wall = Make(kWall, cx + 24, cy);
      RoutineFrame w(wall, wall, "bench");
      w.Self(image_xscale) = 1;
      // The 8-pixel tile stretched four times is 32 pixels high, so the pillar closes its cell
      // from top to bottom.
      w.Self(image_yscale) = 4;
      w.Self(FloorLevel) = 1;
      w.Self(GID) = 0;
      // No Create event is performed for the walls, so the variables that collision code may read
      // are given here by hand.
      for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockEnemies, &BlockProjectiles, &BlockItems})
        w.Self(*f) = true;
      for (VariableName* f : {&IsHiddenObj, &IsHole, &Move_Start, &Moved, &IsStairs, &IsDoorEntrance})
        w.Self(*f) = false;
      CInstance* e = Make(object_, cx + 8, cy + 16);
      RoutineFrame f(e, e, "bench");
      // These are set before the Create event below, so that they already exist if it reads them.
      f.Self(FloorLevel) = 1;
      f.Self(ItemHolding) = -1;
      f.Self(RoomIndex) = 0;
      f.Self(SectionID) = 0;
      PerformEvent(e, e, object_, 0, 0);
      enemies_.push_back(e);
    }
  }
  // The body runs before the members are destroyed, so the instances, layers and sprite table let
  // go of room_ and sprites_ while both still exist.
  ~World() {
    room_.RemoveAllActiveInstances();
    RoomLayers_DestroyAll(&room_);
    InstanceIdMap_TakeAll();
    SpriteTable_Clear();
    g_currentRoom = nullptr;
  }
  int32_t Object() const { return object_; }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }

 private:
  void SetGlobals(RoutineFrame& g) {
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    // The upper and lower names share one layer id, so whatever looks up either finds the same
    // instances.
    RoutineFrame::Global(LayerID_Objs_Upper) = int64_t(layer_->id);
    RoutineFrame::Global(LayerID_Objs_Lower) = int64_t(layer_->id);
    RoutineFrame::Global(LayerID_ObjsHigher_Upper) = int64_t(higher_->id);
    RoutineFrame::Global(LayerID_ObjsHigher_Lower) = int64_t(higher_->id);
    Value zeros, rgb, old;
    // Counting down makes the first Set reach the last index, 143, at once: three entries for each
    // of 48 lights.
    for (int i = 3 * kLights - 1; i >= 0; --i) {
      zeros.Set(i, 0);
      rgb.Set(i, 0);
      old.Set(i, 0);
    }
    Value room = RoutineFrame::NewStruct();
    RoutineFrame::Member(room, Lights_Pos) = zeros;
    RoutineFrame::Member(room, Lights_RGB) = rgb;
    RoutineFrame::Member(room, Lights_RGBOld) = old;
    RoutineFrame::Member(room, Lights_UnusedIndexes) = RoutineFrame::Array({});
    RoutineFrame::Member(room, Lights_LastIndex) = -1;
    Value level = RoutineFrame::NewStruct();
    RoutineFrame::Member(level, Index) = 1;
    // The level has a single room, which is why each enemy is given RoomIndex 0.
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    RoutineFrame::Global(Level) = level;
    Value challenges;
    for (int i = 7; i >= 0; --i) challenges.Set(i, 0);
    RoutineFrame::Global(Challenges) = challenges;
    // No water anywhere; the upper floor everywhere.
    for (VariableName* tm : {&TMID_Water_Upper, &TMID_Water_Lower, &TMID_Floor_Upper})
      RoutineFrame::Global(*tm) = g.Call(layer_tilemap_create, g.Call(layer_create, 100), 0, 0, 0, 64, 64);
    for (VariableName* start : {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3, &WaterTileStart4,
                                &WaterTileStart5, &WaterTileStart6})
      RoutineFrame::Global(*start) = 100;
    RoutineFrame::Global(CurrentRoomX) = 0;
    RoutineFrame::Global(CurrentRoomY) = 0;
    RoutineFrame::Global(CurrentRoomW) = 2048;
    RoutineFrame::Global(CurrentRoomH) = 2048;
  }
  // Performs no event itself: the caller sets an instance's variables first and then performs
  // Create where it is wanted. The instance is entered in the id map and the pending activation
  // applied, so later code can find it.
  CInstance* Make(int32_t object, float x, float y) {
    CInstance* inst = room_.CreateInstanceOnLayer(x, y, layer_, object);
    InstanceIdMap_Add(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    room_.ApplyActivationChanges();
    if (object == kCamera) {
      RoutineFrame c(inst, inst, "bench");
      c.Self(RoomTransition) = 0;
    }
    return inst;
  }
  static void WriteObjects(datawin::Writer& w, const Species& s) {
    // Places that no object fills stay marked empty, which lets the real ones keep their own
    // indexes.
    std::vector<datawin::ObjectRecord> records(kWall + 1);
    std::vector<bool> empty(records.size(), true);
    CompiledCodeInfo info;
    test::FillWithTestRoutines(&info);
    // Attaches to an object each routine named for it, storing the routine's index in the table.
    // For oEnemy_Zidov, a name ending in Step_0 after the prefix splits into the word Step and the
    // number 0.
    auto bind = [&info](datawin::ObjectRecord& r, const std::string& name) {
      const std::string prefix = "bws_Object_" + name + "_";
      for (int32_t i = 0; i < info.routineCount; ++i) {
        const std::string routine = info.routines[i].name;
        if (routine.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = routine.substr(prefix.size());
        const size_t cut = rest.find('_');
        // The parent's prefix also matches its children's routines. For oEnemy, "Zidov_Step_0" is
        // left over, and its second underscore rules it out; without this test the parent would
        // take on every species' events.
        if (cut == std::string::npos || rest.find('_', cut + 1) != std::string::npos) continue;
        const int32_t type = datawin::EventTypeOfWord(rest.substr(0, cut));
        if (type >= 0) r.events.push_back({type, std::atoi(rest.c_str() + cut + 1), i});
      }
    };
    struct Obj {
      int32_t index;
      const char* name;
      int32_t parent, sprite;
    } objects[] = {{kCamera, "oCamera", -1, -1}, {kEnemy, "oEnemy", -1, kBox}, {kHero, "oTavin", -1, kBox},
                   {kWall, "oWall", -1, kTile},  {s.index, s.name, kEnemy, kBox}};
    for (const Obj& o : objects) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.parent = o.parent;
      r.visible = false;
      empty[size_t(o.index)] = false;
      // The camera and hero get no routines: they are there to be found and read, and their own
      // code would add to the setup.
      if (o.index == kEnemy || o.index == s.index || o.index == kWall) bind(r, o.name);
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
    // An 8-pixel tileset, so that the floor and water tilemaps can be made and read.
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 4;
    for (uint32_t t = 0; t < 4; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  int32_t object_;
  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  RoomLayer* higher_ = nullptr;
  std::vector<CInstance*> enemies_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

// Fifty of the species `range(0)` (its place in kSpecies): the Step of each, and its End Step
// where it has one, per frame.
void BM_SpeciesZidovToGeldmanStep(benchmark::State& state) {
  const Species& s = kSpecies[state.range(0)];
  state.SetLabel(s.name);
  std::unique_ptr<World> made;
  try {
    made = std::make_unique<World>(s, 50);
    // One untimed frame runs first, so first-step work stays out of the figure and a routine that
    // throws is reported under its species' name.
    for (CInstance* e : made->Enemies()) {
      PerformEvent(e, e, made->Object(), 3, 0);
      PerformEvent(e, e, made->Object(), 3, 2);
    }
  } catch (const VxBWSException& e) {
    state.SkipWithError((std::string(s.name) + ": " + testing_io::ThrownMessage(e.Value())).c_str());
    return;
  }
  World& world = *made;
  for (auto _ : state)
    for (CInstance* e : world.Enemies()) {
      PerformEvent(e, e, world.Object(), 3, 0);
      PerformEvent(e, e, world.Object(), 3, 2);
    }
  // A removed enemy would make later frames cheaper, and the count of 50 per frame below would no
  // longer hold, so such a run is reported as an error.
  for (CInstance* e : world.Enemies()) {
    RoutineFrame f(e, e, "bench");
    if (f.Self(Destroyed).Truthy()) state.SkipWithError("an enemy was removed");
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
// DenseRange includes its upper end, hence the minus one: twelve species give arguments 0 to 11.
BENCHMARK(BM_SpeciesZidovToGeldmanStep)->DenseRange(0, int(std::size(kSpecies)) - 1);

}  // namespace bw::game::species_zidov_geldman_step_bench

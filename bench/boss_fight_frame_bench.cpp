// One game step of each boss fight with all its parts at work, as the frame's update runs it:
// animation, begin step, alarms, step and end step over the room's instances, each phase ending
// at the safe point. The knights' fight has its six knights hopping through their formations; the
// sand worms' fight its three worms out, each with its head, six body sections and tail; the great
// worm crawls with its chain. The peer in the same run is the same step with the boss room empty
// (the hero alone). The budget of a fight's step is 1 ms of the 16.7 ms frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/enemies/enemy_objects_test_support.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/room/safe_point.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/main/asset_ids.h"
#include "runner/main/event_phases.h"
#include "runner/room/room_frame_phases.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::boss_fight_frame_bench {

// Builds a small stand-alone game world, brings one boss fight to full strength and times single
// game steps of it. The World constructor fills the process-wide tables and globals that the
// fights read, then Start steps the room until AllAtWork holds. Run then times one Step per
// iteration and calls Start again, with the clock stopped, whenever a fight has lost a part. The
// current room, sprite table, instance map and event lists are shared by the whole process, so one
// World must be gone before the next is built.
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(CurrentRoom);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(StatsToAdd);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(Map_RoomIndex);
BW_VAR(RoomTransition);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(width);
BW_VAR(height);
BW_VAR(paths);
BW_VAR(points);
BW_VAR(kind);
BW_VAR(SectionInstList);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_number);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(json_parse);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(path_add);
BW_FUNCTION(path_add_point);
BW_FUNCTION(path_set_kind);
BW_FUNCTION(path_set_closed);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(tilemap_set);
BW_VAR(TMID_Floor_Upper);

constexpr int32_t kBox = 900, kTile = 901, kFlashBox = 902;
// Both coordinates are multiples of 8, so dividing by the tile size in the floor loop is exact:
// the room begins at cell 32 across and 28 down.
constexpr int kRoomX = 256, kRoomY = 224;
// These numbers must agree with the indexes in WriteObjects, because creating, counting and
// reading instances all go by index.
constexpr int oZidovController = 25, oKnight = 27, oRovozazController = 29, oRovozazHead = 35, oDozazid = 39;
constexpr int oCamera = 43, oEnemy = 130, oProjectile = 260, oTavin = 218, oWall = 337;

enum class Fight { kNone, kKnights, kSandWorms, kGreatWorm };

class World {
 public:
  // The order matters: object records and sprites come first, then layers, then the globals that
  // hold layer ids, and last the instances. Start closes the constructor because it already runs
  // full steps and needs all of this in place.
  explicit World(Fight fight) : fight_(fight) {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    // Without its object records there is no fight to measure, so a failed load ends the program
    // instead of yielding a figure.
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite_PutTestBox(sprites_, kBox, 16, 16, 8, 8);
    Sprite_PutTestBox(sprites_, kTile, 8, 8, 0, 0);
    Sprite_PutTestBox(sprites_, kFlashBox, 16, 16, 8, 8, 2);
    Sprite_PutTestBox(sprites_, 79, 32, 32, 16, 16);
    Sprite_PutTestBox(sprites_, 80, 32, 32, 16, 16);
    // The layers have to exist before the layer_get_id calls below look them up by name, and
    // before instances are created on them.
    for (const char* name : {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHighest", "System",
                             "ObjsFloor_Upper"})
      RoomLayers_CreateLayer(&room_, 0, name);
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    RoutineFrame::Global(LayerID_Objs_Upper) = g.Call(layer_get_id, "Objs_Upper");
    RoutineFrame::Global(LayerID_Objs_Lower) = g.Call(layer_get_id, "Objs_Lower");
    RoutineFrame::Global(LayerID_ObjsHighest) = g.Call(layer_get_id, "ObjsHighest");
    RoutineFrame::Global(StatsToAdd) = g.Call(array_create, 8, 0);
    Value room = RoutineFrame::NewStruct();
    RoutineFrame::Member(room, x) = kRoomX;
    RoutineFrame::Member(room, y) = kRoomY;
    RoutineFrame::Member(room, width) = 256;
    RoutineFrame::Member(room, height) = 256;
    Value level = RoutineFrame::NewStruct();
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    RoutineFrame::Member(level, Index) = 3;
    Value grid = RoutineFrame::Array({});
    // Each cell holds 0, the index of the only entry in Rooms, and each row gets an array of its
    // own.
    for (int row = 0; row < 8; ++row) grid.Set(row, g.Call(array_create, 8, 0));
    RoutineFrame::Member(level, Map_RoomIndex) = grid;  // every cell the boss room
    RoutineFrame::Global(Level) = level;
    RoutineFrame::Global(CurrentRoom) = room;
    RoutineFrame::Global(CurrentRoomX) = kRoomX;
    RoutineFrame::Global(CurrentRoomY) = kRoomY;
    RoutineFrame::Global(CurrentRoomW) = 256;
    RoutineFrame::Global(CurrentRoomH) = 256;
    LoadPaths(g);
    // The boss room's upper floor.
    const Value floor = g.Call(layer_create, 100, "Tiles_Floor_Upper");
    RoutineFrame::Global(TMID_Floor_Upper) = g.Call(layer_tilemap_create, floor, 0, 0, 0, 128, 128);
    // Fills columns 32 to 63 and rows 28 to 59 with tile 1, which is 32 by 32 cells or the full
    // 256 by 256 pixels of the boss room.
    for (int cx = kRoomX / 8; cx < (kRoomX + 256) / 8; ++cx)
      for (int cy = kRoomY / 8; cy < (kRoomY + 256) / 8; ++cy)
        g.Call(tilemap_set, RoutineFrame::Global(TMID_Floor_Upper).Get(), 1, cx, cy);
    const Value camera = g.Call(instance_create_layer, 0, 0, "System", oCamera);
    RoutineFrame::Member(camera, RoomTransition) = 0;
    // The hero stands well away: the fights are measured without him in them.
    const Value hero = g.Call(instance_create_layer, 1900, 1900, "Objs_Upper", oTavin);
    RoutineFrame::Member(hero, State) = 0;
    RoutineFrame::Member(hero, FloorLevel) = 1;
    // Start steps the room before its own rebuild of the event lists, so they must be built once
    // here.
    EventLists_Build();
    Start();
  }
  // Everything shared is emptied while room_ and sprites_ are still alive, since members are
  // destroyed only after this body. Instances go before the layers they were created on, and the
  // room pointer is cleared last.
  ~World() {
    EventLists_Free();
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    Sprite_TableClear();
    g_currentRoom = nullptr;
  }

  // Works on g_currentRoom alone, which is why it can be static. The pending lists are processed
  // after each event phase, so instances made or destroyed in one phase are settled before the
  // next begins.
  static void Step() {
    Room_PreStep(g_currentRoom);
    // The argument selects the kind of step event: 1 is begin step, 0 the plain step and 2 end
    // step, hence the order 1, 0, 2.
    EventPhase_Step(1);
    Room_ProcessPendingLists();
    EventPhase_Alarms();
    Room_ProcessPendingLists();
    EventPhase_Step(0);
    Room_ProcessPendingLists();
    EventPhase_Step(2);
    Room_ProcessPendingLists();
  }

  // Whether every part of the fight is out and at work.
  bool AllAtWork() {
    RoutineFrame g(nullptr, nullptr, "bench");
    switch (fight_) {
      case Fight::kNone: return true;
      case Fight::kKnights:
        // The count is tested first, so the controller's state is read only once six knights
        // exist. Losing a single knight makes this false and leads Run to restart the fight.
        return g.Call(instance_number, oKnight) == 6 && g.Member(Value(oZidovController), State) == 5;
      case Fight::kSandWorms:
        if (g.Call(instance_number, oRovozazHead) != 3) return false;
        for (int worm = 0; worm < 3; ++worm)
          if (g.Call(ds_list_size, g.Member(Value(oRovozazController), SectionInstList)[worm].Get()) != 8) return false;
        return true;
      case Fight::kGreatWorm: return g.Member(Value(oDozazid), State) == 3;
    }
    return false;
  }
  // The fight made again and brought to the point where all its parts are at work.
  void Start() {
    RoutineFrame g(nullptr, nullptr, "bench");
    // The range 25 to 40 takes in the controllers, bosses, body parts, effects and crystal of all
    // three fights, while the camera at 43 and the hero at 218 stay.
    for (int object = 25; object <= 40; ++object)
      for (With w(g, Value(object)); w.Next();) g.Call(instance_destroy);
    // Settles the destructions first, so the old fight's instances are not counted as parts of the
    // new one.
    Room_ProcessPendingLists();
    // The values travel with the create call, so the new instance's create event can already read
    // them.
    Value vars = RoutineFrame::NewStruct();
    RoutineFrame::Member(vars, FloorLevel) = 1;
    RoutineFrame::Member(vars, ItemHolding) = -1;
    RoutineFrame::Member(vars, SectionID) = 0;
    RoutineFrame::Member(vars, RoomIndex) = 0;
    if (fight_ == Fight::kKnights) {
      g.Call(instance_create_layer, kRoomX + 20, kRoomY + 20, "System", oZidovController, vars);
    } else if (fight_ == Fight::kSandWorms) {
      const Value c = g.Call(instance_create_layer, kRoomX + 20, kRoomY + 20, "System", oRovozazController, vars);
      // Sets one alarm per worm to 1, 4 and 7, three steps apart. This comes after the create
      // call, so it replaces whatever the create event put there.
      for (int worm = 0; worm < 3; ++worm) RoutineFrame::Member(c, alarm)[worm] = 1 + 3 * worm;
    } else if (fight_ == Fight::kGreatWorm) {
      g.Call(instance_create_layer, kRoomX + 128, kRoomY + 80, "ObjsHigher_Upper", oDozazid, vars);
    }
    // Gives the fight at most 2000 steps to get going. For kNone the condition holds at once and
    // no step is run.
    for (int n = 0; n < 2000 && !AllAtWork(); ++n) Step();
    // The loop also ends at its limit, so the condition is tested again; a half-started fight must
    // not be timed.
    if (!AllAtWork()) std::abort();
    EventLists_Build();
  }

 private:
  // The game's own three flight paths, from its data file's source.
  static void LoadPaths(RoutineFrame& g) {
    // Going up twice from this source file gives the project root, so the source tree must still
    // be where it was at build time.
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path().parent_path() / "game" / "data" /
                                       "game.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const Value list = RoutineFrame::Member(g.Call(json_parse, text.str().c_str()), paths).Get();
    for (int k = 0; k < 3; ++k) {
      const Value p = g.Call(path_add);
      g.Call(path_set_kind, p, RoutineFrame::Member(list[k], kind).Get());
      // An open path ends at its last point instead of leading back to the first.
      g.Call(path_set_closed, p, false);
      const Value pts = RoutineFrame::Member(list[k], points).Get();
      for (int i = 0; i < g.Call(array_length, pts).Int(); ++i) g.Call(path_add_point, p, pts[i][0], pts[i][1], 100);
    }
  }

  static void WriteObjects(datawin::Writer& w) {
    using Obj = test::TestObject;
    const Obj objects[] = {
        {25, "oBoss_Zidov_C", -1, -1},          {26, "oBoss_Zidov_Explosion", -1, kBox},
        {27, "oBoss_Zidov", oEnemy, kFlashBox}, {28, "oBoss_Rovozaz_Body", oEnemy, kFlashBox},
        {29, "oBoss_Rovozaz_C", -1, -1},        {30, "oBoss_Rovozaz_Dirt1", -1, kBox},
        {31, "oBoss_Rovozaz_Dirt2", -1, kBox},  {32, "oBoss_Rovozaz_DirtSplash", -1, kBox},
        {33, "oBoss_Rovozaz_Rock", oProjectile, kBox}, {34, "oBoss_Rovozaz_Tail", oEnemy, kFlashBox},
        {35, "oBoss_Rovozaz", oEnemy, kFlashBox}, {36, "oBoss_Dozazid_BodyL", oEnemy, kBox},
        {37, "oBoss_Dozazid_BodyS", oEnemy, kBox}, {38, "oBoss_Dozazid_Tail", oEnemy, kBox},
        {39, "oBoss_Dozazid", oEnemy, kBox},    {40, "oBossHeartCrystal", -1, -1},
        {oCamera, "oCamera", -1, -1},           {oEnemy, "oEnemy", -1, kBox},
        {oTavin, "oTavin", -1, kBox},           {oProjectile, "oProjectile", -1, kBox},
        {oWall, "oWall", -1, kTile},
    };
    // Indexes run from 0 to 337, the wall's, so 338 places are needed; those not listed get no
    // record here.
    test::TestObjectRecords records(oWall + 1);
    for (const Obj& o : objects) {
      // The hero and the camera run no events here: only the fight is measured.
      if (o.index == oTavin || o.index == oCamera)
        records.Put(o);
      else
        records.PutBound(o);
    }
    records.Write(w);
    // An 8-pixel tileset for the upper floor's tilemap.
    test::WriteDungeonTileset(w);
  }

  Fight fight_;
  std::vector<uint8_t> file_;
  CRoom room_;
  // Owns the test sprites, so it has to outlive their use through the sprite table.
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

void Run(benchmark::State& state, Fight fight) {
  // The benchmark library may call Run several times while it settles on an iteration count, and
  // each call builds and tears down its own world.
  World world(fight);
  int64_t restarts = 0;
  for (auto _ : state) {
    World::Step();
    if (!world.AllAtWork()) {
      // A restart can take up to 2000 steps, which would swamp the time of the single step being
      // measured.
      state.PauseTiming();
      world.Start();
      ++restarts;
      state.ResumeTiming();
    }
  }
  // Shows how often the fight had to be rebuilt during the run.
  state.counters["restarts"] = double(restarts);
}

void BM_BossRoomEmptyStep(benchmark::State& state) { Run(state, Fight::kNone); }
void BM_KnightsFightStep(benchmark::State& state) { Run(state, Fight::kKnights); }
void BM_SandWormsFightStep(benchmark::State& state) { Run(state, Fight::kSandWorms); }
void BM_GreatWormFightStep(benchmark::State& state) { Run(state, Fight::kGreatWorm); }
BENCHMARK(BM_BossRoomEmptyStep);
BENCHMARK(BM_KnightsFightStep);
BENCHMARK(BM_SandWormsFightStep);
BENCHMARK(BM_GreatWormFightStep);

}  // namespace bw::game::boss_fight_frame_bench

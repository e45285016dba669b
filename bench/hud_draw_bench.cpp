// The HUD's Draw, every frame of play: a full HUD (ten hearts with a partial one, the magic meter,
// an equipped item with its amount, the counters, the equipment window, the pendants, crystals,
// progress column and the small map with its four layers) drawn through the game's routine on a
// device, the batch sent at the frame's end. The game's budget is 0.5 ms a frame; the peer is
// game_routine_bench's façade enemy step (BM_EnemyStepWithFacade), run beside it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/love_peer.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::hud_draw_bench {

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Type);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Secret);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(CurrentRoomIndex);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Rupees);
BW_VAR(Challenges);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(DungeonNames);
BW_VAR(TavinSpr_DungeonIcon);
BW_VAR(Font_Blue);
BW_VAR(FontNumbers);
BW_VAR(Font_ItemValues);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(House_Inside);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(MapHidden);
BW_VAR(DrawMap);

// Sprite slots up to kLastSprite are filled with placeholders, so it must stay above every sprite
// index used here, the highest being 954.
constexpr int32_t kItemObject = 212, kItemSprite = 900, kLastSprite = 960;
// Each index must be no greater than oTavin, which sets the size of the record table in
// WriteObjects.
constexpr int32_t kObjects[] = {asset::oHUD, asset::oTavin, asset::oCamera, kItemObject};

// What the End Step asks of the hero's, the items' and the curses' routines, answered plainly.
RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
// Answers the pendant and curse checks alike, so the HUD sees no pendant and no curse.
RValue& False(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, false);
  return result;
}
// Gives every item the same maximum of 30, whichever class is asked about.
RValue& Thirty(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitReal(&result, 30);
  return result;
}
// Keeps the "no item" case apart: a negative class gives -1, while the equipped class 13 gives
// object 212.
RValue& ItemObject(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitReal(&result, Value(*args[0]).Int() < 0 ? -1 : kItemObject);
  return result;
}

// Holds everything one HUD needs for its Draw. Set-up has no way to report an error, so a failed
// step aborts the program instead of timing a HUD that is only partly there.
class World {
 public:
  World() {
    if (!love_peer::OpenDevice(256, 224)) std::abort();
    bench_world::EnterRoom(&room_, 2048, 2048);
    test::TestReplacements() = {{"bws_Script_HealthCheckSound", &Nothing, nullptr},
                                {"bws_Script_Pendant_Check", &False, nullptr},
                                {"bws_Script_Curse_Check", &False, nullptr},
                                {"bws_Script_Inventory_MaxAmount", &Thirty, nullptr},
                                {"bws_Script_ObjIndexFromItemClass", &ItemObject, nullptr}};
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    while (!Sprite_Exists(kLastSprite)) Sprite_MakePlaceholder(Sprite_AddNew(), 0xFFFFFF);
    Globals();
    layer_ = RoomLayers_CreateLayer(&room_, 0, "System");
    CInstance* hero = Make(asset::oTavin, 100, 200);
    RoutineFrame f(hero, hero, "bench");
    // oTavin has no events in this file, so the fields the HUD reads from him are set by hand, as
    // are the camera's further down.
    f.Self(AttackPoints) = 8;
    f.Self(DefensePoints) = 2;
    f.Self(StandingOnMap) = false;
    f.Self(StandingOnCompass) = false;
    f.Self(House_Inside) = false;
    CInstance* camera = Make(asset::oCamera, 0, 0);
    RoutineFrame c(camera, camera, "bench");
    c.Self(X) = 0;
    c.Self(Y) = 0;
    hud_ = Make(asset::oHUD, 0, 0);
    Instance_PerformEvent(hud_, hud_, asset::oHUD, 0, 0);
    // Run once, outside the timed loop: the Draw works from what this step leaves in the HUD.
    Instance_PerformEvent(hud_, hud_, asset::oHUD, 3, 2);  // the End Step the Draw follows
    RoutineFrame h(hud_, hud_, "bench");
    // Makes sure the small map really is drawn; without it the benchmark would report too low a
    // time for a full HUD.
    if (f.Global(MapHidden).Truthy() || !h.Self(DrawMap).Truthy()) std::abort();
  }
  // The room is a member and is destroyed after this body, so its instances and layers are removed
  // first and the global pointer to it is cleared.
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
    test::TestReplacements().clear();
  }
  CInstance* Hud() const { return hud_; }

 private:
  // Adds an instance without running its Create event; the constructor performs the HUD's events
  // itself.
  CInstance* Make(int32_t object, float x, float y) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(&room_, x, y, layer_, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    Room_ApplyActivationChanges(&room_);
    inst->instanceFlags |= INSTANCE_CREATED;
    return inst;
  }
  static void Globals() {
    RoutineFrame f(nullptr, nullptr, "bench");
    Value items = RoutineFrame::Array({}), catalogue = RoutineFrame::Array({});
    for (int c = 0; c < 51; ++c) {
      const Value state = RoutineFrame::NewStruct();
      // Classes 1 and 5 keep their amount in an array, the others as a plain number, so both forms
      // are present.
      f.Member(state, Amount) = (c == 1 || c == 5) ? RoutineFrame::Array({12}) : Value(3);
      // Owned and missing entries alternate, giving the HUD both cases to handle.
      f.Member(state, Owns) = RoutineFrame::Array({true, false, true, false, true, false, true, false});
      f.Member(state, Index) = 1;
      items.Set(c, state);
      const Value entry = RoutineFrame::NewStruct();
      f.Member(entry, Type) = 1;
      catalogue.Set(c, entry);
    }
    // These replace the loop's defaults. A health of 7.5 out of 10 containers means seven full
    // hearts, one half and two empty.
    f.Member(items[18], Amount) = 10;   // heart containers
    f.Member(items[17], Amount) = 7.5;  // health
    f.Member(items[26], Amount) = 40;   // magic
    f.Member(items[40], Amount) = 123;  // rupees
    // Changes only class 21, because the loop made a separate array for each class.
    f.Member(items[21], Owns)[0] = false;
    const Value inventory = RoutineFrame::NewStruct();
    f.Member(inventory, ItemData) = items;
    // There is one bag with one slot, so 0 is the only index that is in range for either.
    f.Member(inventory, SlotEquiped) = RoutineFrame::Array({0, 0});
    const Value slot = RoutineFrame::NewStruct();
    f.Member(slot, ItemClass) = 13;
    f.Member(slot, ItemIndex) = 0;
    f.Member(slot, Amount) = 3;
    const Value bag = RoutineFrame::NewStruct();
    f.Member(bag, Slots) = RoutineFrame::Array({slot});
    f.Member(inventory, Bags) = RoutineFrame::Array({bag});
    f.Global(Inventory) = inventory;
    // The same name is used for two things: the global is the catalogue with each class's Type,
    // while the inventory's member holds what the player has.
    f.Global(ItemData) = catalogue;
    const Value room = RoutineFrame::NewStruct();
    f.Member(room, Secret) = 0;
    const Value level = RoutineFrame::NewStruct();
    // Must stay within DungeonNames, where index 2 is "Two".
    f.Member(level, Index) = 2;
    f.Member(level, Rooms) = RoutineFrame::Array({room});
    f.Member(level, SwitchBlock_ActiveColor) = 0;
    // The four map layers and the dungeon icon, 950 to 954, are placeholder sprites, so their cost
    // is that of drawing placeholders, not the game's real art.
    f.Member(level, Map_Sprite_All) = 950;
    f.Member(level, Map_Sprite_Explored) = 951;
    f.Member(level, Map_Sprite_Doors_Explored) = 952;
    f.Member(level, Map_Sprite_Doors_All) = 953;
    f.Global(Level) = level;
    f.Global(CurrentRoomIndex) = 0;
    f.Global(ChallengeOptions) = RoutineFrame::Array({0, 0, 0, 0, 0, 0});
    f.Global(ChallengeMaxArray_Rupees) = RoutineFrame::Array({-1});
    f.Global(Challenges) = RoutineFrame::Array({false});
    const Value user = RoutineFrame::NewStruct();
    f.Member(user, Prefs) = RoutineFrame::Array({true, true, true});
    f.Global(Users) = RoutineFrame::Array({user});
    f.Global(UserIndex) = 0;
    f.Global(DungeonNames) = RoutineFrame::Array({"Outside", "One", "Two"});
    f.Global(TavinSpr_DungeonIcon) = 954;
    // -1 selects the runner's default font, as no font is loaded here.
    f.Global(Font_Blue) = -1;
    f.Global(FontNumbers) = -1;
    f.Global(Font_ItemValues) = -1;
  }
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(asset::oTavin + 1);
    std::vector<bool> empty(records.size(), true);
    for (int32_t index : kObjects) {
      datawin::ObjectRecord& r = records[size_t(index)];
      r.visible = true;
      empty[size_t(index)] = false;
    }
    records[asset::oTavin].name = "oTavin";
    records[asset::oCamera].name = "oCamera";
    records[kItemObject].name = "oItem";
    records[kItemObject].sprite = kItemSprite;
    datawin::ObjectRecord& hud = records[asset::oHUD];
    hud.name = "oHUD";
    // Each entry is type, subtype and code: 0, 0 is Create, 3, 2 End Step and 8, 0 Draw. The same
    // pairs are passed to Instance_PerformEvent, so the two places must match.
    hud.events = {{0, 0, bench_world::RoutineIndex("bws_Object_oHUD_Create_0")},
                  {3, 2, bench_world::RoutineIndex("bws_Object_oHUD_Step_2")},
                  {8, 0, bench_world::RoutineIndex("bws_Object_oHUD_Draw_0")}};
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* hud_ = nullptr;
};

// One frame's HUD: its Draw, the batch sent at the frame's end.
void BM_HudDraw(benchmark::State& state) {
  World world;
  CInstance* hud = world.Hud();
  for (auto _ : state) {
    Instance_PerformEvent(hud, hud, asset::oHUD, 8, 0);
    // Inside the loop so that sending the vertices is part of the time and no batch carries over
    // into the next iteration.
    Graphics::FlushBatch();
  }
}
BENCHMARK(BM_HudDraw)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::hud_draw_bench

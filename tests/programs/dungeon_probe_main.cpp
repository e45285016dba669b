// brasswick_dungeonprobe: the game itself on its own data file, for the end-to-end tests of the
// room's controllers, the level builder and the hero. The routine table is the game's, with these
// routines wrapped:
// - the start-up object's Create, the title's and the user menu's: the probe plays the front end
//   as a new player does (a player's options file, the title left by its menu verb, a user
//   registered and New Game chosen; see "How the run comes to the dungeon room" below); a data
//   file that starts in the dungeon room is refused;
// - the dungeon room's creation code: before it, the random seed of the command line; the
//   creation code's game controller builds floor 0.
//   After it, the floor asked for on the command line is built (as often as asked, one seed after
//   another, each over the one before as the hero's descent does it) and each build is dumped: the
//   level record, its rooms and doors, the door instances with their partners, whether each
//   template has the room's doors, and a digest of every tile layer per room. Then the room's
//   instances are printed in list order, the hero is placed in the entrance room, the camera is
//   given that room and the render object's opening iris is started;
// - the render object's Draw GUI saves the window's picture as "frame.png" after frame 10 (the
//   probe counts frames from the dungeon room's entry), prints the floor tile under the hero and
//   ends the game.
// With -walk F the hero stays where the level build put him (the entrance room's doors are
// printed, no dumps), and the Draw GUI prints his state every frame ("probe frame N level= save=
// room= state= x= y= scroll= death= health="), acts at the frames the command line names and ends
// the game after frame F; the hero's End Step prints where each level build it made left him
// ("probe arrived"), and every room activation is printed ("probe activated room R at frame N").
//
// Command line, besides the runner's: -level N (default 0), -save (a save level carrying N),
// -seed S (default 1), -builds K (default 1), -time (each build's time instead of its dump),
// -walls (each dump followed by the walls, doors and stairs the hero's walking meets: WallsDump),
// -failrooms (no room's random special objects can be placed), -nointro (a level 0 build's intro
// ends at once and the hero stands where the level put him, without the night or the walk-in),
// -walk F, and with it -unsetread N (at frame N a `with` over every instance reads a member none
// of them set: a script error nobody catches), -exit N (at
// frame N the hero is put before the floor's exit and walks into it; repeatable), -hazard N (at
// frame N his health runs out), -pendant (a Pendant of Revival is in the bags) and -boss N (at
// frame N the hero enters the boss room of a boss floor and the probe's hits beat the boss there;
// the heart container and then the crystal it leaves are taken, and once the exit the crystal
// opens is open he walks into it: probe_boss_scenario.cpp). The game-over state's picture is
// saved as
// "gameover.png" 70 frames after it begins. -items (with -walk) sets
// out the items scenario of probe_items_scenario.cpp in the entrance room; -combat (with -walk)
// the fight of probe_combat_scenario.cpp, and -equip F:C equips item class C at frame F; -world
// (with -walk) the furniture of probe_world_scenario.cpp, and -picture F saves a picture at frame F.
// -art F (with -walk) saves "art.png" at frame F with the hero's place and facing
// (probe_art_scenario.cpp).
// -populated builds floors 1 to 12 for the seed and prints what their rooms were filled with
// (probe_populated_scenario.cpp), then ends the game.
// -census builds every floor of a run for the seed and prints the objects each build made
// (-censusdump also its rooms and every instance with its place);
// -placeable runs the hand-placed pass on test input and prints what it made
// (probe_census_scenario.cpp); both then end the game.
// -watch NAME prints what the template object pass placed in the floor's first room whose
// template, picked by the level build from the shipped ones, is named NAME, and puts the hero in
// it for the frame (probe_gallery_scenario.cpp).
// -species NAME (with -walk) sets a few enemies of the object NAME beside the hero
// (probe_species_scenario.cpp): -count N of them, -holding C the item class each holds, -strike F
// puts the hero beside the nearest at frame F (repeatable), -side S on the side S first, -sword L
// with a sword of level L; -species again begins another segment of the run after the frame
// -until F of the one before, on the floor built again.
// -finalboss (with -level 13 and -walk) opens the final gate, fights the final boss with probe-made
// hits and follows its defeat to the ending and the title (probe_final_boss_scenario.cpp).
// -passtimes times every call of the special-object pass and prints, after each build, one line
// per room that ran it: "probe pass level= room= calls= ms= cpu=" (calls: the pass and its retries,
// each after the room was built again; ms and cpu: the wall and main-thread processor time of
// those calls together).
// Started with the frame's drawing dropped (BW_NO_RASTER=1), a walk still draws the frames it
// saves pictures of whole: frame 10, the game-over picture's, the boss fight's, those the command
// line names (-picture, -art) and those a
// scenario asks for once it knows them (Probe_DrawFrame).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "platform/gl_no_raster.h"
#include "runner/base/consoles.h"
#include "runner/room/safe_point.h"
#include "runner/base/frame_state.h"
#include "runner/main/function_binding.h"
#include "runner/main/asset_ids.h"
#include "runner/main/game_data.h"
#include "runner/base/instance.h"
#include "runner/main/launch_stages.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/layer_room_data.h"
#include "runner/input/raw_input_file.h"
#include "runner/value/objects/array_access.h"
#include "tests/programs/routine_wrap.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/main/frame_steps.h"

namespace bw::game::dungeon_probe {

constexpr int oCamera = 43;
constexpr int oDoor = 65;
constexpr int oTavin = 218;
constexpr int oRender = 267;
constexpr int oTavinDeath = 219;
constexpr int kSavedFrame = 10;

BW_VAR(Level);
BW_VAR(ProbeNeverSet);
BW_VAR(Index);
BW_VAR(Class);
BW_VAR(Transformation);
BW_VAR(DungeonTemplate_Index);
BW_VAR(RoomCount);
BW_VAR(Rooms);
BW_VAR(StartDir);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomIndex_Boss);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(SizeIndex);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(Template);
BW_VAR(DoorCode);
BW_VAR(Lighting);
BW_VAR(Secret);
BW_VAR(RoomSongIndex);
BW_VAR(Obstacle);
BW_VAR(UnusedZone);
BW_VAR(Doors);
BW_VAR(DoorCount);
BW_VAR(Position);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(ConnectedRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(LinkedDoor);
BW_VAR(DoorCoordinates);
BW_VAR(TMID);
BW_VAR(SaveLevel);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Name);
BW_FUNCTION(User_Create);
BW_VAR(Prefs);
BW_VAR(DungeonSeq);
BW_VAR(DungeonSeqIndex);
BW_VAR(UnusedRoomTemplatesList);
BW_VAR(RoomTransformTypeList);
BW_VAR(UsedCatacombGraveHeadings);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(Cape);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampDim);
BW_VAR(House_Inside);
BW_VAR(SetCurrentRoom);
BW_VAR(FadeIn);
BW_VAR(TMID_Floor_Upper);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(CurrentRoomIndex);
BW_VAR(RoomTransition);
BW_VAR(Entrance);
BW_VAR(InitNewDungeon);
BW_VAR(GameOver);
BW_VAR(RoomSizeIndex);
BW_VAR(HitBox);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(Dungeon_InitLevel);
BW_FUNCTION(Dungeon_InitSaveLevel);
BW_FUNCTION(object_get_name);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_copy);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_instance_get_names);
BW_FUNCTION(variable_instance_get);
BW_FUNCTION(variable_instance_set);
BW_FUNCTION(variable_clone);
BW_FUNCTION(variable_struct_remove);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_VAR(ProbeAtStart);
BW_VAR(ProbeInputAtStart);
BW_VAR(__players);
BW_FUNCTION(__input_global);
BW_FUNCTION(array_create);
BW_FUNCTION(screen_save);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(instance_activate_all);
BW_FUNCTION(instance_exists);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(Dungeon_RoomActivate);
BW_FUNCTION(Dungeon_RoomDeActivate);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(OnStairs);
BW_FUNCTION(object_is_ancestor);
BW_VAR(BlockTavin);
BW_VAR(IsDoorEntrance);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(DungeonSeq_Init);
BW_FUNCTION(User_Save);
BW_FUNCTION(Menu_StartGame);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(audio_group_is_loaded);
BW_FUNCTION(room_goto_next);
BW_FUNCTION(file_exists);
BW_FUNCTION(ini_open);
BW_FUNCTION(ini_write_real);
BW_FUNCTION(ini_close);

struct Options {
  int level = 0;
  bool save = false;
  int seed = 1;
  int builds = 1;
  bool time = false;  // print each build's time; no dumps
  bool failRooms = false;  // every room's random objects fail to be placed
  bool noIntro = false;  // a level 0 build's intro and the hero's walk-in are ended at once
  bool walk = false;  // the hero as the game places him, a trace every frame, no dumps
  int frames = 0;  // the frame at which a walk ends
  std::vector<int> exits;  // frames at which the hero is put before the floor's exit
  int hazard = -1;  // the frame at which the hero's health runs out
  int unsetRead = -1;  // the frame at which every instance's never-set member is read
  bool pendant = false;  // a Pendant of Revival in the bags
  bool walls = false;  // each dump also gives what the hero's walking meets (WallsDump)
} g_options;
int g_gameOverAt = -1;
// In a run that drops the frame's drawing, the frames whose pictures are saved are drawn whole:
// the drawing is turned on at the end of the frame before one and off again at the end of it.
std::set<int> g_drawnFrames = {10};
bool g_framesDropped = false;
void Probe_DrawFrame(int frame) { g_drawnFrames.insert(frame); }

// The items scenario (-items, with -walk): tests/programs/probe_items_scenario.cpp.
void ItemsProbe_Place(RoutineFrame& f);
void ItemsProbe_Frame(RoutineFrame& f, int frame);
bool g_items = false;
// The combat scenario (-combat, with -walk; -equip F:C): tests/programs/probe_combat_scenario.cpp.
void CombatProbe_Place(RoutineFrame& f);
void CombatProbe_Frame(RoutineFrame& f, int frame);
void CombatProbe_Equip(int frame, int cls);
bool g_combat = false;
// The world objects' scenario (-world, with -walk; -picture F): tests/programs/probe_world_scenario.cpp.
void WorldProbe_Place(RoutineFrame& f);
void WorldProbe_Frame(RoutineFrame& f, int frame);
void WorldProbe_Save(int frame);
bool g_world = false;
// The picture for looking at (-art F, with -walk): tests/programs/probe_art_scenario.cpp.
void ArtProbe_Frame(RoutineFrame& f, int frame, int at);
int g_artFrame = -1;
// The end of the game (-finalboss, with -level 13 and -walk): tests/programs/probe_final_boss_scenario.cpp.
void FinalBossProbe_Frame(RoutineFrame& f, int frame);
void FinalBossProbe_Wrap(std::vector<CompiledRoutineEntry>& table);
bool g_finalBoss = false;
// The populated floors (-populated): tests/programs/probe_populated_scenario.cpp.
void PopulatedProbe_Enable();
bool PopulatedProbe_Enabled();
void PopulatedProbe_Wrap(std::vector<CompiledRoutineEntry>& table);
void PopulatedProbe_Run(RoutineFrame& f, int seed);
// What the floors of a run make, and what the hand-placed pass can make (-census, -placeable):
// tests/programs/probe_census_scenario.cpp.
void CensusProbe_Enable();
void CensusProbe_Dump();
void PlaceableProbe_Enable();
bool CensusProbe_Asked();
void CensusProbe_Run(RoutineFrame& f, int seed);
void SetProbeLevel(int level);
// The gallery scenario (-gallery NAME): tests/programs/probe_gallery_scenario.cpp.
void GalleryProbe_Watch(const char* name);
bool GalleryProbe_Asked();
void GalleryProbe_Wrap(std::vector<CompiledRoutineEntry>& table);
void GalleryProbe_Report();
void GalleryProbe_Place(RoutineFrame& f);
void GalleryProbe_Saved(RoutineFrame& f);

int g_specialObjectTries = 0;
// The boss fight of a boss floor (-boss N, with -walk): tests/programs/probe_boss_scenario.cpp.
void BossProbe_Ask(int frame);
// The frame whose picture the boss fight saves.
int BossProbe_PictureFrame();
bool BossProbe_Asked();
void BossProbe_Frame(RoutineFrame& f, int frame);
// The species scenario (-species NAME, with -walk; -count N, -holding C, -strike F):
// tests/programs/probe_species_scenario.cpp.
void SpeciesProbe_Ask(const char* name);
bool SpeciesProbe_Asked();
void SpeciesProbe_Count(int n);
void SpeciesProbe_Holding(int itemClass);
void SpeciesProbe_Strike(int frame);
void SpeciesProbe_Side(int side);
void SpeciesProbe_Sword(int level);
void SpeciesProbe_Until(int frame);
void SpeciesProbe_Frame(RoutineFrame& f, int frame);
// Several species in turn (-species given more than once): between two segments the frame's start
// clears what the one before made and builds the floor again (SegmentStart below).
bool SpeciesProbe_Grouped();
bool SpeciesProbe_SegmentEnded();
void SpeciesProbe_ClearSegment(RoutineFrame& f);
void SpeciesProbe_BeginSegment(int runFrame);
// The special-object pass timed per room (-passtimes), below.
extern bool g_passTimes;
void PassTimes_Clear();
void PassTimes_Report(RoutineFrame& f);

using test_probe::EventRoutine;
EventRoutine g_roomCreation = nullptr;
EventRoutine g_renderDrawGui = nullptr;
EventRoutine g_heroEndStep = nullptr;
CompiledRoutine g_roomActivate = nullptr;
CompiledRoutine g_itemExists = nullptr;

void Print(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : Num(v); }

// How the run comes to the dungeon room. On the game's own data file it begins in the start-up
// room, and the probe plays the front end as a new player does, through the game's own routines:
// - before the start-up object reads the options file, a player's file with the lighting effect
//   and the pause on losing the focus turned off is put in the save area, unless one is there
//   (the game reads that file and never writes it; the run's pictures are of the unlit floor);
// - the title, once made, is left as its menu verb leaves it;
// - the user menu, once made, gets its first user registered as the name entry does ("Probe"),
//   with item messages turned off as the pause menu's preferences turn them off (so no message
//   box waits for a key), and New Game is chosen.
// The frames the probe counts begin when the dungeon room is entered, and so do the keys of a raw
// frame file played back (-playback): the probe starts the file there, and the front end it plays
// reads none of it.
bool g_frontEndPlayed = false;
int64_t g_dungeonEnteredAt = -1;
bool Probe_DungeonEntered() { return g_dungeonEnteredAt >= 0; }
int ProbeFrame() { return int(Base_FrameTiming().frameNumber - g_dungeonEnteredAt); }

constexpr int kItemMessagesPref = 4;

void RegisterTheUser(RoutineFrame& f) {
  const int slot = f.Global(UserIndex).Int();
  f.Global(Users)[slot] = f.New(User_Create);
  const Value user = f.Global(Users)[slot];
  f.Member(user, Name) = "Probe";
  f.Call(DungeonSeq_Init, slot);
  f.Member(user, Prefs)[kItemMessagesPref] = false;
}

void PlayersOptionsFile(RoutineFrame& f) {
  if (f.Call(file_exists, "options.ini").Truthy()) return;
  f.Call(ini_open, "options.ini");
  f.Call(ini_write_real, "Preferences", "Lighting", 0);
  f.Call(ini_write_real, "Preferences", "AltTabPause", 0);
  f.Call(ini_close);
}

EventRoutine g_startUpCreate = nullptr;
EventRoutine g_titleStep = nullptr;
EventRoutine g_userMenuCreate = nullptr;

void StartUpCreateProbe(CInstance* self, CInstance* other) {
  g_frontEndPlayed = true;
  Input_RawInputFileClose();
  {
    RoutineFrame f(self, other, "probe");
    PlayersOptionsFile(f);
  }
  g_startUpCreate(self, other);
}

// Only the title the game starts with: one the game comes back to later is left to the scenario.
// It is left at its first step that finds the start-up's audio groups loaded. The user menu's
// Create plays a song of the music group, and a run that reached it while the group's loading
// thread was still at work (an unpaced run on a busy machine) stopped on that sound's error, where
// a player, who leaves the title by a key, never comes that soon. A group that never loads (its
// file gone) holds the title no longer than kTitleWaitSteps.
constexpr int kTitleWaitSteps = 600;
bool g_titleLeft = false;
int g_titleSteps = 0;

void TitleStepProbe(CInstance* self, CInstance* other) {
  g_titleStep(self, other);
  if (Probe_DungeonEntered() || g_titleLeft) return;
  RoutineFrame f(self, other, "probe");
  const bool loaded = f.Call(audio_group_is_loaded, asset::agMusic).Truthy() &&
                      f.Call(audio_group_is_loaded, asset::agSFX).Truthy();
  if (!loaded && ++g_titleSteps < kTitleWaitSteps) return;
  g_titleLeft = true;
  f.Call(audio_stop_all);
  f.Call(room_goto_next);
}

void UserMenuCreateProbe(CInstance* self, CInstance* other) {
  g_userMenuCreate(self, other);
  RoutineFrame f(self, other, "probe");
  RegisterTheUser(f);
  f.Call(User_Save);
  f.Call(Menu_StartGame);
}

// The tilemap element behind a TMID entry, or null.
TilemapElement* Tilemap(const Value& id) {
  LayerElement* e = RoomLayers_FindElement(g_currentRoom, id.Int(), nullptr);
  if (e == nullptr || e->kind != kElementTilemap) return nullptr;
  auto* map = static_cast<TilemapElement*>(e);
  Room_TilemapEnsureOwnCells(map);
  return map->cells != nullptr ? map : nullptr;
}

void Dump(RoutineFrame& f) {
  const Value level = f.Global(Level);
  Print("dump build level=" + std::to_string(g_options.level) + " save=" + std::to_string(g_options.save));
  Print("dump level Index=" + Num(f.Member(level, Index)) + " Class=" + Num(f.Member(level, Class)) +
        " Transformation=" + Num(f.Member(level, Transformation)) + " Plan=" +
        Num(f.Member(level, DungeonTemplate_Index)) + " RoomCount=" + Num(f.Member(level, RoomCount)) +
        " StartDir=" + Num(f.Member(level, StartDir)) + " Boss=" + Num(f.Member(level, IsBossLevel)) +
        " Entrance=" + Num(f.Member(level, RoomIndex_Entrance)) + " BossRoom=" + Num(f.Member(level, RoomIndex_Boss)) +
        " BossAdjacent=" + Num(f.Member(level, RoomIndex_BossAdjacent)));
  const int rooms = f.Member(level, RoomCount).Int();
  struct Rect {
    int x, y, w, h;
  };
  std::vector<Rect> rects;
  for (int r = 0; r < rooms; ++r) {
    const Value room = f.Member(level, Rooms)[r];
    const Value tmpl = f.Member(room, Template);
    const bool built = tmpl.Kind() == KIND_OBJECT;
    rects.push_back({f.Member(room, GridX).Int() * 256, f.Member(room, GridY).Int() * 256,
                     f.Member(room, GridW).Int() * 256, f.Member(room, GridH).Int() * 256});
    Print("dump room " + std::to_string(r) + " grid=" + Num(f.Member(room, GridX)) + "," + Num(f.Member(room, GridY)) +
          "," + Num(f.Member(room, GridW)) + "," + Num(f.Member(room, GridH)) + " class=" +
          Num(f.Member(room, TemplateClass)) + "/" + Num(f.Member(room, TemplateSubClass)) + " name=\"" +
          Text(f.Member(room, TemplateName)) + "\" doorcode=" + Num(f.Member(room, DoorCode)) + " lighting=" +
          Num(f.Member(room, Lighting)) + " secret=" + Num(f.Member(room, Secret)) + " song=" +
          Num(f.Member(room, RoomSongIndex)) + " obstacle=" + Num(f.Member(room, Obstacle)) + " unusedzone=" +
          Num(f.Member(room, UnusedZone)) + " built=" + std::to_string(built));
    const Value doors = f.Member(room, Doors);
    for (int k = 0; k < f.Member(room, DoorCount).Int(); ++k) {
      const Value door = doors[k];
      const Value position = f.Member(door, Position);
      std::string cover;
      if (built && f.Member(door, Status) != 11) {
        // The template has a door rectangle at the room's door place.
        const Value place = f.Global(DoorCoordinates)[f.Member(room, SizeIndex).Int()][position.Int()];
        const Value objs = f.Call(variable_struct_get, tmpl, "Doors");
        bool found = false;
        for (int j = 0; j < f.Call(array_length, objs).Int() && !found; ++j)
          found = f.Member(objs[j], x) == f.Member(place, x) && f.Member(objs[j], y) == f.Member(place, y);
        cover = found ? " template=has" : " template=lacks";
      }
      Print("dump door " + std::to_string(r) + " " + std::to_string(k) + " pos=" + Num(position) + " loc=" +
            Text(f.Member(door, Location)) + " status=" + Num(f.Member(door, Status)) + " to=" +
            Num(f.Member(door, ConnectedRoomIndex)) + cover);
    }
  }
  // The door instances and their partners, newest first as the object's own list holds them,
  // active or not: placing the hero leaves only the entrance room's instances active.
  std::vector<CInstance*> doorInstances;
  for (CInstance* list : {g_currentRoom->firstActive, g_currentRoom->firstDeactivated})
    for (CInstance* i = list; i != nullptr; i = i->roomNext)
      if (i->objectIndex == oDoor && !i->HasFlag(INSTANCE_DESTROYED)) doorInstances.push_back(i);
  std::sort(doorInstances.begin(), doorInstances.end(), [](CInstance* a, CInstance* b) { return a->id > b->id; });
  for (CInstance* door : doorInstances) {
    RoutineFrame d(door, door, "probe");
    const Value linked = d.Self(LinkedDoor);
    std::string partner = "none";
    if (linked.Kind() != KIND_UNDEFINED && linked != -4)
      partner = Num(d.Member(linked, RoomIndex)) + ":" + Num(d.Member(linked, Position));
    Print("dump doorinst " + Num(d.Self(RoomIndex)) + ":" + Num(d.Self(Position)) + " status=" + Num(d.Self(Status)) +
          " linked=" + partner);
  }
  // Every tile layer: per room the count and a digest of its tiles, and the tiles outside every room.
  const Value tmid = f.Global(TMID);
  for (int layer = 0; layer < f.Call(array_length, tmid).Int(); ++layer) {
    TilemapElement* map = Tilemap(tmid[layer]);
    if (map == nullptr) continue;
    std::vector<uint64_t> digest(rects.size(), 1469598103934665603ull);
    std::vector<int> count(rects.size(), 0);
    int outside = 0;
    for (int cy = 0; cy < map->height; ++cy) {
      for (int cx = 0; cx < map->width; ++cx) {
        const uint32_t cell = map->cells[cy * map->width + cx];
        if ((cell & map->mask) == 0) continue;
        const int px = int(map->x) + cx * 8, py = int(map->y) + cy * 8;
        bool inside = false;
        for (size_t r = 0; r < rects.size(); ++r) {
          const Rect& rc = rects[r];
          if (px < rc.x || py < rc.y || px >= rc.x + rc.w || py >= rc.y + rc.h) continue;
          inside = true;
          ++count[r];
          digest[r] = (digest[r] ^ (uint64_t(cell) * 31 + uint64_t(cx - rc.x / 8) * 7919 + uint64_t(cy - rc.y / 8))) *
                      1099511628211ull;
        }
        if (!inside) ++outside;
      }
    }
    for (size_t r = 0; r < rects.size(); ++r) {
      if (count[r] == 0) continue;
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest[r]));
      Print("dump tiles layer=" + std::to_string(layer) + " room=" + std::to_string(r) +
            " count=" + std::to_string(count[r]) + " digest=" + hex);
    }
    Print("dump tiles layer=" + std::to_string(layer) + " outside=" + std::to_string(outside));
  }
  Print("dump end");
}

// What the hero's walking meets on the floor just built, after its dump's "end" (-walls):
// - "dump wall X1 Y1 X2 Y2 L": the box (inclusive) of every wall instance (the wall object or a
//   child of it) that stops the hero on floor level L (2: both); a door's own blocker, a push
//   block and a key block are left out, as a door is walked through once open and the blocks
//   are moved or unlocked;
// - "dump doorbox R:P X1 Y1 X2 Y2": the box of the door instance of room R at door place P;
// - "dump grid R ROW CELLS": one row of room R's 8-pixel cells, each the digit upper + 2 * steps:
//   upper 1 where the upper floor tilemap holds a tile, steps the stair kind under the cell's
//   corner (OnStairs: 0 none, 1 rising to the top, 2 rising to the bottom).
void WallsDump(RoutineFrame& f) {
  constexpr int oWall = 337, oKeyBlock = 213, oPushBlock = 261;
  for (CInstance* list : {g_currentRoom->firstActive, g_currentRoom->firstDeactivated}) {
    for (CInstance* i = list; i != nullptr; i = i->roomNext) {
      if (i->HasFlag(INSTANCE_DESTROYED)) continue;
      RoutineFrame w(i, i, "probe");
      if (i->objectIndex == oDoor) {
        Print("dump doorbox " + Num(w.Self(RoomIndex)) + ":" + Num(w.Self(Position)) + " " + Num(w.Self(bbox_left)) +
              " " + Num(w.Self(bbox_top)) + " " + Num(w.Self(bbox_right)) + " " + Num(w.Self(bbox_bottom)));
        continue;
      }
      if (i->objectIndex == oKeyBlock || i->objectIndex == oPushBlock) continue;
      if (i->objectIndex != oWall && !f.Call(object_is_ancestor, i->objectIndex, oWall).Truthy()) continue;
      if (!w.Self(BlockTavin).Truthy() || w.Self(IsDoorEntrance).Truthy()) continue;
      Print("dump wall " + Num(w.Self(bbox_left)) + " " + Num(w.Self(bbox_top)) + " " + Num(w.Self(bbox_right)) + " " +
            Num(w.Self(bbox_bottom)) + " " + Num(w.Self(FloorLevel)));
    }
  }
  const Value level = f.Global(Level);
  const Value current = f.Global(CurrentRoomIndex).Get();
  for (int r = 0; r < f.Member(level, RoomCount).Int(); ++r) {
    const Value room = f.Member(level, Rooms)[r];
    if (f.Member(room, Template).Get().Kind() != KIND_OBJECT) continue;
    const int x0 = f.Member(room, GridX).Int() * 256, y0 = f.Member(room, GridY).Int() * 256;
    const int w = f.Member(room, GridW).Int() * 32, h = f.Member(room, GridH).Int() * 32;
    f.Global(CurrentRoomIndex) = r;  // the room whose wall theme OnStairs reads
    for (int cy = 0; cy < h; ++cy) {
      std::string cells;
      for (int cx = 0; cx < w; ++cx) {
        const int px = x0 + cx * 8, py = y0 + cy * 8;
        const bool upper = f.Call(tilemap_get_at_pixel, f.Global(TMID_Floor_Upper), px, py) != 0;
        cells += char('0' + (upper ? 1 : 0) + 2 * f.Call(OnStairs, px, py).Int());
      }
      Print("dump grid " + std::to_string(r) + " " + std::to_string(cy) + " " + cells);
    }
  }
  f.Global(CurrentRoomIndex) = current;
}

// Ends a level 0 build's intro at once, its hand-over undone: the hero stands where the level put
// him, and the lighting is the player's again.
void EndIntro(RoutineFrame& f) {
  if (!f.Call(instance_exists, 156).Truthy()) return;
  f.Call(instance_destroy, 156);
  for (With w(f, oTavin); w.Next();) {
    f.Self(y) = f.Self(y).Get() - Value(40);
    f.Call(UpdateState, 1);
  }
}

void Build(RoutineFrame& f, int seed) {
  // As the hero's descent does before the next floor is built: the floor before it is cleared
  // whole, the rooms the hero was not in included.
  f.Call(instance_activate_all);
  // The hero ends the intro when he enters the castle, before the next floor is built; the
  // probe's floor replaces the intro's the same way (a level 0 build starts a new intro).
  f.Call(instance_destroy, 156);
  // The descent wakes the floor in the hero's Step and builds the next one in his End Step: the
  // frame's safe point between them moves the woken instances to the active list and purges what
  // the build before destroyed, so each build starts from one floor, not from all built so far.
  Room_ProcessPendingLists();
  // Only this build's pass calls count (not those of floor 0, which the creation code built).
  PassTimes_Clear();
  f.Call(random_set_seed, seed);
  const auto start = std::chrono::steady_clock::now();
  timespec cpuStart{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
  if (g_options.save) {
    f.Global(SaveLevel) = true;
    f.Call(Dungeon_InitSaveLevel, g_options.level);
  } else {
    f.Global(SaveLevel) = false;
    f.Call(Dungeon_InitLevel, g_options.level);
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  timespec cpuEnd{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
  const double cpu = double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
  // Wall time, and the main thread's own processor time (less sensitive to a busy machine).
  if (g_options.time) Base_ConsoleMain()->Output("probe build ms %.4f cpu %.4f\n", took.count(), cpu);
}

// Between two species segments the floor is built again as the first build made it: what each
// build moves on is as it was before that build (the user's floor plan order, below with the hero;
// the room templates not used yet of each class and the room transforms' order, here), the same
// seed, and the render object's opening iris. The level start puts the hero at the entrance and
// walks him in.
std::vector<std::vector<Value>> g_unusedTemplates;  // copies, as lists of the probe's own
Value g_transforms;

// A copy of the list that the build does not touch.
Value CopyOfList(RoutineFrame& f, const Value& list) {
  const Value copy = f.Call(ds_list_create);
  f.Call(ds_list_copy, copy, list);
  return copy;
}

void SaveTemplateOrder(RoutineFrame& f) {
  const Value unused = f.Global(UnusedRoomTemplatesList);
  g_unusedTemplates.clear();
  for (int c = 0; c < f.Call(array_length, unused).Int(); ++c) {
    const Value subclasses = unused[c];
    g_unusedTemplates.emplace_back();
    for (int s = 0; s < f.Call(array_length, subclasses).Int(); ++s)
      g_unusedTemplates.back().push_back(CopyOfList(f, subclasses[s]));
  }
  g_transforms = CopyOfList(f, f.Global(RoomTransformTypeList));
}

void RestoreTemplateOrder(RoutineFrame& f) {
  // The build takes a class's templates from the front of its list, and makes a new list once one
  // runs out: the copy goes into whichever list the class has now.
  const Value unused = f.Global(UnusedRoomTemplatesList);
  for (size_t c = 0; c < g_unusedTemplates.size(); ++c)
    for (size_t s = 0; s < g_unusedTemplates[c].size(); ++s)
      f.Call(ds_list_copy, Value(unused[int(c)])[int(s)], g_unusedTemplates[c][s]);
  f.Call(ds_list_copy, f.Global(RoomTransformTypeList), g_transforms);
}

// The hero, the inventory and the user's floor plan order as they were before the first build,
// given back before each build after it. A record's (an instance's or a struct's) variables are kept as copies, since the game
// changes arrays and structs in place, and given back in place: whoever holds one of its arrays or
// structs sees it as it was. What the record has come to hold since goes. Kept in a global so that
// the collector sees the copies.
constexpr int kAlarms = 12;
constexpr int kInPlaceDepth = 4;  // the inventory's item records sit two levels down

Value Copy(RoutineFrame& f, const Value& v) {
  return f.Call(is_array, v).Truthy() || f.Call(is_struct, v).Truthy() ? f.Call(variable_clone, v) : v;
}

Value KeptRecord(RoutineFrame& f, const Value& record) {
  const Value kept = RoutineFrame::NewStruct();
  const Value names = f.Call(variable_instance_get_names, record);
  for (int i = 0; i < f.Call(array_length, names).Int(); ++i) {
    const Value name = names[i];
    f.Call(variable_instance_set, kept, name, Copy(f, f.Call(variable_instance_get, record, name)));
  }
  return kept;
}

bool BothStructs(RoutineFrame& f, const Value& a, const Value& b) {
  return f.Call(is_struct, a).Truthy() && f.Call(is_struct, b).Truthy();
}
bool BothArraysAlike(RoutineFrame& f, const Value& a, const Value& b) {
  return f.Call(is_array, a).Truthy() && f.Call(is_array, b).Truthy() &&
         f.Call(array_length, a) == f.Call(array_length, b);
}

void GiveBack(RoutineFrame& f, Value now, const Value& was, int depth);

// One value of a record or an array given back: into the struct or array it holds, or as a copy.
template <typename Set>
void GiveBackValue(RoutineFrame& f, const Value& current, const Value& kept, int depth, Set set) {
  if (depth > 0 && (BothStructs(f, current, kept) || BothArraysAlike(f, current, kept))) {
    GiveBack(f, current, kept, depth - 1);
  } else {
    set(Copy(f, kept));
  }
}

void GiveBack(RoutineFrame& f, Value now, const Value& was, int depth) {
  if (f.Call(is_array, was).Truthy()) {
    for (int i = 0; i < f.Call(array_length, was).Int(); ++i)
      GiveBackValue(f, Value(now[i]), Value(was[i]), depth, [&](const Value& v) { now.Set(i, v); });
    return;
  }
  const Value current = f.Call(variable_instance_get_names, now);
  for (int i = 0; i < f.Call(array_length, current).Int(); ++i)
    if (!f.Call(variable_instance_exists, was, Value(current[i])).Truthy())
      f.Call(variable_struct_remove, now, Value(current[i]));
  const Value names = f.Call(variable_instance_get_names, was);
  for (int i = 0; i < f.Call(array_length, names).Int(); ++i) {
    const Value name = names[i];
    GiveBackValue(f, f.Call(variable_instance_get, now, name), f.Call(variable_instance_get, was, name), depth,
                  [&](const Value& v) { f.Call(variable_instance_set, now, name, v); });
  }
}

Value HeroId(RoutineFrame& f) {
  Value hero = -4;
  for (With w(f, oTavin); w.Next();) hero = f.Self(id).Get();
  return hero;
}

Value User(RoutineFrame& f) { return f.Global(Users)[f.Global(UserIndex).Int()]; }

void SaveStart(RoutineFrame& f) {
  const Value hero = HeroId(f);
  Value alarms = f.Call(array_create, 0);
  for (With w(f, oTavin); w.Next();)
    for (int k = 0; k < kAlarms; ++k) alarms.Set(k, Value(f.Self(alarm)[k]));
  const Value user = User(f);
  f.Global(ProbeAtStart) =
      RoutineFrame::Array({KeptRecord(f, hero), alarms, Copy(f, f.Global(Inventory)),
                           Copy(f, f.Member(user, DungeonSeq)), Copy(f, f.Member(user, DungeonSeqIndex))});
}

void RestoreStart(RoutineFrame& f) {
  const Value kept = f.Global(ProbeAtStart);
  GiveBack(f, HeroId(f), kept[0], kInPlaceDepth);
  const Value alarms = kept[1];
  for (With w(f, oTavin); w.Next();)
    for (int k = 0; k < kAlarms; ++k) f.Self(alarm)[k] = Value(alarms[k]);
  GiveBack(f, f.Global(Inventory), kept[2], kInPlaceDepth);
  const Value user = User(f);
  f.Member(user, DungeonSeq) = Copy(f, kept[3]);
  f.Member(user, DungeonSeqIndex) = Copy(f, kept[4]);
}

// The input library's player 0 as at the start: no device of his own until the first key or button
// of the run, which gives him that device (the step of it hears no verb yet).
BW_VAR(__last_input_time);
BW_FUNCTION(input_source_get_array);
BW_FUNCTION(input_source_clear);
BW_FUNCTION(input_source_add);

void SaveInput(RoutineFrame& f) {
  const Value sources = f.Call(input_source_get_array, 0);
  Value copy = f.Call(array_create, 0);
  for (int i = 0; i < f.Call(array_length, sources).Int(); ++i) copy.Set(i, Value(sources[i]));
  const Value player = Value(f.Member(f.Call(__input_global), __players))[0];
  f.Global(ProbeInputAtStart) = RoutineFrame::Array({copy, f.Member(player, __last_input_time).Get()});
}

void RestoreInput(RoutineFrame& f) {
  const Value kept = f.Global(ProbeInputAtStart);
  const Value sources = kept[0];
  f.Call(input_source_clear, 0);
  for (int i = 0; i < f.Call(array_length, sources).Int(); ++i) f.Call(input_source_add, Value(sources[i]), 0);
  const Value player = Value(f.Member(f.Call(__input_global), __players))[0];
  f.Member(player, __last_input_time) = Value(kept[1]);
}

// Takes the frame's start: the graphics' own start, then the segment's bookkeeping.
bool SegmentStart(FrameStep step) {
  if (step != FrameStep::kFrameStart) return false;
  Graphics_FrameStart();
  static bool begun = false;
  const int frame = ProbeFrame();
  if (begun && !SpeciesProbe_SegmentEnded()) return true;
  if (begun) {
    // The scripts run as the hero's, as the game's own level build does.
    CInstance* hero = nullptr;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr && hero == nullptr; i = i->roomNext)
      if (i->objectIndex == oTavin && !i->HasFlag(INSTANCE_DESTROYED)) hero = i;
    RoutineFrame f(hero, hero, "probe");
    SpeciesProbe_ClearSegment(f);
    RestoreTemplateOrder(f);
    RestoreStart(f);
    RestoreInput(f);
    Build(f, g_options.seed);
    for (With w(f, oRender); w.Next();) f.CallMethod(f.Self(FadeIn));
  }
  begun = true;
  SpeciesProbe_BeginSegment(frame);
  return true;
}

void RoomCreationProbe(CInstance* self, CInstance* other) {
  RoutineFrame f(self, other, "probe");
  if (!g_frontEndPlayed) {
    // What the start-up room, the title and the user menu make is not there: the probe plays
    // them, and a data file that starts in the dungeon room would give a run the game never has.
    Print("probe ERROR: the data file starts in the dungeon room; the probe comes to it through the front end");
    std::exit(2);
  }
  if (!Probe_DungeonEntered()) {
    // Entered by a room change, the room is made at the end of the front end's last frame and its
    // own first frame is the next; a data file that starts in it makes it before frame 0.
    g_dungeonEnteredAt = Base_FrameTiming().frameNumber + (g_frontEndPlayed ? 1 : 0);
    if (g_frontEndPlayed) Input_RawInputFileOpen();
  }
  f.Call(random_set_seed, g_options.seed);

  g_roomCreation(self, other);
  if (PopulatedProbe_Enabled()) {
    PopulatedProbe_Run(f, g_options.seed);
    Game_End();
    return;
  }
  if (CensusProbe_Asked()) {
    CensusProbe_Run(f, g_options.seed);
    Game_End();
    return;
  }

  if (SpeciesProbe_Grouped()) {
    SaveTemplateOrder(f);
    SaveStart(f);
    SaveInput(f);
    Main_FrameSetStandIn(&SegmentStart);
  }
  for (int k = 0; k < g_options.builds; ++k) {
    // The game controller built floor 0 with the first seed.
    if (k > 0 || g_options.level != 0 || g_options.save) Build(f, g_options.seed + k);
    if (g_options.noIntro) EndIntro(f);
    if (!g_options.time && !g_options.walk) Dump(f);
    if (!g_options.time && !g_options.walk && g_options.walls) WallsDump(f);
    if (GalleryProbe_Asked()) GalleryProbe_Report();
    if (g_options.failRooms) Base_ConsoleMain()->Output("probe special objects tried %d\n", g_specialObjectTries);
    if (g_passTimes) PassTimes_Report(f);
  }

  for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
    Base_ConsoleMain()->Output("probe instance %s\n", f.Call(object_get_name, i->objectIndex).Text());
  const Value level = f.Global(Level);
  if (g_options.walk) {
    // The level build placed the hero and gave the camera his room: its doors.
    for (With w(f, oDoor); w.Next();)
      Print("probe door room=" + Num(f.Self(RoomIndex)) + " at=" + Text(f.Self(Location)) + " x=" + Num(f.Self(x)) +
            " y=" + Num(f.Self(y)) + " status=" + Num(f.Self(Status)));
    for (With w(f, oRender); w.Next();) f.CallMethod(f.Self(FadeIn));
    if (g_items) ItemsProbe_Place(f);
    if (g_combat) CombatProbe_Place(f);
    if (g_world) WorldProbe_Place(f);
    return;
  }
  const Value start = f.Member(level, Rooms)[f.Member(level, RoomIndex_Entrance).Int()];
  const Value heroX = f.Member(start, x) + 128, heroY = f.Member(start, y) + 120;
  for (With w(f, oTavin); w.Next();) {
    f.Self(x) = heroX;
    f.Self(y) = heroY;
    f.Self(State) = 1;
    f.Self(FloorLevel) = 1;
    f.Self(Cape) = false;
    f.Self(LampLightR) = 1;
    f.Self(LampLightG) = 1;
    f.Self(LampLightB) = 1;
    f.Self(LampDim) = 1;
    f.Self(House_Inside) = false;
  }
  for (With w(f, oCamera); w.Next();) f.CallMethod(f.Self(SetCurrentRoom), f.Member(level, RoomIndex_Entrance));
  if (GalleryProbe_Asked()) GalleryProbe_Place(f);
  for (With w(f, oRender); w.Next();) f.CallMethod(f.Self(FadeIn));
}


// The hero's state, one line a frame.
void TraceHero(RoutineFrame& f, int frame) {
  const Value level = f.Global(Level);
  std::string death = "none";
  for (With w(f, oTavinDeath); w.Next();) death = f.Self(GameOver).Truthy() ? "gameover" : "dying";
  const Value health = f.Member(f.Member(f.Global(Inventory), ItemData)[17], Amount);
  for (With w(f, oTavin); w.Next();)
    Print("probe frame " + std::to_string(frame) + " level=" + Num(f.Member(level, Index)) + " save=" +
          std::to_string(f.Global(SaveLevel).Truthy()) + " room=" + Num(f.Global(CurrentRoomIndex)) + " state=" +
          Num(f.Self(State)) + " x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)) + " scroll=" +
          Num(f.Member(oCamera, RoomTransition)) + " death=" + death + " health=" + Num(health));
}

// Puts the hero at (hx, hy) in the room on the floor level of (fx, fy), with that room alone awake
// as the hero's level start wakes them.
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx,
                   const Value& fy) {
  for (With w(f, oTavin); w.Next();) {
    f.Self(x) = hx;
    f.Self(y) = hy;
    f.Self(FloorLevel) = f.Call(GetFloorLevelID, fx, fy);
    f.Self(layer) = f.Self(FloorLevel) == 1 ? f.Global(LayerID_Objs_Upper).Get() : f.Global(LayerID_Objs_Lower).Get();
    const Value hitBox = f.Self(HitBox);
    f.Member(hitBox, x) = f.Self(x).Get();
    f.Member(hitBox, y) = f.Self(y).Get();
  }
  const Value level = f.Global(Level);
  for (int r = 0; r < f.Member(level, RoomCount).Int(); ++r) f.Call(Dungeon_RoomDeActivate, r);
  f.CallMethod(f.Member(oCamera, SetCurrentRoom), roomIndex);
  f.Call(Dungeon_RoomActivate, roomIndex);
}

// Puts the hero in front of the door at (dx, dy), a top or a bottom one, and walks him into it as
// the stairs' own automatic walk does.
void WalkIntoDoor(RoutineFrame& f, int roomIndex, const Value& dx, const Value& dy, bool top) {
  PutHeroInRoom(f, roomIndex, dx + 16, dy + (top ? 48 : -24), dx, dy);
  for (With w(f, oTavin); w.Next();) f.Call(Tavin_SetAutoMove, 0, top ? -1 : 1, 1, 60);
}

// Puts the hero in the floor's exit room in front of its exit door (the door of status 4), with
// that room alone awake, and walks him into the door as the stairs' own automatic walk does. A
// boss floor has none until its boss falls.
void ToTheExit(RoutineFrame& f) {
  const Value level = f.Global(Level);
  const int roomIndex = f.Member(level, RoomIndex_BossAdjacent).Int();
  const Value room = f.Member(level, Rooms)[roomIndex];
  const Value doors = f.Member(room, Doors);
  for (int k = 0; k < f.Member(room, DoorCount).Int(); ++k) {
    const Value door = doors[k];
    if (f.Member(door, Status) != 4) continue;
    const Value size = f.Global(RoomSizeIndex)[f.Member(room, GridW).Int()][f.Member(room, GridH).Int()];
    const Value place = f.Global(DoorCoordinates)[size.Int()][f.Member(door, Position).Int()];
    const Value dx = f.Member(room, x) + f.Member(place, x), dy = f.Member(room, y) + f.Member(place, y);
    WalkIntoDoor(f, roomIndex, dx, dy, Text(f.Member(door, Location)) == "Top");
    Print("probe exit level=" + Num(f.Member(level, Index)) + " room=" + std::to_string(roomIndex) + " door=" +
          Text(f.Member(door, Location)));
    return;
  }
  Print("probe exit level=" + Num(f.Member(level, Index)) + " has no exit door");
}

// What the health script does when the hero's health runs out: none left, and the Dead state.
void Hazard(RoutineFrame& f) {
  f.Member(f.Member(f.Global(Inventory), ItemData)[17], Amount) = 0;
  for (With w(f, oTavin); w.Next();) f.Call(UpdateState, 4);
  Print("probe hazard");
}

void SaveFrame(RoutineFrame& f, const char* name, int frame) {
  f.Call(screen_save, name);
  Print(std::string("probe saved ") + name + " at frame " + std::to_string(frame));
}

void WalkFrame(RoutineFrame& f, int frame) {
  TraceHero(f, frame);
  if (frame == 10) SaveFrame(f, "frame.png", frame);
  for (int at : g_options.exits)
    if (frame == at) ToTheExit(f);
  if (frame == g_options.hazard) Hazard(f);
  if (frame == g_options.unsetRead) {
    for (With w(f, Value(-3)); w.Next();) const Value never = f.Self(ProbeNeverSet);
  }
  if (BossProbe_Asked()) BossProbe_Frame(f, frame);
  if (g_items) ItemsProbe_Frame(f, frame);
  if (g_combat) CombatProbe_Frame(f, frame);
  if (g_world) WorldProbe_Frame(f, frame);
  if (g_artFrame >= 0) ArtProbe_Frame(f, frame, g_artFrame);
  if (g_finalBoss) FinalBossProbe_Frame(f, frame);
  if (SpeciesProbe_Asked()) SpeciesProbe_Frame(f, frame);
  if (g_gameOverAt < 0) {
    for (With w(f, oTavinDeath); w.Next();)
      if (f.Self(GameOver).Truthy()) {
        g_gameOverAt = frame;
        g_drawnFrames.insert(frame + 70);
      }
  }
  // The game-over picture stands still once it has slid in.
  if (g_gameOverAt >= 0 && frame == g_gameOverAt + 70) SaveFrame(f, "gameover.png", frame);
  if (frame >= g_options.frames) Game_End();
  if (g_framesDropped) GlNoRaster_SetEnabled(g_drawnFrames.count(frame + 1) == 0);
}

void RenderDrawGuiProbe(CInstance* self, CInstance* other) {
  g_renderDrawGui(self, other);
  if (g_options.walk) {
    RoutineFrame f(self, other, "probe");
    WalkFrame(f, ProbeFrame());
    return;
  }
  if (ProbeFrame() != kSavedFrame) return;
  RoutineFrame f(self, other, "probe");
  f.Call(screen_save, "frame.png");
  if (GalleryProbe_Asked()) GalleryProbe_Saved(f);
  // The centre of an upper floor tile inside the opening iris, three tiles left of its centre (1
  // left of and 8 above the hero) so that the hero's own picture does not cover it, as an offset
  // in game pixels from that centre, and the tile there.
  for (With w(f, oTavin); w.Next();) {
    const int cx = f.Self(x).Int() - 1, cy = f.Self(y).Int() - 8;
    const int px = (cx - 24) / 8 * 8 + 4, py = cy / 8 * 8 + 4;
    Print("probe floor sample " + std::to_string(px - cx) + " " + std::to_string(py - cy) + " tile " +
          Num(f.Call(tilemap_get_at_pixel, f.Global(TMID_Floor_Upper), px, py)));
  }
  Base_ConsoleMain()->Output("probe saved frame %d\n", kSavedFrame);
  Game_End();
}

std::vector<CompiledRoutineEntry> g_table;

// The hero's End Step; after it, where a level build that it made has left him.
void HeroEndStepProbe(CInstance* self, CInstance* other) {
  bool building = false;
  {
    RoutineFrame f(self, other, "probe");
    building = f.Self(InitNewDungeon).Truthy();
  }
  g_heroEndStep(self, other);
  if (!building) return;
  RoutineFrame f(self, other, "probe");
  const Value level = f.Global(Level);
  std::string door = "none";
  for (With w(f, oDoor); w.Next();)
    if (f.Self(Entrance).Truthy()) door = Num(f.Self(x)) + "," + Num(f.Self(y));
  RoutineFrame h(self, self, "probe");
  Print("probe arrived level=" + Num(f.Member(level, Index)) + " save=" + std::to_string(f.Global(SaveLevel).Truthy()) +
        " room=" + Num(f.Global(CurrentRoomIndex)) + " entrance=" + Num(f.Member(level, RoomIndex_Entrance)) +
        " hero=" + Num(h.Self(x)) + "," + Num(h.Self(y)) + " door=" + door);
}

RValue& RoomActivateProbe(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  g_roomActivate(self, other, result, argc, args);
  if (g_options.walk && argc > 0)
    Print("probe activated room " + Num(Value(*args[0])) + " at frame " + std::to_string(ProbeFrame()));
  return result;
}

// The bags hold a Pendant of Revival (class 34, index 3), whatever the inventory says.
RValue& PendantInTheBags(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  if (argc >= 2 && Value(*args[0]) == 34 && Value(*args[1]) == 3) {
    RValue_Assign(&result, Value(true).Raw());
    return result;
  }
  return g_itemExists(self, other, result, argc, args);
}

// The random special objects of every room fail, as a room where a required object cannot be placed.
RValue& FailingSpecialObjects(CInstance*, CInstance*, RValue& result, int, RValue**) {
  ++g_specialObjectTries;
  RValue_Assign(&result, Value(false).Raw());
  return result;
}

// The special-object pass timed per room (-passtimes). A room's retries follow its first call
// directly (the level build builds the room again and calls the pass once more), so the times
// add up by room index within one build.
bool g_passTimes = false;
CompiledRoutine g_specialObjects = nullptr;
struct PassTime {
  int calls = 0;
  double ms = 0, cpu = 0;
};
std::vector<PassTime> g_passTimesByRoom;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

RValue& TimedSpecialObjects(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  const int room = argc > 0 ? Value(*args[0]).Int() : -1;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMs();
  g_specialObjects(self, other, result, argc, args);
  const double cpu = ThreadCpuMs() - cpuStart;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (room >= 0) {
    if (size_t(room) >= g_passTimesByRoom.size()) g_passTimesByRoom.resize(size_t(room) + 1);
    PassTime& t = g_passTimesByRoom[size_t(room)];
    ++t.calls;
    t.ms += took.count();
    t.cpu += cpu;
  }
  return result;
}

void PassTimes_Clear() { g_passTimesByRoom.clear(); }

void PassTimes_Report(RoutineFrame& f) {
  const Value level = f.Member(f.Global(Level), Index);
  for (size_t room = 0; room < g_passTimesByRoom.size(); ++room) {
    const PassTime& t = g_passTimesByRoom[room];
    if (t.calls > 0)
      Base_ConsoleMain()->Output("probe pass level=%s room=%zu calls=%d ms=%.4f cpu=%.4f\n", Num(level).c_str(), room,
                             t.calls, t.ms, t.cpu);
  }
  g_passTimesByRoom.clear();
}

void PassTimes_Wrap() {
  for (CompiledRoutineEntry& e : g_table)
    if (std::strcmp(e.name, "bws_Script_Dungeon_Draw_SpecialObjs") == 0) {
      g_specialObjects = e.routine;
      e.routine = &TimedSpecialObjects;
    }
}

void Wrap(const char* name, EventRoutine* original, EventRoutine probe) {
  test_probe::WrapRoutine(g_table, name, original, probe);
}

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  g_table.assign(info->routines, info->routines + info->routineCount);
  Wrap("bws_Object_oInit_Create_0", &g_startUpCreate, &StartUpCreateProbe);
  Wrap("bws_Object_oTitle_Step_0", &g_titleStep, &TitleStepProbe);
  Wrap("bws_Object_oMenu_Create_0", &g_userMenuCreate, &UserMenuCreateProbe);
  Wrap("bws_Room_Room_Dungeon_Create", &g_roomCreation, &RoomCreationProbe);
  Wrap("bws_Object_oRender_Draw_64", &g_renderDrawGui, &RenderDrawGuiProbe);
  Wrap("bws_Object_oTavin_Step_2", &g_heroEndStep, &HeroEndStepProbe);
  for (CompiledRoutineEntry& e : g_table) {
    if (std::strcmp(e.name, "bws_Script_Dungeon_RoomActivate") == 0) {
      g_roomActivate = e.routine;
      e.routine = &RoomActivateProbe;
    }
    if (g_options.pendant && std::strcmp(e.name, "bws_Script_Inventory_ItemExists") == 0) {
      g_itemExists = e.routine;
      e.routine = &PendantInTheBags;
    }
  }
  if (GalleryProbe_Asked()) GalleryProbe_Wrap(g_table);
  if (g_options.failRooms) {
    for (CompiledRoutineEntry& e : g_table)
      if (std::strcmp(e.name, "bws_Script_Dungeon_Draw_SpecialObjs") == 0) e.routine = &FailingSpecialObjects;
  }
  if (PopulatedProbe_Enabled()) PopulatedProbe_Wrap(g_table);
  if (g_passTimes) PassTimes_Wrap();
  if (g_finalBoss) FinalBossProbe_Wrap(g_table);
  info->routines = g_table.data();
}

void SetProbeLevel(int level) { g_options.level = level; }
void SetProbeSave(bool save) { g_options.save = save; }

}  // namespace bw::game::dungeon_probe

int main(int argc, char** argv) {
  using bw::game::dungeon_probe::g_options;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-save") {
      g_options.save = true;
    } else if (a == "-time") {
      g_options.time = true;
    } else if (a == "-walls") {
      g_options.walls = true;
    } else if (a == "-failrooms") {
      g_options.failRooms = true;
    } else if (a == "-nointro") {
      g_options.noIntro = true;
    } else if (a == "-walk" && i + 1 < argc) {
      g_options.walk = true;
      g_options.frames = std::atoi(argv[++i]);
    } else if (a == "-exit" && i + 1 < argc) {
      g_options.exits.push_back(std::atoi(argv[++i]));
    } else if (a == "-hazard" && i + 1 < argc) {
      g_options.hazard = std::atoi(argv[++i]);
    } else if (a == "-unsetread" && i + 1 < argc) {
      g_options.unsetRead = std::atoi(argv[++i]);
    } else if (a == "-items") {
      bw::game::dungeon_probe::g_items = true;
    } else if (a == "-combat") {
      bw::game::dungeon_probe::g_combat = true;
    } else if (a == "-equip" && i + 1 < argc) {
      const std::string at = argv[++i];
      bw::game::dungeon_probe::CombatProbe_Equip(std::atoi(at.c_str()), std::atoi(at.substr(at.find(':') + 1).c_str()));
    } else if (a == "-world") {
      bw::game::dungeon_probe::g_world = true;
    } else if (a == "-art" && i + 1 < argc) {
      bw::game::dungeon_probe::g_artFrame = std::atoi(argv[++i]);
      bw::game::dungeon_probe::Probe_DrawFrame(bw::game::dungeon_probe::g_artFrame);
    } else if (a == "-finalboss") {
      bw::game::dungeon_probe::g_finalBoss = true;
    } else if (a == "-picture" && i + 1 < argc) {
      bw::game::dungeon_probe::WorldProbe_Save(std::atoi(argv[i + 1]));
      bw::game::dungeon_probe::Probe_DrawFrame(std::atoi(argv[++i]));
    } else if (a == "-species" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Ask(argv[++i]);
    } else if (a == "-count" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Count(std::atoi(argv[++i]));
    } else if (a == "-holding" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Holding(std::atoi(argv[++i]));
    } else if (a == "-strike" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Strike(std::atoi(argv[++i]));
    } else if (a == "-side" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Side(std::atoi(argv[++i]));
    } else if (a == "-sword" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Sword(std::atoi(argv[++i]));
    } else if (a == "-until" && i + 1 < argc) {
      bw::game::dungeon_probe::SpeciesProbe_Until(std::atoi(argv[++i]));
    } else if (a == "-passtimes") {
      bw::game::dungeon_probe::g_passTimes = true;
    } else if (a == "-populated") {
      bw::game::dungeon_probe::PopulatedProbe_Enable();
    } else if (a == "-census") {
      bw::game::dungeon_probe::CensusProbe_Enable();
    } else if (a == "-censusdump") {
      bw::game::dungeon_probe::CensusProbe_Enable();
      bw::game::dungeon_probe::CensusProbe_Dump();
    } else if (a == "-placeable") {
      bw::game::dungeon_probe::PlaceableProbe_Enable();
    } else if (a == "-watch" && i + 1 < argc) {
      bw::game::dungeon_probe::GalleryProbe_Watch(argv[++i]);
    } else if (a == "-pendant") {
      g_options.pendant = true;
    } else if (a == "-boss" && i + 1 < argc) {
      bw::game::dungeon_probe::BossProbe_Ask(std::atoi(argv[++i]));
      bw::game::dungeon_probe::g_drawnFrames.insert(bw::game::dungeon_probe::BossProbe_PictureFrame());
    } else if ((a == "-level" || a == "-seed" || a == "-builds") && i + 1 < argc) {
      const int n = std::atoi(argv[++i]);
      (a == "-level" ? g_options.level : a == "-seed" ? g_options.seed : g_options.builds) = n;
    } else {
      rest.push_back(argv[i]);
    }
  }
  rest.push_back(nullptr);
  bw::Main_SetCompiledCodeFiller(&bw::game::dungeon_probe::FillWithProbe);
  bw::game::dungeon_probe::g_framesDropped = bw::GlNoRaster_Enabled();
  return bw::Main_RunnerMain(int(rest.size()) - 1, rest.data());
}

// Dungeon_InitLevel: a new floor from its level number, in one call. It clears the old floor,
// makes the level record, lays the plan's rooms on the 8 x 8 grid with their doors settled by the
// start direction, picks the boss, special and secret rooms and the carpet tiles, and then builds
// the rooms in a shuffled order: each gets a room template and its settings, and is painted,
// given its doors and objects in one fixed order. A room whose random objects cannot be placed is
// cleared and built again, a bounded number of times. After the last room come the map, the door
// pairing, the hero's start, the features of floors 0 and 1, the input reset and the song.

#include "game/core/routine.h"

namespace bw::game::level_build {

// Builds a floor around one shared record, Global(Level). LayOut fills the record's rooms and grid
// from the plan, then Dungeon_InitLevel walks the rooms and hands their index to the drawing
// routines, so the record must be in place before any of them runs. RoomSettings, DrawCeiling,
// CleanRoom and LevelThirteenFeatures are steps of that walk, and a failed room goes through it
// again. Dungeon_InitSaveLevel is a shorter path for a single room, with no random objects and no
// retry.
BW_FUNCTION(Dungeon_Clear);
BW_FUNCTION(Dungeon_CreateStruct_Level);
BW_FUNCTION(Dungeon_CreateStruct_Room);
BW_FUNCTION(Prob);
BW_FUNCTION(Door_GetConnectedPos);
BW_FUNCTION(GetTileID);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(RoomTemplates_Pick);
BW_FUNCTION(Error);
BW_FUNCTION(Map_GenerateRoomSprite);
BW_FUNCTION(Lighting_GetRoomStatus);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(Dungeon_Draw_Floors);
BW_FUNCTION(Dungeon_Draw_Walls);
BW_FUNCTION(Dungeon_Draw_Ceiling);
BW_FUNCTION(Dungeon_Draw_ExtraCeilings);
BW_FUNCTION(Dungeon_CreateDoors);
BW_FUNCTION(Dungeon_Draw_Carpets);
BW_FUNCTION(Dungeon_Draw_CarpetsFull);
BW_FUNCTION(Dungeon_Draw_Pit);
BW_FUNCTION(Dungeon_Draw_Holes);
BW_FUNCTION(Dungeon_Draw_Water);
BW_FUNCTION(Dungeon_Draw_Stairs);
BW_FUNCTION(Dungeon_Draw_FloorObjs);
BW_FUNCTION(Dungeon_Draw_SpecialObjs_Forced);
BW_FUNCTION(SpawnBoss);
BW_FUNCTION(Dungeon_Draw_SpecialObjs);
BW_FUNCTION(Dungeon_Draw_WallDecor);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(layer_set_visible);
BW_FUNCTION(array_length);
BW_FUNCTION(Map_Init);
BW_FUNCTION(Dungeon_InitDoors);
BW_FUNCTION(Tavin_SetStartingPos);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(Music_Play);

BW_VAR(Level);
BW_VAR(CarpetTileBase);
BW_VAR(CarpetTileTrim);
BW_VAR(SpawnedBlocks);
BW_VAR(SpawnedWater);
BW_VAR(SpawnedMovingFloors);
BW_VAR(Switch_Add);
BW_VAR(Switch_Spawned);
BW_VAR(RoomSizeIndex);
BW_VAR(MainTemplates_Mine);
BW_VAR(TMID);
BW_VAR(TMID_Decor_Upper);
BW_VAR(LayerID_Starfield);
BW_VAR(RainSound);
BW_VAR(StatsToAdd);
BW_VAR(Music_LevelSongIndex);
BW_VAR(FadeIn);

// These names are members of the records, and one name can serve several of them: Rooms is found
// on the plan and on the level, Doors on a plan room and on the built room. The record passed to
// Member decides which is meant.
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(DungeonTemplate);
BW_VAR(Map_RoomIndex);
BW_VAR(RoomIndex_Boss);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(StartDir);
BW_VAR(IsBossLevel);
BW_VAR(FairyRoom);
BW_VAR(GemPondRoom);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(SpecialObj);
BW_VAR(Doors);
BW_VAR(DoorCount);
BW_VAR(DoorCode);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(Position);
BW_VAR(ConnectedRoomIndex);
BW_VAR(Secret);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(FairyOrGemPond);
BW_VAR(SizeIndex);
BW_VAR(Template);
BW_VAR(Lighting);
BW_VAR(ForcedTheme);
BW_VAR(ForcedTheme_Floor);
BW_VAR(ForcedTheme_Floor_Upper);
BW_VAR(ForcedTheme_Floor_Lower);
BW_VAR(RoomSongIndex);
BW_VAR(TileX);
BW_VAR(TileY);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(UsedSpace);
BW_VAR(name);
BW_VAR(properties);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(RoomH);

// A room is cleared and built again when its random objects cannot be placed; past this many
// builds of one room the floor is reported as one that cannot be generated.
constexpr int kMaxRoomBuilds = 16;

constexpr int oRender = 267;
constexpr int oFinalBoss = 24;
constexpr int oStarfield = 288;

// The instances a failed room loses before it is built again.
constexpr int kRoomCleanupObjects[] = {337, 65, 290, 291, 231, 340, 278, 258, 212, 241, 130, 59, 147, 301};

// Asks whether room `room` has the given class, subclass and, if wanted, template name. Without a
// name the script is called with three arguments rather than with an empty fourth.
bool TemplateIs(RoutineFrame& f, int room, int64_t cls, int64_t sub, const char* templateName = nullptr) {
  if (templateName == nullptr) return f.Call(TemplateCheck, room, cls, sub).Truthy();
  return f.Call(TemplateCheck, room, cls, sub, templateName).Truthy();
}

// Steps 3 and 4: grid, rooms, doors and the boss room; then special and secret rooms.
void LayOut(RoutineFrame& f, const Value& level) {
  // The plan's rooms are read here, while the level's own Rooms receive the built records. Index r
  // means the same room in both.
  const Value planRooms = f.Member(f.Member(level, DungeonTemplate), Rooms);
  // Row 7 is the last row of the grid, so the first boss room found is accepted wherever it lies.
  Value bossRow = 7;
  for (int r = 0; r < f.Member(level, RoomCount).Int(); ++r) {
    const Value t = planRooms[r];
    const int gx = f.Member(t, GridX).Int(), gy = f.Member(t, GridY).Int();
    const bool wide = f.Member(t, GridW) == 2, tall = f.Member(t, GridH) == 2;
    // The grid is indexed row first. A 2 x 2 room at column 4, row 2 fills [2][4], [2][5], [3][4]
    // and [3][5], so a lookup in any quarter finds it.
    f.Member(level, Map_RoomIndex)[gy][gx] = r;
    if (wide) f.Member(level, Map_RoomIndex)[gy][gx + 1] = r;
    if (tall) f.Member(level, Map_RoomIndex)[gy + 1][gx] = r;
    if (wide && tall) f.Member(level, Map_RoomIndex)[gy + 1][gx + 1] = r;

    f.Member(level, Rooms)[r] = f.New(Dungeon_CreateStruct_Room, r);
    const Value room = f.Member(level, Rooms)[r];

    const Value startDir = f.Member(level, StartDir);
    for (int k = 0; k < f.Member(room, DoorCount).Int(); ++k) {
      const Value door = f.Member(room, Doors)[k];
      const Value status = f.Member(door, Status);
      const Value location = f.Member(door, Location);
      if (status == 3) {
        // A door of status 3 survives on one side: Bottom for start direction 1, Top for start
        // direction 2. Elsewhere it becomes 11, the status that is left out of the door code
        // below.
        if ((startDir == 1 && location != "Bottom") || (startDir == 2 && location != "Top"))
          f.Member(door, Status) = int64_t{11};
      } else if (status == 4) {
        // Tested before the start direction, so on a boss level a Top door of status 4 becomes 0
        // in either case. Otherwise the sides are the reverse of status 3: direction 1 keeps Top
        // and direction 2 keeps Bottom.
        if (f.Member(level, IsBossLevel).Truthy() && location == "Top")
          f.Member(door, Status) = int64_t{0};
        else if ((startDir == 1 && location != "Top") || (startDir == 2 && location != "Bottom"))
          f.Member(door, Status) = int64_t{11};
      }
      // Reads the status again, because the lines above may just have changed it.
      if (f.Member(door, Status) != 11) {
        const int64_t code = int64_t(f.Member(room, DoorCode).Real());
        const int position = f.Member(door, Position).Int();
        // Sets one bit per door that is left, counting positions from 1: position 1 is bit 0, and
        // doors at 6 and 12 give 32 + 2048 = 2080. A position below 1 would make the shift
        // invalid.
        f.Member(room, DoorCode) = code | (int64_t{1} << (position - 1));
      }
    }

    // The comparison lets equal rows through. The boss room is therefore the one in the topmost
    // row, and among several in that row the one listed last.
    if (f.Member(t, SpecialObj) == 6 && f.Member(t, GridY) <= bossRow) {
      bossRow = f.Member(t, GridY);
      f.Member(level, RoomIndex_Boss) = r;
    }
    // On level 13 any 1 x 1 room replaces the choice made above, so the last such room in the plan
    // becomes the boss room.
    if (f.Member(level, Index) == 13 && f.Member(t, GridW) == 1 && f.Member(t, GridH) == 1)
      f.Member(level, RoomIndex_Boss) = r;
  }

  // A second pass, because making a room secret also changes a door in the neighbouring room,
  // whose record may come later in the list and has to exist by now.
  for (int r = 0; r < f.Member(level, RoomCount).Int(); ++r) {
    const Value room = f.Member(level, Rooms)[r];
    // Leaves rooms whose Secret is already set, and those outside class 8, as they are.
    if (f.Member(room, Secret) != -1 || f.Member(room, TemplateClass) != 8) continue;
    const Value t = planRooms[r];
    // The room's first door decides what it may become, so a class 8 room needs at least one door.
    const Value p = f.Member(f.Member(t, Doors)[0], Position);
    const Value index = f.Member(level, Index);
    bool secretTest = false;
    // The draw is made only on level 5 with the first door at position 18. If it fails, the room
    // is still considered by the branches below.
    if (index == 5 && p == 18 && f.Call(Prob, 0.18).Truthy()) {
      f.Member(room, TemplateClass) = int64_t{9};
      f.Member(room, TemplateSubClass) = int64_t{2};
      f.Member(room, TemplateName) = "TMNT";
      secretTest = true;
    } else if ((index == 6 && f.Member(room, GridX) == 6 && f.Member(room, GridY) == 1) ||
               (index == 10 && f.Member(room, GridX) == 7 && f.Member(room, GridY) == 1)) {
      // These rooms sit at fixed grid places on levels 6 and 10. secretTest stays false for them,
      // so they are never made secret here.
      f.Member(room, TemplateClass) = int64_t{9};
      f.Member(room, TemplateSubClass) = int64_t{2};
      f.Member(room, TemplateName) = "Razi";
    } else if (!(f.Member(level, FairyRoom).Truthy() && f.Member(level, GemPondRoom).Truthy()) && index != 1 &&
               index != 6 && index != 10 && (p == 6 || p == 18)) {
      // Reached while the level does not yet have both its fairy room and its gem pond, and for a
      // first door at position 6 or 18. A successful draw marks the room and keeps it out of the
      // secret test; a failed one sends it there.
      if (f.Call(Prob, 0.6).Truthy())
        f.Member(room, FairyOrGemPond) = true;
      else
        secretTest = true;
    } else {
      secretTest = true;
    }
    if (!secretTest) continue;
    // The draw is made first, for every room that reaches the test.
    const bool drawn = f.Call(Prob, 0.65).Truthy();
    // Levels 6 and 10 and the TMNT room turn secret whatever the draw said. The draw has been made
    // all the same, so the sequence of random numbers does not depend on this condition.
    if (!(drawn || index == 6 || index == 10 || f.Member(room, TemplateName) == "TMNT")) continue;
    f.Member(room, Secret) = 1;
    // On level 6 the room at column 3, row 0 is secret too, but its door and the facing one keep
    // their status.
    if (index == 6 && f.Member(room, GridX) == 3 && f.Member(room, GridY) == 0) continue;
    const Value first = f.Member(room, Doors)[0];
    f.Member(first, Status) = int64_t{8};
    const int m = f.Member(first, ConnectedRoomIndex).Int();
    const Value other = planRooms[m];
    // Door_GetConnectedPos needs the neighbour's size index. It is looked up from the plan's width
    // and height, as `other` is a plan room and not a built record.
    const Value s = f.Global(RoomSizeIndex)[f.Member(other, GridW).Int()][f.Member(other, GridH).Int()];
    const Value q = f.Call(Door_GetConnectedPos, f.Member(room, GridX), f.Member(room, GridY), f.Member(room, SizeIndex),
                           f.Member(other, GridX), f.Member(other, GridY), s, f.Member(first, Position));
    const Value otherDoors = f.Member(other, Doors);
    const int n = f.Call(array_length, otherDoors).Int();
    for (int k = 0; k < n; ++k) {
      // The match is found in the plan's doors but written to the built room's doors at the same
      // k, so the two lists must run in the same order. If no position matches, the neighbour is
      // left unchanged.
      if (f.Member(otherDoors[k], Position) == q) {
        f.Member(f.Member(f.Member(level, Rooms)[m], Doors)[k], Status) = int64_t{8};
        break;
      }
    }
  }
}

// The room's settings from its template, and its song.
void RoomSettings(RoutineFrame& f, const Value& level, int i) {
  // Needs the room's Template to be picked already; the name and the theme properties are read
  // from it.
  const Value room = f.Member(level, Rooms)[i];
  const Value tmpl = f.Member(room, Template);
  f.Member(room, TemplateName) = f.Member(tmpl, name);
  f.Member(room, Lighting) = f.Call(Lighting_GetRoomStatus, i);
  const Value props = f.Member(tmpl, properties);
  f.Member(room, ForcedTheme) = f.Call(GetPropertyValue, props, "ForceWallTheme");
  f.Member(room, ForcedTheme_Floor) = f.Call(GetPropertyValue, props, "ForceFloorTheme");
  f.Member(room, ForcedTheme_Floor_Upper) = f.Call(GetPropertyValue, props, "ForceFloorTheme_Upper");
  f.Member(room, ForcedTheme_Floor_Lower) = f.Call(GetPropertyValue, props, "ForceFloorTheme_Lower");

  // Every rule that holds writes its song; the last one wins.
  auto song = [&](int64_t s) { f.Member(room, RoomSongIndex) = s; };
  const Value index = f.Member(level, Index);
  // The order of these rules matters. If none holds, RoomSongIndex keeps the value it had.
  if (TemplateIs(f, i, 9, 0)) song(19);
  if (TemplateIs(f, i, 9, 2, "FinalBoss")) song(21);
  if (TemplateIs(f, i, 8, 0)) song(13);
  if (TemplateIs(f, i, 9, 2, "WishRoom")) song(15);
  if (TemplateIs(f, i, 8, 2) || TemplateIs(f, i, 9, 2, "Razi")) song(14);
  if (TemplateIs(f, i, 9, 2, "TMNT")) song(18);
  if (index == 6) {
    // The general rule for the level's rooms stands before the named ones: an Arcade first gets 6
    // and then 10. Moved below them, it would overwrite their songs.
    if (TemplateIs(f, i, 4, 0) || TemplateIs(f, i, 4, 1)) song(6);
    if (TemplateIs(f, i, 4, 3, "Exit")) song(7);
    if (TemplateIs(f, i, 4, 1, "Arcade")) song(10);
    if (TemplateIs(f, i, 4, 1, "Store")) song(8);
    if (TemplateIs(f, i, 4, 1, "Pub")) song(9);
  }
  if (index == 10) {
    if (TemplateIs(f, i, 5, 1, "Store")) song(8);
    // The table is indexed row first. Cells 1, 5 and 8 or more give song 7, even over the Store's
    // 8 from the line above.
    const Value cell = f.Global(MainTemplates_Mine)[f.Member(room, GridY).Int()][f.Member(room, GridX).Int()];
    if (cell == 1 || cell == 5 || cell >= 8) song(7);
  }
}

// The ceiling tile of a level: column 8 of the level's band.
Value CeilingTile(RoutineFrame& f, const Value& index) { return f.Call(GetTileID, 8, Value(4) + (index - 1) * 6 + 2); }

void DrawCeiling(RoutineFrame& f, const Value& room, const Value& index) {
  // The room's tile corner is passed twice, followed by the opposite corner, which is the first
  // one plus the room's size in tiles.
  const Value tx = f.Member(room, TileX), ty = f.Member(room, TileY);
  f.Call(Dungeon_Draw_Ceiling, CeilingTile(f, index), tx, ty, tx, ty, tx + f.Member(room, TileW),
         ty + f.Member(room, TileH));
}

// A room whose random objects failed: its instances of the listed objects and its tiles go.
void CleanRoom(RoutineFrame& f, const Value& room) {
  const Value x0 = f.Member(room, x), y0 = f.Member(room, y);
  const Value list = f.Call(ds_list_create);
  for (int o : kRoomCleanupObjects) f.Call(ds_list_add, list, o);
  const int n = f.Call(ds_list_size, list).Int();
  const Value found = f.Call(ds_list_create);
  for (int j = 0; j < n; ++j) {
    // collision_rectangle_list appends to the list it is given. Without this, instances found for
    // the previous object would still be at the front and the count would no longer match them.
    f.Call(ds_list_clear, found);
    const Value o = f.Call(ds_list_find_value, list, j);
    // The rectangle is kept inside the room's edges. For a 1 x 1 room at x = 256 it runs from
    // 256.5 to 511, short of the neighbour that begins at 512.
    const int count = f.Call(collision_rectangle_list, x0 + 0.5, y0 + 0.5, x0 + f.Member(room, GridW) * 256 - 1,
                             y0 + f.Member(room, GridH) * 256 - 1, o, false, true, found, false)
                          .Int();
    for (int m = 0; m < count; ++m) f.Call(instance_destroy, f.Call(ds_list_find_value, found, m));
  }
  // Data structure lists live until they are destroyed, so both are released here.
  f.Call(ds_list_destroy, found);
  f.Call(ds_list_destroy, list);
  const Value tmid = f.Global(TMID);
  // Goes through all the tile maps in TMID, because the failed build may have painted on several
  // layers.
  const int layers = f.Call(array_length, tmid).Int();
  for (int j = 0; j < layers; ++j)
    f.Call(ClearTileBlock, tmid[j], x0, y0, f.Member(room, TileW), f.Member(room, TileH));
}

// Here i is the room's index in the plan, not its turn in the shuffled order, so rooms 0 and 1 get
// their fittings whenever they are built. The starfield below is made for each room passed in.
void LevelThirteenFeatures(RoutineFrame& f, const Value& room, int i) {
  const Value x0 = f.Member(room, x), y0 = f.Member(room, y);
  if (i == 0) {
    f.Call(instance_create_layer, x0 + 93, y0 + 60, "Objs_Upper", 136);
    f.Call(instance_create_layer, x0, y0, "ObjsFloor_Upper", 54);
    f.Call(DrawTileBlock, f.Global(TMID_Decor_Upper), x0 + 88, y0 + 16, 74, 0, 3, 4);
    f.Call(DrawTileBlock, f.Global(TMID_Decor_Upper), x0 + 144, y0 + 16, 77, 0, 3, 4);
  }
  if (i == 1) {
    f.Call(DrawTileBlock, f.Global(TMID_Decor_Upper), x0 + 88, y0 + 208, 80, 0, 3, 4);
    f.Call(DrawTileBlock, f.Global(TMID_Decor_Upper), x0 + 144, y0 + 208, 83, 0, 3, 4);
    // The values travel in a struct handed to instance_create_layer, which applies them before the
    // instance's Create event runs.
    Value boss = RoutineFrame::NewStruct();
    f.Member(boss, FloorLevel) = 1;
    f.Member(boss, ItemHolding) = -1;
    f.Member(boss, SectionID) = 0;
    f.Member(boss, RoomIndex) = i;
    f.Call(instance_create_layer, x0 + 128, y0 + 74, "ObjsHigher_Upper", oFinalBoss, boss);
  }
  Value starfield = RoutineFrame::NewStruct();
  f.Member(starfield, RoomH) = f.Member(room, height);
  f.Call(instance_create_layer, x0, y0, "Starfield", oStarfield, starfield);
  // Done again for each room of the level; showing a layer that is already visible changes
  // nothing.
  f.Call(layer_set_visible, f.Global(LayerID_Starfield), true);
}

// (level number)
BW_SCRIPT(Dungeon_InitLevel) {
  // Sets the result first, so that the early return on an error gives undefined as well.
  Return(Value());
  Call(Dungeon_Clear);
  // Has to come before LayOut, where the room maker is given nothing but an index.
  Global(Level) = New(Dungeon_CreateStruct_Level, Arg(0));
  const Value level = Global(Level);
  LayOut(*this, level);

  const Value index = Member(level, Index);
  // The tile row moves by 6 per level: level 1 gives 4 + 0 + 2 = 6 and level 3 gives 4 + 12 + 2 =
  // 18. The trim lies two rows further on, at 8 and 20.
  Global(CarpetTileBase) = Call(GetTileID, 111, Value(4) + (index - 1) * 6 + 2);
  Global(CarpetTileTrim) = Call(GetTileID, 110, Value(4) + (index - 1) * 6 + 4);

  // Holds the indices 0 to RoomCount - 1 in random order, so each room gets one turn.
  const Value order = Call(ds_list_create_sequence_shuffled, 0, Member(level, RoomCount) - 1);
  // Counts the failed builds of the room now in hand; it returns to 0 as soon as a room is done.
  int builds = 0;
  for (int k = 0; k < Member(level, RoomCount).Int(); ++k) {
    const int i = Call(ds_list_find_value, order, k).Int();
    // Rooms of class 9, subclass 0 are passed over, getting neither template nor paint, unless the
    // room is the boss room of a boss level.
    if (TemplateIs(*this, i, 9, 0) &&
        !(Member(level, IsBossLevel).Truthy() && Member(level, RoomIndex_Boss) == i)) {
      builds = 0;
      continue;
    }
    Global(SpawnedBlocks) = false;
    const Value room = Member(level, Rooms)[i];
    Member(room, Template) = Call(RoomTemplates_Pick, i);

    // The limit is tested before building. Sixteen failures in a row are possible, and the next
    // turn stops here instead of starting a seventeenth build.
    if (Member(room, Template) == -1 || builds >= kMaxRoomBuilds) {
      Call(Error, "Error: Cannot generate level", true);
      return;
    }
    Call(Map_GenerateRoomSprite, i);
    RoomSettings(*this, level, i);
    Call(Dungeon_Draw_Floors, i);
    Call(Dungeon_Draw_Walls, i);
    // Level 0, level 13 and rooms of class 4, subclass 0 are left without the level's ceiling.
    if (index != 0 && !TemplateIs(*this, i, 4, 0) && index != 13) DrawCeiling(*this, room, index);
    Call(Dungeon_Draw_ExtraCeilings, i);
    Call(Dungeon_CreateDoors, i);
    Call(Dungeon_Draw_Carpets, i);
    Call(Dungeon_Draw_CarpetsFull, i);
    Call(Dungeon_Draw_Pit, i);
    Call(Dungeon_Draw_Holes, i);
    // This flag and the ones below are cleared right before the step they belong to, so nothing
    // carries over from the previous room or from a failed build of this one.
    Global(SpawnedWater) = false;
    Call(Dungeon_Draw_Water, i);
    Call(Dungeon_Draw_Stairs, i);
    Global(SpawnedMovingFloors) = false;
    Call(Dungeon_Draw_FloorObjs, i);
    Global(Switch_Add) = false;
    Global(Switch_Spawned) = false;
    Call(Dungeon_Draw_SpecialObjs_Forced, i);
    Call(SpawnBoss, i);
    // Runs after the forced objects and the boss, so the random objects have to fit around what is
    // already placed. Any result other than true counts as a failure.
    const Value ok = Call(Dungeon_Draw_SpecialObjs, i);
    if (ok != true) {
      // Cleared and built again from the template pick on; the build count bounds the retries.
      CleanRoom(*this, room);
      // Cancels the loop's own ++k, so the next turn takes the same room again and picks a
      // template anew.
      --k;
      ++builds;
      // Empties the list of taken places; otherwise the new build would start with the claims of
      // the failed one.
      Member(room, UsedSpace) = Array({});
      continue;
    }
    builds = 0;
    // Comes after the retry check, so wall decoration is drawn once, for the build that is kept.
    Call(Dungeon_Draw_WallDecor, i);
    if (index == 13) LevelThirteenFeatures(*this, room, i);
  }

  Call(Map_Init);
  Call(Dungeon_InitDoors);
  Call(ds_list_destroy, order);
  Call(Tavin_SetStartingPos);
  // Level 0 places its instance at (-100, -100), outside the visible area, and starts no song at
  // the end.
  if (index == 0) {
    Call(instance_create_layer, -100, -100, "System", 156);
  } else if (index == 1) {
    // The gain is changed only while the rain is playing; it moves to 0.3 over 200 milliseconds.
    if (Call(audio_is_playing, Global(RainSound)).Truthy()) Call(audio_sound_gain, Global(RainSound), 0.3, 200);
    Global(StatsToAdd)[0] = Global(StatsToAdd)[0] + 1;
    CallMethod(Member(Value(oRender), FadeIn));
  }
  Call(input_clear_momentary, true);
  if (index > 0) Call(Music_Play, Global(Music_LevelSongIndex)[index.Int()]);
}

// (level number): the one-room floor between two floors, on which a continued game resumes.
BW_SCRIPT(Dungeon_InitSaveLevel) {
  Return(Value());
  Call(Dungeon_Clear);
  Global(Level) = New(Dungeon_CreateStruct_Level, Arg(0));
  const Value level = Global(Level);
  const int i = 0;
  const Value r = Member(Member(level, DungeonTemplate), Rooms)[i];
  // One cell is enough for the single room, so this path has no handling for rooms two cells wide
  // or tall.
  Member(level, Map_RoomIndex)[Member(r, GridY).Int()][Member(r, GridX).Int()] = 0;
  Member(level, Rooms)[i] = New(Dungeon_CreateStruct_Room, i);
  const Value room = Member(level, Rooms)[i];
  Member(room, Template) = Call(RoomTemplates_Pick, i);
  // Unlike the ordinary build the save build was not meant to miss a template; a missing one is
  // reported the same way rather than read as a struct.
  if (Member(room, Template) == -1) {
    Call(Error, "Error: Cannot generate level", true);
    return;
  }
  // Just the name and the lighting are taken over. The forced themes and the room's song, which
  // RoomSettings would write, are not set on this path.
  Member(room, TemplateName) = Member(Member(room, Template), name);
  Member(room, Lighting) = Call(Lighting_GetRoomStatus, i);
  Call(Map_GenerateRoomSprite, i);
  Call(Dungeon_Draw_Floors, i);
  Call(Dungeon_Draw_Walls, i);
  // Drawn without the level and class conditions of the ordinary build.
  DrawCeiling(*this, room, Member(level, Index));
  Call(Dungeon_Draw_ExtraCeilings, i);
  Call(Dungeon_CreateDoors, i);
  // Forced objects are the only ones placed here, so there is nothing random to fail and no need
  // for a loop.
  Call(Dungeon_Draw_SpecialObjs_Forced, i);
  Call(Map_Init);
  Call(Dungeon_InitDoors);
  Call(Tavin_SetStartingPos);
  // Ends the function; unlike the ordinary build, this one starts no music.
  Call(input_clear_momentary, true);
}

}  // namespace bw::game::level_build

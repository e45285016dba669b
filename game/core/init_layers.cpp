// InitLayers: the dungeon room's named layers and their tilemaps, looked up once per entry into the
// room and kept in globals so the rest of the game addresses them by id; then the tile layers'
// draw hooks (the palette and lighting set-up of each tile layer).

#include "game/core/routine.h"

namespace bw::game::init_layers {

BW_FUNCTION(layer_get_id);
BW_FUNCTION(layer_tilemap_get_id);
BW_FUNCTION(layer_script_begin);
BW_FUNCTION(layer_script_end);
// The five draw scripts are not called in InitLayers. It takes each one as a value through
// ScriptAsset and hands it to layer_script_begin or layer_script_end.
BW_FUNCTION(PixelRender_Tiles_Ceiling);
BW_FUNCTION(PixelRender_Tiles_Simple);
BW_FUNCTION(PixelRender_Tiles_Floor_Upper);
BW_FUNCTION(PixelRender_Tiles_Floor_Lower);
BW_FUNCTION(PixelRender_Tiles_End);

// The part after LayerID_ is the exact layer name that InitLayers looks up. The test builds the
// global's name from the layer's name in the same way, so a renamed layer needs both changed
// together.
BW_VAR(LayerID_System);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(LayerID_Tiles_Ceiling);
BW_VAR(LayerID_Tiles_Highest);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_Tiles_Higher);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_ObjsFloor_Upper);
BW_VAR(LayerID_ObjsDoors_Upper);
BW_VAR(LayerID_Tiles_Decor_Upper);
BW_VAR(LayerID_Tiles_Walls_Upper);
BW_VAR(LayerID_Tiles_StairMonumentsDecor);
BW_VAR(LayerID_Tiles_StairMonuments);
BW_VAR(LayerID_Tiles_Water_Upper);
BW_VAR(LayerID_Tiles_Floor_Upper);
BW_VAR(LayerID_ObjsHigher_Lower);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(LayerID_ObjsFloor_Lower);
BW_VAR(LayerID_ObjsDoors_Lower);
BW_VAR(LayerID_Tiles_Decor_Lower);
BW_VAR(LayerID_Tiles_Walls_Lower);
BW_VAR(LayerID_Tiles_Water_Lower);
BW_VAR(LayerID_Tiles_Floor_Lower);
BW_VAR(LayerID_Tiles_Pit);
BW_VAR(LayerID_Tiles_Lava);
BW_VAR(LayerID_Starfield);

// These names follow the layers less evenly: layer Tiles_Decor_Upper gives TMID_Decor_Upper, while
// Tiles_Ceiling, Tiles_Highest and Tiles_Higher keep the Tiles_ part. The object layers, System
// and Starfield have no tilemap global.
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_StairMonumentsDecor);
BW_VAR(TMID_StairMonuments);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Pit);
BW_VAR(TMID_Lava);
// The same tilemap ids again, as one array indexed by height in the stack, for code that picks a
// tile layer by number.
BW_VAR(TMID);

// Works in four steps that each read globals filled by an earlier one: layer ids, tilemap ids, the
// TMID table, then the hooks. The room's layers and tilemaps have to exist before the call. A
// later call overwrites every id, which a new room needs because its layers and tilemaps have ids
// of their own.
BW_SCRIPT(InitLayers) {
  Global(LayerID_System) = Call(layer_get_id, "System");
  Global(LayerID_ObjsHighest) = Call(layer_get_id, "ObjsHighest");
  Global(LayerID_Tiles_Ceiling) = Call(layer_get_id, "Tiles_Ceiling");
  Global(LayerID_Tiles_Highest) = Call(layer_get_id, "Tiles_Highest");
  Global(LayerID_ObjsHigher_Upper) = Call(layer_get_id, "ObjsHigher_Upper");
  Global(LayerID_Tiles_Higher) = Call(layer_get_id, "Tiles_Higher");
  Global(LayerID_Objs_Upper) = Call(layer_get_id, "Objs_Upper");
  Global(LayerID_ObjsFloor_Upper) = Call(layer_get_id, "ObjsFloor_Upper");
  Global(LayerID_ObjsDoors_Upper) = Call(layer_get_id, "ObjsDoors_Upper");
  Global(LayerID_Tiles_Decor_Upper) = Call(layer_get_id, "Tiles_Decor_Upper");
  Global(LayerID_Tiles_Walls_Upper) = Call(layer_get_id, "Tiles_Walls_Upper");
  Global(LayerID_Tiles_StairMonumentsDecor) = Call(layer_get_id, "Tiles_StairMonumentsDecor");
  Global(LayerID_Tiles_StairMonuments) = Call(layer_get_id, "Tiles_StairMonuments");
  Global(LayerID_Tiles_Water_Upper) = Call(layer_get_id, "Tiles_Water_Upper");
  Global(LayerID_Tiles_Floor_Upper) = Call(layer_get_id, "Tiles_Floor_Upper");
  Global(LayerID_ObjsHigher_Lower) = Call(layer_get_id, "ObjsHigher_Lower");
  Global(LayerID_Objs_Lower) = Call(layer_get_id, "Objs_Lower");
  Global(LayerID_ObjsFloor_Lower) = Call(layer_get_id, "ObjsFloor_Lower");
  Global(LayerID_ObjsDoors_Lower) = Call(layer_get_id, "ObjsDoors_Lower");
  Global(LayerID_Tiles_Decor_Lower) = Call(layer_get_id, "Tiles_Decor_Lower");
  Global(LayerID_Tiles_Walls_Lower) = Call(layer_get_id, "Tiles_Walls_Lower");
  Global(LayerID_Tiles_Water_Lower) = Call(layer_get_id, "Tiles_Water_Lower");
  Global(LayerID_Tiles_Floor_Lower) = Call(layer_get_id, "Tiles_Floor_Lower");
  Global(LayerID_Tiles_Pit) = Call(layer_get_id, "Tiles_Pit");
  Global(LayerID_Tiles_Lava) = Call(layer_get_id, "Tiles_Lava");
  Global(LayerID_Starfield) = Call(layer_get_id, "Starfield");

  // Reads the layer ids stored just above, so this block has to stay below them; moved up, it
  // would look up tilemaps with the ids of the previous room, or with none at all.
  Global(TMID_Tiles_Ceiling) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Ceiling));
  Global(TMID_Tiles_Highest) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Highest));
  Global(TMID_Tiles_Higher) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Higher));
  Global(TMID_Decor_Upper) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Decor_Upper));
  Global(TMID_Walls_Upper) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Walls_Upper));
  Global(TMID_StairMonumentsDecor) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_StairMonumentsDecor));
  Global(TMID_StairMonuments) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_StairMonuments));
  Global(TMID_Water_Upper) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Water_Upper));
  Global(TMID_Floor_Upper) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Floor_Upper));
  Global(TMID_Decor_Lower) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Decor_Lower));
  Global(TMID_Walls_Lower) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Walls_Lower));
  Global(TMID_Water_Lower) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Water_Lower));
  Global(TMID_Floor_Lower) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Floor_Lower));
  Global(TMID_Pit) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Pit));
  Global(TMID_Lava) = Call(layer_tilemap_get_id, Global(LayerID_Tiles_Lava));

  // Bottom layer (lava) to top (ceiling); positions 3 and 8 are never written and read as 0.
  Global(TMID)[0] = Global(TMID_Lava);
  // The distance from a lower layer to its upper twin is not constant, because the two stair
  // layers sit at 10 and 11. Floor goes from 2 to 7 and water from 4 to 9, both 5 apart, but walls
  // go from 5 to 12 and decor from 6 to 13, both 7 apart. Code cannot get from one level to the
  // other by adding one fixed number.
  Global(TMID)[1] = Global(TMID_Pit);
  Global(TMID)[2] = Global(TMID_Floor_Lower);
  Global(TMID)[4] = Global(TMID_Water_Lower);
  Global(TMID)[5] = Global(TMID_Walls_Lower);
  Global(TMID)[6] = Global(TMID_Decor_Lower);
  Global(TMID)[7] = Global(TMID_Floor_Upper);
  Global(TMID)[9] = Global(TMID_Water_Upper);
  Global(TMID)[10] = Global(TMID_StairMonuments);
  Global(TMID)[11] = Global(TMID_StairMonumentsDecor);
  Global(TMID)[12] = Global(TMID_Walls_Upper);
  Global(TMID)[13] = Global(TMID_Decor_Upper);
  Global(TMID)[14] = Global(TMID_Tiles_Higher);
  Global(TMID)[15] = Global(TMID_Tiles_Highest);
  // The highest position written, which makes the array 17 long, with the unwritten 3 and 8
  // counted in.
  Global(TMID)[16] = Global(TMID_Tiles_Ceiling);

  // A hook is the script asset itself as a value, not a method bound to an instance.
  const Value ceiling = ScriptAsset(PixelRender_Tiles_Ceiling);
  // Shared by seven layers: the pit, both walls, both decor layers, Higher and Highest.
  const Value simple = ScriptAsset(PixelRender_Tiles_Simple);
  // Covers the two stair layers as well as the upper floor and water, so the stairs are drawn with
  // the same set-up as the upper floor.
  const Value floorUpper = ScriptAsset(PixelRender_Tiles_Floor_Upper);
  const Value floorLower = ScriptAsset(PixelRender_Tiles_Floor_Lower);
  // One end hook serves every layer in the table, which is why the rows carry a begin hook and no
  // end hook.
  const Value end = ScriptAsset(PixelRender_Tiles_End);
  // The lava layer gets no hooks.
  const struct {
    // Refers to the global's name, not to its value; the id is read later, inside the loop.
    VariableName& layer;
    // Refers to one of the local values above, so the table is valid just for the length of this
    // call and must not be kept beyond it.
    const Value& begin;
  } hooks[] = {
      {LayerID_Tiles_Ceiling, ceiling},          {LayerID_Tiles_Highest, simple},
      {LayerID_Tiles_Higher, simple},            {LayerID_Tiles_Decor_Upper, simple},
      {LayerID_Tiles_Walls_Upper, simple},       {LayerID_Tiles_StairMonuments, floorUpper},
      {LayerID_Tiles_StairMonumentsDecor, floorUpper}, {LayerID_Tiles_Water_Upper, floorUpper},
      {LayerID_Tiles_Floor_Upper, floorUpper},   {LayerID_Tiles_Decor_Lower, simple},
      {LayerID_Tiles_Walls_Lower, simple},       {LayerID_Tiles_Water_Lower, floorLower},
      {LayerID_Tiles_Floor_Lower, floorLower},   {LayerID_Tiles_Pit, simple},
  };
  // Each row names a different layer, so the order of the rows does not matter. A new tile layer
  // needs a row here to get hooks, besides its id, tilemap and TMID entries above.
  for (const auto& hook : hooks) {
    // The Tiles_Pit row, for example, reads the id in LayerID_Tiles_Pit, then gives that layer the
    // simple begin hook and the common end hook.
    const Value layer = Global(hook.layer);
    Call(layer_script_begin, layer, hook.begin);
    Call(layer_script_end, layer, end);
  }
}

}  // namespace bw::game::init_layers

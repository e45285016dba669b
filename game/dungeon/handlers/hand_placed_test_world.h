#pragma once
// Test support for the hand-placed object pass and its handlers: the painters' room world with
// the higher object layers, the objects the handlers create (without behaviour, unless a test
// gives one), and a room whose template holds the given "Objs" list.

#include <algorithm>
#include <string>
#include <vector>

#include "game/dungeon/painting/painting_test_world.h"

namespace bw::game::test {

namespace hand_placed_world {
inline BW_VAR(LargeMapItems);
inline BW_VAR(Xmas);
inline BW_VAR(Cursed);
inline BW_VAR(Switch_Add);
}  // namespace hand_placed_world

class HandPlacedWorld : public PaintingWorld {
 protected:
  void SetUp() override {
    PaintingWorld::SetUp();
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower", "System"}) AddLayer(name, 5);
    using namespace hand_placed_world;
    Glob(LargeMapItems) = CallScript("ds_list_create");
    Glob(Xmas) = false;
    Glob(Cursed) = false;
    Glob(Switch_Add) = false;
  }

  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs", "__Dungeon_Draw_SpecialObjs_Forced", "__Chance", "__Sign", "__Rods", "__Vuderedos", "__Rupees", "__Shop"}; }

  std::vector<TestObject> ExtraObjects() const override {
    std::vector<TestObject> objects;
    for (const auto& [index, name] : std::vector<std::pair<int32_t, const char*>>{
             {22, "oPlacedDecor"},   {48, "oCastleWallDoor"}, {67, "oDwarfWorker"},  {77, "oEnemy_Chicken"},
             {134, "oFairy_Health"}, {145, "oGemPondWater"},  {146, "oFrameDecor"},  {149, "oHouseDoor"},
             {173, "oItem_Fairy"},   {185, "oItem_Vuderedo_Main"}, {204, "oItem_Rupee"}, {209, "oItem_Treasure"},
             {226, "oMineCart"},     {235, "oNPC_OldLady"},   {253, "oPlacedUpper"}, {273, "oRodCharger"},
             {276, "oSaveTent"},     {278, "oShop"},          {279, "oShopKeeper"},  {280, "oShopCounter"},
             {281, "oSign"},         {282, "oSimonFrogs"},    {289, "oStoreSign"},   {303, "oTreasureLarge"},
             {342, "oWaterfall"},    {350, "oVillager_Elder"}})
      objects.push_back({index, name, kWallSprite, -1, {}});
    // The wall-like counter is a wall; the sign's own events make its blocker and dialogue grid.
    objects[19].parent = asset::oWall;
    objects[20].events = {{0, 0}};
    // The house door's own Create event gives it its passage; a test may stand one in for the shop's.
    objects[7].events = {{0, 0}};
    objects[17].events = {{0, 0}};
    return objects;
  }

  // Room 0 of a level of that number, its template holding `objs` (a JSON array's members).
  void RoomWithObjs(int level, const std::string& objs, const std::string& room = "") {
    LevelWithRoom(level, R"("Objs":[)" + objs + "]", room);
    for (const auto& [name, value] : std::vector<std::pair<const char*, Value>>{
             {"PotStyle", 0}, {"RodCharger", false}, {"ShopCount", 0}, {"CatacombGrave", false}})
      CallScript("variable_struct_set", {Global("Level"), name, value});
  }
  // One template object: its gid (none when negative), rectangle (room-relative) and the rest.
  static std::string Obj(int gid, double x, double y, double w, double h, const std::string& props = "",
                         const std::string& more = "") {
    std::string text = "{";
    if (gid >= 0) text += R"("gid":)" + std::to_string(gid) + ",";
    text += R"("x":)" + Num(x) + R"(,"y":)" + Num(y) + R"(,"width":)" + Num(w) + R"(,"height":)" + Num(h) +
            R"(,"rotation":0,"properties":[)" + props + "]";
    if (!more.empty()) text += "," + more;
    return text + "}";
  }
  static std::string Prop(const char* name, const std::string& jsonValue) {
    return std::string(R"({"name":")") + name + R"(","value":)" + jsonValue + "}";
  }
  static std::string Num(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }

  void RunPass(int room = 0) { Paint("Dungeon_Draw_SpecialObjs_Forced", {room}); }
  std::string RunPassReporting(int room = 0) { return PaintReporting("Dungeon_Draw_SpecialObjs_Forced", {room}); }

  // The instances of an object, in creation order.
  static std::vector<Value> All(int32_t object) {
    std::vector<Value> out;
    for (int i = 0, n = Count(object); i < n; ++i) out.push_back(Nth(object, i));
    std::sort(out.begin(), out.end(), [](const Value& a, const Value& b) { return a.Real() < b.Real(); });
    return out;
  }
  static double X(const Value& inst) { return Var(inst, "x").Real(); }
  static double Y(const Value& inst) { return Var(inst, "y").Real(); }
  static std::string LayerOf(const Value& inst) {
    return CallScript("layer_get_name", {Var(inst, "layer")}).Text();
  }
  // Walls (object 337) as (x, y, xscale, yscale), in creation order.
  struct Wall {
    double x, y, w, h;
    bool operator==(const Wall&) const = default;
  };
  static std::vector<Wall> Walls() {
    std::vector<Wall> out;
    for (const Value& w : All(asset::oWall))
      out.push_back({X(w), Y(w), Var(w, "image_xscale").Real(), Var(w, "image_yscale").Real()});
    return out;
  }
  static int64_t Lower(const char* kind, double x, double y) {
    return TileAt((std::string("TMID_") + kind + "_Lower").c_str(), x, y);
  }
};

}  // namespace bw::game::test

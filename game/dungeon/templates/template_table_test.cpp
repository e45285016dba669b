// The room template table: the file's checks (one report naming file, template and member), the
// door codes and zone codes a template's doors give, template fit by door code, the decks of
// template indexes, lookup by name and the room questions.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/game_test_world.h"
#include "runner/json/json_convert.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::template_table_test {

// Builds template files and levels as JSON text, parses them into runtime values, runs the game's
// scripts on them by name, and compares the fault text, codes, grids or picks that come back.
// TemplateTable holds the loaded world and the helpers, TemplatePicking adds a small table and
// level for the pickers, and GeneratedTemplates works on the template file of the build instead.
// The scripts take most of their input from globals such as Level, Templates_Room, its counts and
// the decks, so a test must set these before the call that reads them. Several scripts answer by
// changing the record they are given, which the tests then read back.
BW_FUNCTION(Data_InitDoorCoordinates);
BW_FUNCTION(ds_list_create);
BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);
BW_VAR(UnusedRoomTemplatesList);
BW_VAR(RoomTransformTypeList);
BW_VAR(Level);

// `more` is pasted in after the last fixed member, so it must begin with a comma, while
// `properties` is the inside of the list without its brackets. Nothing is escaped: a quote in a
// name would break the JSON. All eight codes are allowed, so a door added through `more` needs a
// code for each of them.
std::string Template(const std::string& name, const std::string& type = "", const std::string& more = "",
                     const std::string& properties = "") {
  return R"({"name":")" + name + R"(","type":")" + type + R"(","properties":[)" + properties +
         R"(],"width":256,"height":256,"SizeIndex":0,"RoomTransformationsAllowed":[true,true,true,true,true,true,true,true])" +
         more + "}";
}

// A door at position 1 (168, 16) of a one-cell room, and the codes it gives under every code.
const std::string kDoorAt1 =
    R"(,"Doors":[{"x":168,"y":16,"width":32,"height":8,"Position":1,"Location":"Top"}],)"
    R"("DoorCode":[1,1024,16,64,8,512,2,128],"ZoneCodes":[[[0,0,0,0]],[[0,0,0,0]],[[0,0,0,0]],[[0,0,0,0]],)"
    R"([[0,0,0,0]],[[0,0,0,0]],[[0,0,0,0]],[[0,0,0,0]]])";

// The smallest file the game accepts; `classes` replaces whole classes by their JSON.
std::string File(const std::map<int, std::string>& classes = {}, int count = 10) {
  // With no arguments this is the baseline that passes the check, so a fault seen after one class
  // is replaced comes from that replacement. A `count` of 9 leaves out the last class.
  std::string out = "[";
  for (int k = 0; k < count; ++k) {
    if (k > 0) out += ",";
    if (classes.count(k)) {
      // A replacement is the whole class, its outer list of subclasses included, and it wins over
      // the special shapes below. A replaced class 6, 7, 8 or 9 therefore has to bring what the
      // check demands of that class, unless the test wants the fault.
      out += classes.at(k);
    } else if (k == 7) {
      // Class 7 templates need the BuiltInSection property; the fault table below replaces this
      // with a plain template and expects a report on exactly that name.
      out += "[[" + Template("S", "", "", R"({"name":"BuiltInSection","value":1})") + "]]";
    } else if (k == 8) {
      // Class 8 must have eight subclasses, and none may be empty, so each gets one plain
      // template. The separator is written before every entry but the first.
      out += "[";
      for (int s = 0; s < 8; ++s) out += std::string(s ? "," : "") + "[" + Template("Special") + "]";
      out += "]";
    } else if (k == 6) {
      // A class-6 template must have a Spikes member, though the list may be empty.
      out += "[[" + Template("A6", "", kDoorAt1 + R"(,"Spikes":[])") + "]]";
    } else if (k == 9) {
      // Class 9 is checked for templates by name and type, so these pairs are not free to change:
      // without "North" of type "Start", for example, the check reports subclass 1.
      out += "[[" + Template("Default", "Boss") + "," + Template("Dozazid", "Boss") + "],[" +
             Template("South", "Start") + "," + Template("North", "Start") + "],[" + Template("TMNT") + "]]";
    } else {
      out += "[[" + Template("A" + std::to_string(k), "", kDoorAt1) + "]]";
    }
  }
  return out + "]";
}

// Fixture for tests that need the game's scripts but not its objects. The static helpers turn text
// into runtime values and back.
class TemplateTable : public test::GameWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load({}, nullptr, {"Data_CreateStruct_DoorCoordinate"}));
    // Has to follow Load, which sets up the world this call runs in. The door checks and door
    // codes tested here depend on the coordinates it prepares.
    f.Call(Data_InitDoorCoordinates);
  }
  static Value Parse(const std::string& text) {
    RValue out;
    out.flags = 0;
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and cannot
    // stand in a function that returns one. The text is printed so that a slip in a pasted
    // fragment can be found.
    EXPECT_TRUE(JSON_ParseText(&out, text.c_str())) << text;
    return Value::Adopt(out);
  }
  // Gives the fault report, or "" when the file passes. The second argument is the file name that
  // the reports start with. A result that is no text becomes a visible marker, since building a
  // std::string from a null pointer is undefined.
  static std::string Check(const std::string& text) {
    const Value r = CallScript("RoomTemplates_CheckFile", {Parse(text), "data_r"});
    return r.Text() != nullptr ? r.Text() : "<not a text>";
  }
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : "<not a text>"; }
  // The frame through which the tests call runtime functions directly and write the globals that
  // the scripts read.
  RoutineFrame f{nullptr, nullptr, "test"};
};

// Guards all the fault tests: if the baseline had a fault of its own, their reports could come
// from it and not from the member under test.
TEST_F(TemplateTable, TheSmallestCompleteFilePasses) { EXPECT_EQ(Check(File()), ""); }

TEST_F(TemplateTable, AHandPlacedObjectThePassCannotPlaceIsRefusedOnceTheFilePassesItsOwnChecks) {
  const auto withObjs = [](const std::string& objs) {
    // Class 3 keeps a valid door and codes here, so the object is the one thing left to refuse.
    return File({{3, "[[" + Template("Hall", "", kDoorAt1 + R"(,"Objs":[)" + objs + "]") + "]]"}});
  };
  EXPECT_EQ(Check(withObjs(R"({"gid":86,"x":0,"y":0,"width":16,"height":16,"rotation":0,"properties":[]})")), "");
  // Cells are 16 pixels wide: 48 / 16 gives 3 x 3, which is not among the sizes with a layout,
  // while the 16 x 16 object above is 1 x 1 and passes. The whole report is compared, so its
  // wording is fixed here.
  EXPECT_EQ(Check(withObjs(R"({"gid":86,"x":0,"y":0,"width":48,"height":48,"rotation":0,"properties":[]})")),
            "data_r: class 3, subclass 0, template 0 (\"Hall\"): member Objs[0] (gid 86) is 3 x 3 coin cells, a size "
            "with no coin layout (1 x 1, 5 x 5 or 3 x 7)");
}

TEST_F(TemplateTable, AFaultyFileGivesOneReportNamingFileTemplateAndMember) {
  // Makes class 3 a single template called "Bad". It has no doors unless `more` brings them.
  auto cls3 = [](const std::string& more, const std::string& properties = "") {
    return std::map<int, std::string>{{3, "[[" + Template("Bad", "", more, properties) + "]]"}};
  };
  // The door claims Position 1 but stands at x 40, where position 1 is at (168, 16).
  const std::string off = R"(,"Doors":[{"x":40,"y":16,"width":32,"height":8,"Position":1,"Location":"Top"}],"DoorCode":[1,1024,16,64,8,512,2,128])";
  std::string wrongCode = kDoorAt1;
  // The first entry, for the untransformed code, changes from 1 to 3. Position p is bit p - 1, so
  // 3 claims positions 1 and 2 while the template has a door only at 1. The 7 is the length of
  // "[1,1024".
  wrongCode.replace(wrongCode.find("[1,1024"), 7, "[3,1024");
  // One zone more than a section may hold; a section's zone codes have four places, as in
  // kDoorAt1.
  std::string fiveZones = R"(,"Sections":[{"Zones":[)";
  for (int z = 0; z < 5; ++z) fiveZones += std::string(z ? "," : "") + R"({"x":0,"y":0,"width":8,"height":8})";
  fiveZones += "]}]";
  // Each case breaks one rule, and `where` and `member` are pieces the report must contain.
  // Positions are numbered from 1 to 24, so 25 is refused. Split_MainSectionIDs of [0,3] with two
  // sections is blamed on entry 1, because there is no section 3. A width of 512 does not go with
  // SizeIndex 0, which the baseline pairs with 256 x 256. Member paths carry the index of the
  // faulty entry, as in Sections[1].Jails.
  const struct {
    std::map<int, std::string> classes;
    int count;
    const char *where, *member;
  } cases[] = {
      {cls3(off), 10, "class 3, subclass 0, template 0 (\"Bad\")", "member Doors[0] at (40, 16)"},
      {cls3(R"(,"Doors":[{"x":168,"y":16,"width":32,"height":8,"Position":25}])"), 10, "template 0", "Doors[0].Position"},
      {cls3(wrongCode), 10, "template 0", "DoorCode[0]"},
      {cls3(R"(,"Doors":[{"x":168,"y":16,"width":32,"height":8,"Position":1,"Location":"Left"}])"), 10, "template 0",
       "Doors[0].Location"},
      {cls3(fiveZones), 10, "template 0", "Sections[0].Zones holds more than four zones"},
      {cls3(R"(,"Split_MainSectionIDs":[0,3],"Sections":[{},{}])"), 10, "template 0", "Split_MainSectionIDs[1]"},
      {cls3(R"(,"WallsUpper":[{"x":"a","y":0,"width":8,"height":8}])"), 10, "template 0", "WallsUpper[0].x"},
      {cls3(R"(,"Objs":[{"x":0,"y":0,"width":8,"height":8,"rotation":45}])"), 10, "template 0", "Objs[0].rotation"},
      {cls3(R"(,"Sections":[{"Enemies":[{"x":0,"y":0,"width":8}]}])"), 10, "template 0", "Sections[0].Enemies[0].height"},
      {cls3(R"(,"Sections":[{},{"Jails":{}}])"), 10, "template 0", "Sections[1].Jails is not an array"},
      {cls3("", R"({"name":"ForceFloorTheme_Upper","value":1})"), 10, "template 0",
       "properties.ForceFloorTheme_Upper is given without ForceFloorTheme"},
      {cls3("", R"({"name":"ForceFloorTheme","value":16})"), 10, "template 0", "properties.ForceFloorTheme"},
      {cls3("", R"({"name":"ForceWallTheme","value":-3})"), 10, "template 0", "properties.ForceWallTheme"},
      // A name given twice: the first entry is the one the game reads.
      {cls3("", R"({"name":"ForceWallTheme","value":-3},{"name":"ForceWallTheme","value":2})"), 10, "template 0",
       "properties.ForceWallTheme"},
      {{{7, "[[" + Template("S") + "]]"}}, 10, "class 7, subclass 0, template 0", "BuiltInSection"},
      {{{2, "[[]]"}}, 10, "class 2", "has no template"},
      {{{8, "[[" + Template("Fairy") + "]]"}}, 10, "class 8", "eight special-room subclasses"},
      {{{9, "[[" + Template("Default", "Boss") + "," + Template("Dozazid", "Boss") + "],[" + Template("South", "Start") + "]]"}},
       10, "class 9, subclass 1", "\"North\" of type \"Start\""},
      {{}, 9, "data_r:", "ten template classes"},
      {{{4, R"([[{"name":"W","type":"","properties":[],"width":512,"height":256,"SizeIndex":0,"RoomTransformationsAllowed":[]}]])"}},
       10, "class 4", "width, height"},
  };
  for (const auto& c : cases) {
    const std::string fault = Check(File(c.classes, c.count));
    // rfind with start 0 can match only at the beginning, so this is a prefix test: each report
    // opens with the file's name.
    EXPECT_EQ(fault.rfind("data_r:", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.where), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.member), std::string::npos) << fault;
  }
  // The mirror of the duplicate case in the table: the valid 2 comes first, so the -3 behind it is
  // no fault. GetPropertyValue follows the same rule and returns the first entry of a name.
  EXPECT_EQ(Check(File(cls3("", R"({"name":"ForceWallTheme","value":2},{"name":"ForceWallTheme","value":-3})"))), "");
}

TEST_F(TemplateTable, HandPlacedObjectsNeedANumberTypeAndNoLevelBandOnLevelZero) {
  const auto objs = [](const std::string& list) { return R"(,"Objs":[)" + list + "]"; };
  const auto cls3 = [&](const std::string& list) {
    return std::map<int, std::string>{{3, "[[" + Template("Bad", "", objs(list)) + "]]"}};
  };
  // Level 0 builds its rooms from the start templates.
  const auto start = [&](const std::string& list) {
    // The replacement covers the whole class, so the boss templates and "North" are repeated to
    // keep the other class-9 checks satisfied. The objects go into "South", which the reports must
    // then name.
    return std::map<int, std::string>{{9, "[[" + Template("Default", "Boss") + "," + Template("Dozazid", "Boss") + "],[" +
                                              Template("South", "Start", objs(list)) + "," + Template("North", "Start") +
                                              "]]"}};
  };
  // The members shared by all objects, left without braces so that each case can add its own gid
  // and type.
  const std::string box = R"("x":0,"y":0,"width":16,"height":24,"rotation":0,"properties":[])";
  // Two rules are tried. Some gids need a type that reads as a number: "2" and "1.5" pass, "x" and
  // the empty text are refused, and a missing type has a message of its own. Others, such as 272
  // and 226, pass without one. The start templates further refuse gids that stamp from the level
  // band, here 269 and 223. Where two objects are listed, the first is valid, which shows that the
  // report counts to the right entry.
  const struct {
    std::map<int, std::string> classes;
    const char* fault;  // "" when the file passes
  } cases[] = {
      {cls3("{" + box + R"(,"gid":186,"type":"2"})"), ""},
      {cls3("{" + box + R"(,"gid":159,"type":"1.5"},{)" + box + R"(,"gid":158,"type":"x"})"), "Objs[1].type is not a number"},
      {cls3("{" + box + R"(,"gid":189})"), "member Objs[0] has no type, the number of the piece's style"},
      {cls3("{" + box + R"(,"gid":186,"type":"1"},{)" + box + R"(,"gid":160})"), "member Objs[1] has no type"},
      {cls3("{" + box + R"(,"gid":165,"type":""})"), "Objs[0].type is not a number"},
      {cls3("{" + box + R"(,"gid":272},{)" + box + R"(,"gid":226,"type":"Fitting"})"), ""},
      {start("{" + box + R"(,"gid":224,"type":"Light"},{)" + box + R"(,"gid":236})"), ""},
      {start("{" + box + R"(,"gid":269})"), "(\"South\"): member Objs[0] stamps from the level band"},
      {start("{" + box + R"(,"gid":236},{)" + box + R"(,"gid":223,"type":"light"})"), "member Objs[1] stamps from the level band"},
  };
  for (const auto& c : cases) {
    const std::string fault = Check(File(c.classes));
    // A passing case needs its own branch: find("") succeeds on any text, so a search for the
    // empty fault would accept every report.
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

TEST_F(TemplateTable, DoorCodesAreTheDoorPositionsOfEachAllowedCode) {
  // Three doors: (168, 16) is position 1, (152, 40) is position 13, and (3, 3) is no door place at
  // all. Only codes 0 and 1 are allowed.
  const Value t = Parse(R"({"SizeIndex":0,"RoomTransformationsAllowed":[true,true,false,false,false,false,false,false],
    "Doors":[{"x":168,"y":16,"width":32,"height":8},{"x":152,"y":40,"width":32,"height":8},{"x":3,"y":3,"width":8,"height":8}],
    "Sections":[{"Zones":[{"x":160,"y":0,"width":64,"height":20},{"x":100,"y":48,"width":60,"height":40}]}]})");
  // The script writes its results into the record it is given, so they are read back from `t`.
  CallScript("RoomTemplates_Parse_GenerateDoorCodes", {t});
  const Value code = CallScript("variable_struct_get", {t, "DoorCode"});
  // Untransformed, positions 1 and 13 are bits 0 and 12: 1 + 4096. Under code 1 the same doors
  // land on positions 11 and 23, bits 10 and 22: 1024 + 4194304. Codes that are not allowed stay
  // 0.
  const double expected[8] = {1 + 4096, 1024 + 4194304, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(code[k].Real(), expected[k]) << k;
  const Value doors = CallScript("variable_struct_get", {t, "Doors"});
  EXPECT_EQ(CallScript("variable_struct_get", {doors[1], "Position"}).Real(), 13);
  EXPECT_EQ(Text(CallScript("variable_struct_get", {doors[1], "Location"})), "Top");
  // A door that matches no place gets no Position and adds no bit to any code; the script does not
  // stop on it.
  EXPECT_FALSE(CallScript("variable_struct_exists", {doors[2], "Position"}).Truthy());
  const Value zones = CallScript("variable_struct_get", {t, "ZoneCodes"});
  // Indexed by code, section and zone. The first zone spans x 160 to 224 and y 0 to 20, so it
  // overlaps the door at (168, 16) but not the one at y 40.
  EXPECT_EQ(zones[0][0][0].Real(), 1);
  // The second door ends at y 40 + 8 = 48, exactly where this zone begins, so contact along an
  // edge is enough.
  EXPECT_EQ(zones[0][0][1].Real(), 4096);
  EXPECT_EQ(zones[1][0][0].Real(), 1024);
  EXPECT_EQ(zones[1][0][1].Real(), 4194304);
  EXPECT_EQ(zones[2][0][0].Real(), 0);
  // The section has two zones, but the row still has four places and the unused ones read 0.
  EXPECT_EQ(zones[0][0][3].Real(), 0);

  // Without sections there is no zone to touch: the zone sets stay empty.
  const Value plain = Parse(R"({"SizeIndex":0,"RoomTransformationsAllowed":[true,false,false,false,false,false,false,false],
    "Doors":[{"x":168,"y":16,"width":32,"height":8}]})");
  CallScript("RoomTemplates_Parse_GenerateDoorCodes", {plain});
  EXPECT_EQ(CallScript("variable_struct_get", {plain, "DoorCode"})[0].Real(), 1);
  EXPECT_EQ(CallScript("variable_struct_get", {plain, "ZoneCodes"})[0][0][0].Real(), 0);

  // With no doors neither member is written, so code that reads them has to ask first whether they
  // exist.
  const Value bare = Parse(R"({"SizeIndex":0,"RoomTransformationsAllowed":[true,true,true,true,true,true,true,true],"Doors":[]})");
  CallScript("RoomTemplates_Parse_GenerateDoorCodes", {bare});
  EXPECT_FALSE(CallScript("variable_struct_exists", {bare, "DoorCode"}).Truthy());
  EXPECT_FALSE(CallScript("variable_struct_exists", {bare, "ZoneCodes"}).Truthy());
}

TEST_F(TemplateTable, ObjectGridsMarkTheCellsTheirLayersCoverAndKeepEarlierMarks) {
  // A grid has 32 x 32 cells of 8 pixels, covering a room of 256 x 256. The first index is the
  // row.
  std::string rows;
  for (int r = 0; r < 32; ++r) {
    rows += r ? ",[" : "[";
    for (int c = 0; c < 32; ++c) rows += c ? ",false" : "false";
    rows += "]";
  }
  // The template has no ExtraCeilings layer although there is a grid for it, which tries the case
  // of a grid with nothing to mark.
  f.Global(Level) = Parse(R"({"Rooms":[{"Template":{"WallsUpper":[{"x":40,"y":8,"width":24,"height":16}],
      "OutOfBounds":[{"x":0,"y":0,"width":12,"height":8}]},
      "TemplateObjGrid":{"OutOfBounds":[)" + rows + R"(],"ExtraCeilings":[)" + rows + R"(],"WallsUpper":[)" + rows + "]}}]}");
  const Value grids = CallScript("variable_struct_get", {CallScript("variable_struct_get", {Global("Level"), "Rooms"})[0], "TemplateObjGrid"});
  const Value walls = CallScript("variable_struct_get", {grids, "WallsUpper"});
  // `walls` refers to the same array as the level's record, so this mark is there when the script
  // runs.
  walls[0].Set(0, true);  // a mark from an earlier call
  CallScript("RoomTemplates_Parse_GenerateObjGrids", {0});
  int marked = 0;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) marked += walls[r][c].Truthy();
  // The wall at (40, 8), 24 wide and 16 high, covers columns 5 to 7 and rows 1 and 2, which is six
  // cells; the seventh is the mark set beforehand. Counting the whole grid also shows that no
  // other cell was touched.
  EXPECT_EQ(marked, 7);
  for (int r : {1, 2})
    for (int c : {5, 6, 7}) EXPECT_TRUE(walls[r][c].Truthy()) << r << "," << c;
  EXPECT_TRUE(walls[0][0].Truthy());
  // A width of 12 covers a second, partial column.
  const Value bounds = CallScript("variable_struct_get", {grids, "OutOfBounds"});
  EXPECT_TRUE(bounds[0][1].Truthy());
  // The area ends at x 12, inside column 1, so column 2, which starts at x 16, stays clear.
  EXPECT_FALSE(bounds[0][2].Truthy());
  EXPECT_FALSE(CallScript("variable_struct_get", {grids, "ExtraCeilings"})[0][0].Truthy());
}

TEST_F(TemplateTable, DoorLevelsAndPropertiesAndTurnedObjects) {
  const struct {
    int x, y, level;
  } levels[] = {{16, 112, 1}, {240, 472, 1}, {152, 40, 0}, {448, 368, 0}, {216, 56, 1}};
  // 1 stands for the upper floor level and 0 for the lower: (152, 40) is the place that the
  // door-code test numbers 13, the first of the lower twelve.
  for (const auto& c : levels) EXPECT_EQ(CallScript("RoomTemplates_GetDoorLevel", {c.x, c.y}).Real(), c.level);

  const Value props = Parse(R"([{"name":"A","value":1},{"name":"B","value":-1},{"name":"A","value":2}])");
  EXPECT_EQ(CallScript("GetPropertyValue", {props, "A"}).Real(), 1);
  // The stored value happens to be -1, the same answer as for a name that is absent or a list that
  // is undefined. A caller cannot tell these apart by the result.
  EXPECT_EQ(CallScript("GetPropertyValue", {props, "B"}).Real(), -1);
  EXPECT_EQ(CallScript("GetPropertyValue", {props, "C"}).Real(), -1);
  EXPECT_EQ(CallScript("GetPropertyValue", {Value(), "A"}).Real(), -1);
  CallScript("SetPropertyValue", {props, "A", 7});
  // Setting a name that is not in the list adds nothing, so reading "C" afterwards still gives -1.
  // Setting "A" changes its first entry only, and the second keeps its 2.
  CallScript("SetPropertyValue", {props, "C", 7});
  EXPECT_EQ(CallScript("GetPropertyValue", {props, "A"}).Real(), 7);
  EXPECT_EQ(CallScript("variable_struct_get", {props[2], "value"}).Real(), 2);
  EXPECT_EQ(CallScript("GetPropertyValue", {props, "C"}).Real(), -1);

  // The object turns about its top left corner, (100, 40), and the result is the upright box it
  // then covers. At 90 degrees the height of 32 extends to the left: x = 100 - 32 = 68, and the
  // sides swap. At -90 the width of 16 extends upwards: y = 40 - 16 = 24. At 180 both apply
  // without a swap: x = 100 - 16 = 84 and y = 40 - 32 = 8.
  const struct {
    int rotation, x, y, w, h;
  } turns[] = {{90, 68, 40, 32, 16}, {-90, 100, 24, 32, 16}, {180, 84, 8, 16, 32}, {0, 100, 40, 16, 32}};
  for (const auto& c : turns) {
    const Value o = Parse(R"({"x":100,"y":40,"width":16,"height":32,"rotation":)" + std::to_string(c.rotation) + "}");
    CallScript("RoomTemplates_FixObjRotation", {o});
    EXPECT_EQ(CallScript("variable_struct_get", {o, "x"}).Real(), c.x) << c.rotation;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "y"}).Real(), c.y) << c.rotation;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "width"}).Real(), c.w) << c.rotation;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "height"}).Real(), c.h) << c.rotation;
  }
}

// The table of one class-8 subclass, and a level of the given number with one room.
class TemplatePicking : public TemplateTable {
 protected:
  // `count` must equal the number of templates in the text, because the decks are dealt from the
  // count and the index drawn is then used on the list.
  void Tables(int subclass, const std::string& templates, int count) {
    f.Global(Templates_Room)[8][subclass] = Parse(templates);
    f.Global(Templates_Room_Count)[8][subclass] = count;
    for (int s = 0; s < 8; ++s) {
      // PickSpecial tries a subclass twice its count times, so a count of 0 makes it pass over the
      // subclasses that have no templates here.
      if (s != subclass) f.Global(Templates_Room_Count)[8][s] = 0;
      // Every subclass needs a list of its own, since RoomTemplate_GetNextIndex destroys an empty
      // deck before it makes the next. Starting empty forces a fresh shuffle from the new count on
      // the first draw.
      f.Global(UnusedRoomTemplatesList)[8][s] = f.Call(ds_list_create);
    }
  }
  // `room` is pasted between the list's brackets, so it may hold several records separated by
  // commas. The three flags start false, as if no such special room had been given out on this
  // level.
  void LevelWithRoom(int index, const std::string& room) {
    f.Global(Level) = Parse(R"({"Index":)" + std::to_string(index) +
                            R"(,"FairyRoom":false,"GemPondRoom":false,"LargeTreasureRoom":false,"Rooms":[)" + room + "]}");
  }
};

TEST_F(TemplatePicking, ATemplateFitsWhenItsUntransformedCodeOffersEveryNeededDoor) {
  // Level 10 draws only subclass 6, with no chance involved.
  const struct {
    // `offered` becomes the template's code 0 and `needed` the room's code. The room fits when
    // offered & needed equals needed: 0b011 & 0b101 is 0b001, so one door is missing, whereas
    // extra doors, as in 0b111, do no harm.
    double offered, needed;
    bool fits;
  } cases[] = {{0b111, 0b101, true}, {0b101, 0b101, true}, {0b011, 0b101, false}, {0, 1, false}, {4096, 4096, true}};
  for (const auto& c : cases) {
    // The second code offers all 24 positions. If the pick looked at transformed codes too, the
    // cases that should fail would fit.
    Tables(6, R"([{"name":"X","DoorCode":[)" + std::to_string(int64_t(c.offered)) + ",16777215,0,0,0,0,0,0]}]", 1);
    // FairyOrGemPond is false, so the subclass has to come from the shuffled list, and the -1 must
    // be replaced by 6 when the template fits.
    LevelWithRoom(10, R"({"TemplateSubClass":-1,"TemplateIndex":0,"FairyOrGemPond":false,"Doors":[{"Status":0}],"DoorCode":)" +
                          std::to_string(int64_t(c.needed)) + "}");
    const Value picked = CallScript("RoomTemplates_PickSpecial", {0});
    const Value room = CallScript("variable_struct_get", {Global("Level"), "Rooms"})[0];
    if (c.fits) {
      EXPECT_EQ(Text(CallScript("variable_struct_get", {picked, "name"})), "X") << c.offered << " " << c.needed;
      EXPECT_EQ(CallScript("variable_struct_get", {room, "TemplateSubClass"}).Real(), 6);
    } else {
      // Failure is the number -1 in place of a template record, so callers have to test for it
      // before they read a member.
      EXPECT_EQ(picked.Real(), -1) << c.offered << " " << c.needed;
    }
  }
}

// A searched room (class 0) of section 1 with one door at position 1, against one template that
// allows only the untransformed code: the template fits only when it holds the sections the room is
// built from and keeps zone codes for the section chosen; otherwise the pick finds none (-1).
TEST_F(TemplatePicking, ATemplateWithoutTheRoomsSectionOrItsZoneCodesDoesNotFit) {
  // One zone entry for each of two sections under each of the eight codes, all containing position
  // 1, so the codes themselves never rule the template out.
  const std::string zoneCodes = R"("ZoneCodes":[[[1],[1]],[[1],[1]],[[1],[1]],[[1],[1]],[[1],[1]],[[1],[1]],[[1],[1]],[[1],[1]]])";
  const std::string oneZone = R"({"Zones":[{"type":"Any"}]})";
  // `layoutSection` is the section in the floor plan's record, while the room's own Section_ID is
  // 1 throughout. The last two cases share layout section 0 and the list [1]. With a zone in each
  // section the template is refused, and with empty zone lists it fits, because no zone codes have
  // to be looked up.
  const struct {
    const char* what;
    int layoutSection;
    std::string split, sections;
    bool fits;
  } cases[] = {
      {"every section there", 1, "[0,1]", "[" + oneZone + "," + oneZone + "]", true},
      {"room's section missing", 1, "[0,1]", "[" + oneZone + "]", false},
      {"no sections at all", 1, "[0,1]", "[]", false},
      {"layout section outside the list", 0, "[1]", "[" + oneZone + "," + oneZone + "]", false},
      {"no zones to read", 0, "[1]", R"([{"Zones":[]},{"Zones":[]}])", true},
  };
  f.Global(Templates_Room_Count)[0][0] = 1;
  f.Global(UnusedRoomTemplatesList)[0][0] = f.Call(ds_list_create);
  // The eight codes, 0 to 7, in order: the pick reads this global, which the loader would
  // otherwise have filled.
  f.Global(RoomTransformTypeList) = CallScript("ds_list_create_sequence", {0, 7});
  for (const auto& c : cases) {
    // Only the untransformed code is allowed and has a door, so no turned or mirrored form of the
    // template can rescue a case that should fail.
    f.Global(Templates_Room)[0][0] =
        Parse(R"([{"name":"T","type":"","properties":[],"width":256,"height":256,)"
              R"("RoomTransformationsAllowed":[true,false,false,false,false,false,false,false],)"
              R"("DoorCode":[1,0,0,0,0,0,0,0],"Split_MainSectionIDs":)" +
              c.split + R"(,"Sections":)" + c.sections + "," + zoneCodes + "}]");
    f.Global(Level) = Parse(R"({"Index":2,"RoomIndex_BossAdjacent":-1,"RoomIndex_Entrance":-1,)"
                            R"("DungeonTemplate":{"Rooms":[{"Section_ID":)" +
                            std::to_string(c.layoutSection) +
                            R"(}]},"Rooms":[{"TemplateClass":0,"TemplateSubClass":0,"SizeIndex":0,"DoorCode":1,)"
                            R"("Section_ID":1,"Doors":[{"Status":0,"Position":1}],"BonusTreasure":false,)"
                            R"("SpecialObject":0,"UnusedZone":-1}]})");
    const Value picked = CallScript("RoomTemplates_Pick", {0});
    if (c.fits) {
      EXPECT_EQ(Text(CallScript("variable_struct_get", {picked, "name"})), "T") << c.what;
    } else {
      EXPECT_EQ(picked.Real(), -1) << c.what;
    }
  }
}

TEST_F(TemplatePicking, DecksDealEveryIndexOnceBeforeAnyRepeats) {
  // Empty records are enough, because dealing reads only the count and never the templates.
  Tables(3, "[{},{},{},{},{}]", 5);
  // Five draws that give five different values use up one deck, and the next round starts on a
  // newly shuffled one. The promise holds within a deck only: the last index of one round may come
  // up first in the next.
  for (int round = 0; round < 3; ++round) {
    std::set<int> seen;
    for (int i = 0; i < 5; ++i) seen.insert(CallScript("RoomTemplate_GetNextIndex", {8, 3}).Int());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << round;
  }
}

TEST_F(TemplatePicking, LookupByNameAndRoomQuestions) {
  // Two entries share a name and differ in type, so a lookup that compared the name alone would
  // return 1 for both.
  f.Global(Templates_Room)[9][0] = Parse(R"([{"name":"Default","type":"Boss"},{"name":"Dozazid","type":"Boss"},{"name":"Dozazid","type":"X"}])");
  EXPECT_EQ(CallScript("RoomTemplate_GetIndex", {9, 0, "Dozazid", "Boss"}).Real(), 1);
  EXPECT_EQ(CallScript("RoomTemplate_GetIndex", {9, 0, "Dozazid", "X"}).Real(), 2);
  EXPECT_EQ(CallScript("RoomTemplate_GetIndex", {9, 0, "dozazid", "Boss"}).Real(), -1);
  // Left-out arguments become "" and are compared like any other text. They are not wildcards
  // here, unlike the empty name in TemplateCheck.
  EXPECT_EQ(CallScript("RoomTemplate_GetIndex", {9, 0}).Real(), -1);

  LevelWithRoom(1, R"({"TemplateClass":9,"TemplateSubClass":0,"TemplateName":"Dozazid","Obstacle":3},
                      {"TemplateClass":6,"TemplateSubClass":0,"TemplateName":"","Obstacle":4},
                      {"TemplateClass":2,"TemplateSubClass":0,"TemplateName":"","Obstacle":-1})");
  // A room of -1 is answered before the level's room list is indexed.
  EXPECT_FALSE(CallScript("TemplateCheck", {-1, 9, 0}).Truthy());
  EXPECT_TRUE(CallScript("TemplateCheck", {0, 9, 0}).Truthy());
  // Giving a name takes the branch that reads the whole record; the call above, without one, may
  // compare the class and subclass where the record lies. Both have to agree.
  EXPECT_TRUE(CallScript("TemplateCheck", {0, 9, 0, "Dozazid"}).Truthy());
  EXPECT_FALSE(CallScript("TemplateCheck", {0, 9, 0, "Default"}).Truthy());
  EXPECT_TRUE(CallScript("TemplateCheck", {0, 9, 0, ""}).Truthy()) << "an empty name matches every room";
  EXPECT_TRUE(CallScript("TemplateCheck", {0, 9, 0, Value()}).Truthy()) << "an undefined name is the empty one";
  EXPECT_FALSE(CallScript("TemplateCheck", {2, 9, 0, "Dozazid"}).Truthy());
  EXPECT_FALSE(CallScript("TemplateCheck", {0, 9, 1}).Truthy());
  // Records the level builder would not leave answer as the whole read answers them: a class
  // within the comparison's epsilon matches; a missing subclass, a room past the list and a level
  // that is no record are reported.
  const struct {
    const char* what;
    const char* rooms;  // the level's room list, or null for a level that is no record
    std::vector<Value> args;
    bool reports, matches;
  } shapes[] = {
      {"a class within the epsilon", R"({"TemplateClass":9.0000000001,"TemplateSubClass":0})", {0, 9, 0}, false, true},
      {"no subclass", R"({"TemplateClass":9})", {0, 9, 0}, true, false},
      {"a room past the list", R"({"TemplateClass":9,"TemplateSubClass":0})", {1, 9, 0}, true, false},
      {"a level that is no record", nullptr, {0, 9, 0}, true, false},
  };
  for (const auto& c : shapes) {
    // For the case without a room list, Level becomes a plain number, so reading its rooms must be
    // reported.
    if (c.rooms != nullptr) LevelWithRoom(1, c.rooms);
    else f.Global(Level) = 3;
    // CallReporting returns the error text, or "" if the script ran through. The answer is asked
    // for only in the cases that report nothing.
    EXPECT_EQ(CallReporting("TemplateCheck", c.args) != "", c.reports) << c.what;
    if (!c.reports) {
      EXPECT_EQ(CallScript("TemplateCheck", c.args).Truthy(), c.matches) << c.what;
    }
  }
  // The cases above replaced the level, the last one with a number, so the three rooms are set up
  // again.
  LevelWithRoom(1, R"({"TemplateClass":9,"TemplateSubClass":0,"TemplateName":"Dozazid","Obstacle":3},
                      {"TemplateClass":6,"TemplateSubClass":0,"TemplateName":"","Obstacle":4},
                      {"TemplateClass":2,"TemplateSubClass":0,"TemplateName":"","Obstacle":-1})");
  // Room 1 has setting 4, which belongs to kinds 2 and 3 but not to kind 4, whose settings are 5
  // and 6. Kinds 5 and -1 are outside the table and match nothing. Rooms 0 and 2 are not of class
  // 6, so ObstacleRoomCheck passes them even where ObstacleClassCheck says no.
  const struct {
    int room, kind;
    bool inClass, inRoom;
  } obstacles[] = {{1, 2, true, true},  {1, 3, true, true},  {1, 4, false, false}, {1, 5, false, false},
                   {1, -1, false, false}, {0, 3, true, true}, {0, 0, false, true},  {2, 4, false, true}};
  for (const auto& c : obstacles) {
    EXPECT_EQ(CallScript("ObstacleClassCheck", {c.room, c.kind}).Truthy(), c.inClass) << c.room << " " << c.kind;
    EXPECT_EQ(CallScript("ObstacleRoomCheck", {c.room, c.kind}).Truthy(), c.inRoom) << c.room << " " << c.kind;
  }
}

}  // namespace bw::game::template_table_test

namespace bw::game::template_table_test {

// The build's own template file, read by the loader from beside the game as at start-up: it
// passes the checks and fills the tables.
class GeneratedTemplates : public TemplateTable {
 protected:
  // Stands in for the base SetUp and does not call it, because the world is loaded once, here with
  // an object table.
  void SetUp() override {
    // The check resolves the characters' object names, so this world has the game's objects.
    ASSERT_TRUE(Load({}, [](datawin::Writer& w) {
                       std::vector<bool> empty;
                       // GameObjects also fills `empty`, so it has to run before the chunk is
                       // written from both.
                       const std::vector<datawin::ObjectRecord> objects = GameObjects(&empty);
                       datawin::WriteObjectsChunk(w, objects, 17, empty);
                     },
                     {"Data_CreateStruct_DoorCoordinate"}));
    f.Call(Data_InitDoorCoordinates);
    const char* build = std::getenv("BW_BUILD_DIR");
    // The working directory belongs to the whole process, so it is kept for TearDown to restore.
    // The loader and the tests open "data/data_r" relative to it.
    previous_ = std::filesystem::current_path();
    if (build != nullptr) std::filesystem::current_path(build);
    ASSERT_TRUE(std::filesystem::exists("data/data_r")) << "run from the build folder or set BW_BUILD_DIR";
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    TemplateTable::TearDown();
  }
  // Every named object of the game's object table, in its slot; the gaps stay empty.
  static std::vector<datawin::ObjectRecord> GameObjects(std::vector<bool>* empty) {
    std::ifstream in(std::filesystem::path(BW_SOURCE_DIR) / "game/data/objects.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<datawin::ObjectRecord> records;
    // Matches only entries whose index and name stand next to each other with exactly this
    // spacing; an entry laid out differently would be skipped without a message.
    const std::regex entry(R"re("index": (\d+), "name": "(\w+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
      const size_t index = std::stoul((*it)[1]);
      // Both lists grow together, and new slots start out marked empty. If index 3 follows index
      // 0, the size becomes 4 and slots 1 and 2 stay marked as gaps.
      if (records.size() <= index) records.resize(index + 1), empty->resize(index + 1, true);
      records[index].name = (*it)[2];
      (*empty)[index] = false;
    }
    return records;
  }
  std::filesystem::path previous_;
};

// The first room of a new game, the yard before the castle gate, says how to get in: a sign the
// hero walks past tells of the bombs under the bushes, how to take and equip them, and the door
// they blow open. The only other word on it in the scene comes after the last bomb is gone.
TEST_F(GeneratedTemplates, TheCastleGatesFirstRoomHasASignThatSaysHowToGetIn) {
  // Reads the file with json-c directly, so the text is tested as it was written and not as the
  // loader leaves it.
  json_object* file = json_object_from_file("data/data_r");
  ASSERT_NE(file, nullptr);
  // Class 9, subclass 1: the start templates, among which "South" is found by name, so their order
  // does not matter. Elements fetched by index are borrowed from `file` and must not be released
  // on their own.
  json_object* start = json_object_array_get_idx(json_object_array_get_idx(file, 9), 1);
  std::string text;
  for (size_t t = 0; t < json_object_array_length(start); ++t) {
    json_object *room = json_object_array_get_idx(start, t), *name = nullptr, *objs = nullptr;
    if (!json_object_object_get_ex(room, "name", &name) || std::string(json_object_get_string(name)) != "South")
      continue;
    ASSERT_TRUE(json_object_object_get_ex(room, "Objs", &objs));
    for (size_t k = 0; k < json_object_array_length(objs); ++k) {
      json_object *o = json_object_array_get_idx(objs, k), *gid = nullptr, *props = nullptr;
      if (!json_object_object_get_ex(o, "gid", &gid) || json_object_get_int(gid) != 216) continue;  // a sign
      ASSERT_TRUE(json_object_object_get_ex(o, "properties", &props));
      for (size_t p = 0; p < json_object_array_length(props); ++p) {
        json_object *key = nullptr, *value = nullptr;
        json_object* prop = json_object_array_get_idx(props, p);
        if (json_object_object_get_ex(prop, "name", &key) && std::string(json_object_get_string(key)) == "Text" &&
            json_object_object_get_ex(prop, "value", &value))
          text = json_object_get_string(value);
      }
    }
  }
  // Releases the whole tree, and every pointer taken from it becomes invalid. `text` is a copy, so
  // it can still be used below.
  json_object_put(file);
  ASSERT_FALSE(text.empty()) << "no sign in the castle gate's first room";
  // Plain, case-sensitive substring search: "bush" also accepts "bushes", but a word with a
  // capital letter would not be found.
  for (const char* word : {"bombs", "bush", "action button", "equip", "castle door", "item button"})
    EXPECT_NE(text.find(word), std::string::npos) << "the sign does not say \"" << word << "\": " << text;
}

// The village's signs stand clear of its houses or flush against them: a slit narrower than the
// hero between a sign and a house looks like a way and is none, and beside a house's corner it
// shuts the lane it stands in.
TEST_F(GeneratedTemplates, TheVillageSignsLeaveNoSlitBesideAHouse) {
  json_object* file = json_object_from_file("data/data_r");
  ASSERT_NE(file, nullptr);
  struct Box {
    int x, y, w, h;
  };
  // A member that is absent counts as 0.
  const auto boxOf = [](json_object* o) {
    const auto field = [o](const char* name) {
      json_object* v = nullptr;
      return json_object_object_get_ex(o, name, &v) ? json_object_get_int(v) : 0;
    };
    return Box{field("x"), field("y"), field("width"), field("height")};
  };
  constexpr int kHeroWidth = 16;
  // Class 4, subclass 0.
  json_object* village = json_object_array_get_idx(json_object_array_get_idx(file, 4), 0);
  int signs = 0;
  for (size_t t = 0; t < json_object_array_length(village); ++t) {
    json_object *room = json_object_array_get_idx(village, t), *objs = nullptr, *name = nullptr;
    if (!json_object_object_get_ex(room, "Objs", &objs)) continue;
    json_object_object_get_ex(room, "name", &name);
    // Both lists are filled before any comparison, since a sign may come before the house beside
    // it in the object list.
    std::vector<Box> houses, signBoxes;
    for (size_t k = 0; k < json_object_array_length(objs); ++k) {
      json_object *o = json_object_array_get_idx(objs, k), *gid = nullptr;
      if (!json_object_object_get_ex(o, "gid", &gid)) continue;
      const int g = json_object_get_int(gid);
      if (g == 94 || g == 214) houses.push_back(boxOf(o));
      if (g == 216) signBoxes.push_back(boxOf(o));
    }
    for (const Box& s : signBoxes) {
      ++signs;
      for (const Box& h : houses) {
        // The distance between the two spans, or 0 if they touch or overlap. A sign at x 100 to
        // 116 and a house from 124 to 200 give 124 - 116 = 8.
        const int gapX = std::max(0, std::max(s.x, h.x) - std::min(s.x + s.w, h.x + h.w));
        const int gapY = std::max(0, std::max(s.y, h.y) - std::min(s.y + s.h, h.y + h.h));
        // The larger distance decides. Boxes 8 apart in x that overlap in y leave a slit of 8 and
        // fail; 4 apart in x but 20 in y, the way between them is 20 high and passes.
        const int gap = std::max(gapX, gapY);
        EXPECT_TRUE(gap == 0 || gap >= kHeroWidth)
            << "template " << (name ? json_object_get_string(name) : "?") << ": the sign at (" << s.x << ", " << s.y
            << ") leaves a slit of " << gap << " pixels beside the house at (" << h.x << ", " << h.y << ")";
      }
    }
  }
  json_object_put(file);
  // Without this the test would pass on a file in which no sign is found, as the loops would
  // compare nothing.
  EXPECT_GT(signs, 10) << "the village's templates hold no signs";
}

TEST_F(GeneratedTemplates, LoadFillsTheTablesFromTheBuildsFile) {
  CallScript("RoomTemplates_Load");
  const Value table = Global("Templates_Room");
  ASSERT_EQ(table.Kind(), KIND_ARRAY);
  // The loaded table is turned back into text and checked again, so loading must leave it in a
  // form that the check still accepts.
  EXPECT_EQ(Check(CallScript("json_stringify", {table}).Text()), "");
  const Value counts = Global("Templates_Room_Count"), decks = Global("UnusedRoomTemplatesList");
  for (int k = 0; k < 10; ++k) {
    const int n = CallScript("array_length", {table[k]}).Int();
    ASSERT_EQ(CallScript("array_length", {counts[k]}).Int(), n) << k;
    for (int s = 0; s < n; ++s) {
      // RoomTemplate_GetNextIndex deals indexes from 0 to the count less one, so a count above the
      // list's length would lead to an index past its end.
      EXPECT_EQ(counts[k][s].Real(), CallScript("array_length", {table[k][s]}).Real()) << k << "/" << s;
      // The decks exist but are empty after loading; the first draw from each one fills it.
      EXPECT_EQ(CallScript("ds_list_size", {decks[k][s]}).Real(), 0) << k << "/" << s;
    }
  }
  const Value types = Global("RoomTemplateObjTypes"), sections = Global("RoomTemplateObjTypes_Section");
  EXPECT_EQ(Text(types[9][12]), "OutOfBounds");
  EXPECT_EQ(Text(types[4][0]), "Pit");
  // The list ends at class 7, the last class with sections, so 8 and 9 have no entry at all, while
  // 4 and 5 have one that is not an array.
  EXPECT_EQ(CallScript("array_length", {sections}).Int(), 8);
  for (int k : {0, 1, 2, 3, 6, 7}) EXPECT_GT(CallScript("array_length", {sections[k]}).Int(), 0) << k;
  for (int k : {4, 5}) EXPECT_NE(sections[k].Kind(), KIND_ARRAY) << k;
  const Value list = Global("RoomTransformTypeList");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CallScript("ds_list_find_value", {list, i}).Real(), i);
  EXPECT_EQ(CallScript("ds_list_size", {list}).Real(), 8);
}

// The generated room templates that have spawn places give the vuderedo pedestals their places in
// every class whose sections hold them, and the rolling spike bars theirs, one of each kind (an
// upright bar, tile 219, and a flat one, tile 218), in every class whose sections have them.
TEST_F(GeneratedTemplates, SpawnPlacesHoldVuderedoPedestalsAndRollingSpikeBars) {
  CallScript("RoomTemplates_Load");
  const Value table = Global("Templates_Room");
  ASSERT_EQ(table.Kind(), KIND_ARRAY);
  for (int k : {0, 1, 2, 3, 6}) {
    int pedestals = 0, upright = 0, flat = 0;
    for (int s = 0; s < CallScript("array_length", {table[k]}).Int(); ++s) {
      for (int t = 0; t < CallScript("array_length", {table[k][s]}).Int(); ++t) {
        // Only the first section of each template is looked at. The counts run over the whole
        // class, so one template with such a place is enough.
        const Value section = CallScript("variable_struct_get", {table[k][s][t], "Sections"})[0];
        const Value places = CallScript("variable_struct_get", {section, "Vuderedos"});
        if (places.Kind() == KIND_ARRAY) pedestals += CallScript("array_length", {places}).Int();
        const Value bars = CallScript("variable_struct_get", {section, "RollingSpikes"});
        if (bars.Kind() != KIND_ARRAY) continue;
        for (int b = 0; b < CallScript("array_length", {bars}).Int(); ++b) {
          const Value gid = CallScript("variable_struct_get", {bars[b], "gid"});
          // A number may arrive as any of these three kinds; anything else is passed over, so that
          // Real is not asked of a value that is no number.
          if (gid.Kind() != KIND_REAL && gid.Kind() != KIND_INT32 && gid.Kind() != KIND_INT64) continue;
          upright += gid.Real() == 219;
          flat += gid.Real() == 218;
        }
      }
    }
    EXPECT_GT(pedestals, 0) << "class " << k;
    // Classes 1, 2 and 3 have no rolling spikes in their sections.
    if (k == 0 || k == 6) {
      EXPECT_GT(upright, 0) << "class " << k;
      EXPECT_GT(flat, 0) << "class " << k;
    }
  }
}

// The special rooms of every subclass serve a room whose doors are on either floor level: an upper
// template offers every upper door place, one sunk to the lower level the four middles of the
// lower places, where the floor plans put the special rooms' doors. A dry template (the mine's
// yard, whose moving floors a flooded room would not run) has no water layer, where the others of
// the mine have one.
TEST_F(GeneratedTemplates, SpecialRoomsServeBothFloorLevelsAndADryRoomHasNoWater) {
  CallScript("RoomTemplates_Load");
  const Value table = Global("Templates_Room");
  ASSERT_EQ(table.Kind(), KIND_ARRAY);
  // Bits 0 to 11, which is 4095: positions 1 to 12, all on the upper level.
  const int64_t upper = (int64_t{1} << 12) - 1;
  // Positions 15, 18, 21 and 24, each being its bit number plus one.
  const int64_t lowerMiddles = (int64_t{1} << 14) | (int64_t{1} << 17) | (int64_t{1} << 20) | (int64_t{1} << 23);
  ASSERT_EQ(CallScript("array_length", {table[8]}).Int(), 8);
  for (int s = 0; s < 8; ++s) {
    // The set drops repeats, and comparing it as a whole demands that both codes occur in each
    // subclass and that no third one does. Code 0 is the one read, as PickSpecial matches doors
    // against that alone.
    std::set<int64_t> codes;
    for (int t = 0; t < CallScript("array_length", {table[8][s]}).Int(); ++t)
      codes.insert(int64_t(CallScript("variable_struct_get", {table[8][s][t], "DoorCode"})[0].Real()));
    EXPECT_EQ(codes, (std::set<int64_t>{upper, lowerMiddles})) << "subclass " << s;
  }
  // Finds a template of class 5, subclass 0 by its name and gives an undefined value if there is
  // none.
  const auto mine = [&](const char* name) {
    for (int t = 0; t < CallScript("array_length", {table[5][0]}).Int(); ++t)
      if (Text(CallScript("variable_struct_get", {table[5][0][t], "name"})) == name) return table[5][0][t];
    return Value();
  };
  EXPECT_FALSE(CallScript("variable_struct_exists", {mine("5"), "Water"}).Truthy());
  // Shows that template "5" was found and has its layers, so the missing Water above says
  // something about a real template.
  EXPECT_TRUE(CallScript("variable_struct_exists", {mine("5"), "FloorObjs"}).Truthy());
  EXPECT_TRUE(CallScript("variable_struct_exists", {mine("4"), "Water"}).Truthy());
}

// The spots the special-object spawners read with no fallback: a class-6 template's spike list
// and the tile ids of rolling spike blocks.
TEST_F(TemplateTable, SpecialObjectSpotsTheSpawnersCannotUseAreRefused) {
  // Stops right after "gid": so that each case can add the number and close the brackets.
  const std::string rolling = R"(,"Sections":[{"RollingSpikes":[{"x":0,"y":0,"width":16,"height":32,"gid":)";
  // Tile ids 218 and 219 are accepted for a rolling spike and 217 is refused. The class-6 cases
  // differ in the Spikes member: leaving it out is a fault, an empty list is not.
  const struct {
    std::map<int, std::string> classes;
    const char* fault;
  } cases[] = {
      {{{6, "[[" + Template("NoSpikes", "", kDoorAt1) + "]]"}},
       "data_r: class 6, subclass 0, template 0 (\"NoSpikes\"): member Spikes is missing"},
      {{{0, "[[" + Template("Roll", "", kDoorAt1 + rolling + "217}]}]") + "]]"}},
       "data_r: class 0, subclass 0, template 0 (\"Roll\"): member Sections[0].RollingSpikes[0].gid is not"},
      {{{0, "[[" + Template("Roll", "", kDoorAt1 + rolling + "219}]}]") + "]]"}}, ""},
      {{{6, "[[" + Template("Roll", "", kDoorAt1 + R"(,"Spikes":[])" + rolling + "218}]}]") + "]]"}}, ""},
  };
  for (const auto& c : cases) {
    // An expected fault is compared from the start of the report, so the file, class, subclass and
    // template must all be right. The empty one is compared whole, since every text begins with
    // "".
    const std::string fault = Check(File(c.classes));
    if (std::string(c.fault).empty())
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

}  // namespace bw::game::template_table_test

#include "runner/main/state_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/instance/object_table.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::state_lines_test {

using registries_test::Real;

// A room with two heroes (the second of a child object) and a guard, a global struct
// "Level" holding an index, a name and an array of structs, and a global number.
class StateLines : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    global_ = std::make_unique<VxObjectBase>(0, KIND_UNSET);
    g_globalObject = global_.get();
    hero_ = AddObject(1, "oHero");
    heroChild_ = AddObject(2, "oHeroChild", hero_);
    guard_ = AddObject(3, "oGuard");
    a_ = AddInstance(hero_, 100001);
    b_ = AddInstance(heroChild_, 100002);
    a_->x = 896, a_->y = 1291.5f;
    b_->x = 12, b_->y = -3;
    Set(a_, "hp", Real(6));
    // Level = {Index: 2, Name: "Castle \"gate\"", Rooms: [{Doors: 4}, 7]}
    level_ = new VxObjectBase(0, KIND_UNSET);
    room_ = new VxObjectBase(0, KIND_UNSET);
    Set(level_, "Index", Real(2));
    RValue name;
    RValue_InitString(&name, "Castle \"gate\"");
    Set(level_, "Name", name);
    RValue_ReleaseIfRef(&name);
    Set(room_, "Doors", Real(4));
    RValue roomValue;
    RValue_InitObject(&roomValue, room_);
    SetAt(level_, "Rooms", 0, roomValue);
    SetAt(level_, "Rooms", 1, Real(7));
    RValue levelValue;
    RValue_InitObject(&levelValue, level_);
    Set(Value_GlobalObject(), "Level", levelValue);
    Set(Value_GlobalObject(), "Bombs", Real(3));
    // References: an object asset and an instance.
    RValue kind, target;
    Value_InitRef(&kind, kHandleObject, 3);
    Value_InitRef(&target, kHandleInstance, 100002);
    Set(Value_GlobalObject(), "Kind", kind);
    Set(Value_GlobalObject(), "Target", target);
    g_currentRoomIndex = 3;
  }

  void TearDown() override {
    g_globalObject = nullptr;
    World::TearDown();
  }

  void Set(VxObjectBase* object, const char* name, RValue value) {
    ASSERT_TRUE(Variable_SetOnObject(object, Variable_GetOrAddId(name), ARRAY_INDEX_NONE, &value));
  }
  void SetAt(VxObjectBase* object, const char* name, int32_t index, RValue value) {
    ASSERT_TRUE(Variable_SetOnObject(object, Variable_GetOrAddId(name), index, &value));
  }

  ObjectAsset *hero_ = nullptr, *heroChild_ = nullptr, *guard_ = nullptr;
  CInstance *a_ = nullptr, *b_ = nullptr;
  VxObjectBase *level_ = nullptr, *room_ = nullptr;
  std::unique_ptr<VxObjectBase> global_;
};

TEST_F(StateLines, EachItemReadsItsValue) {
  const struct {
    const char* spec;
    const char* line;
  } cases[] = {
      {"room", "room=3"},
      {"global.Bombs", "global.Bombs=3"},
      {"global.Level.Index", "global.Level.Index=2"},
      {"global.Level.Name", "global.Level.Name=\"Castle \\\"gate\\\"\""},
      {"global.Level.Rooms", "global.Level.Rooms=array(2)"},
      {"global.Level.Rooms[0].Doors", "global.Level.Rooms[0].Doors=4"},
      {"global.Level.Rooms[1]", "global.Level.Rooms[1]=7"},
      {"global.Level.Rooms[0]", "global.Level.Rooms[0]=struct"},
      {"global.Level.Rooms[*]", "global.Level.Rooms[*]=struct/7"},
      {"global.Level.Rooms[*].Doors", "global.Level.Rooms[*].Doors=4/none"},
      {"global.Bombs[*]", "global.Bombs[*]=none"},
      // A reference prints as the index of the asset or instance it names.
      {"global.Kind", "global.Kind=3"},
      {"global.Target", "global.Target=100002"},
      // The first live instance of the object or of a child; built-in and own variables.
      {"oHero.x", "oHero.x=896"},
      {"oHero.y", "oHero.y=1291.5"},
      {"oHero.hp", "oHero.hp=6"},
      {"oHeroChild.x", "oHeroChild.x=12"},
      {"#oHero", "#oHero=2"},
      {"#oGuard", "#oGuard=0"},
      {"oHero[x|y|hp]", "oHero[x|y|hp]=896:1291.5:6/12:-3:none"},
      {"room,#oHeroChild,global.Bombs", "room=3 #oHeroChild=1 global.Bombs=3"},
      // An item named again shows the same value at each place.
      {"oHero[x|y],global.Level.Name,room,oHero[x|y],global.Level.Name,oHero[x|y]",
       "oHero[x|y]=896:1291.5/12:-3 global.Level.Name=\"Castle \\\"gate\\\"\" room=3 oHero[x|y]=896:1291.5/12:-3 "
       "global.Level.Name=\"Castle \\\"gate\\\"\" oHero[x|y]=896:1291.5/12:-3"},
      {"oGuard.x,,oGuard.x", "oGuard.x=none oGuard.x=none"},
      // What finds nothing.
      {"oGuard.x", "oGuard.x=none"},
      {"oGuard[x]", "oGuard[x]=none"},
      {"#oNobody", "#oNobody=none"},
      {"oNobody.x", "oNobody.x=none"},
      {"global.Level.Rooms[2].Doors", "global.Level.Rooms[2].Doors=none"},
      {"global.Level.Rooms[-1]", "global.Level.Rooms[-1]=none"},
      {"global.Level.Rooms[x]", "global.Level.Rooms[x]=none"},
      {"global.Level.Index.More", "global.Level.Index.More=none"},
      {"global", "global=none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Main_StateLinesFormat(c.spec), c.line) << c.spec;
  EXPECT_EQ(Main_StateLinesFormat(""), "");
}

// The GUI layer's size, as the game's GUI draws read it: the size a game set, or the application
// surface's.
TEST_F(StateLines, TheGuiItemReadsTheGuiLayersSize) {
  Graphics_GuiSettings().width = 800;
  Graphics_GuiSettings().height = 450;
  EXPECT_EQ(Main_StateLinesFormat("gui"), "gui=800:450");
  EXPECT_EQ(Main_StateLinesFormat("room,gui"), "room=3 gui=800:450");
  Graphics_GuiResetSettings();
  EXPECT_EQ(Main_StateLinesFormat("gui"), "gui=" + std::to_string(Graphics_GuiWidth()) + ":" + std::to_string(Graphics_GuiHeight()));
}

// Reading changes nothing: a name no code uses is not added, a member an object lacks is not
// made, and an instance's own variables stay as they were.
TEST_F(StateLines, ReadingMakesNoNameNoMemberAndNoInstanceVariable) {
  const int32_t hp = Variable_FindId("hp");
  EXPECT_EQ(Main_StateLinesFormat("oHero.neverUsedName,global.alsoNeverUsed,oHero[neverUsedEither]"),
            "oHero.neverUsedName=none global.alsoNeverUsed=none oHero[neverUsedEither]=none/none");
  for (const char* name : {"neverUsedName", "alsoNeverUsed", "neverUsedEither"})
    EXPECT_EQ(Variable_FindId(name), -1) << name;
  // A known name that b_ and the global object lack stays missing on them.
  EXPECT_EQ(Main_StateLinesFormat("oHeroChild.hp,global.hp"), "oHeroChild.hp=none global.hp=none");
  RValue out = registries_test::Unset();
  EXPECT_FALSE(Value_ObjectGetVariable(b_, hp, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_FALSE(Value_ObjectGetVariable(Value_GlobalObject(), hp, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(Main_StateLinesFormat("oHero.hp"), "oHero.hp=6");
}

// A new game in the same process may number its objects otherwise: each item's object is the
// one the table has under its name now, whatever an earlier line found.
TEST_F(StateLines, AnObjectIsReadWhereTheTableNowHasIt) {
  EXPECT_EQ(Main_StateLinesFormat("#oHero,#oGuard"), "#oHero=2 #oGuard=0");
  Instance_ObjectTableClear();
  ObjectAsset* hero = AddObject(3, "oHero");  // where the guard was
  AddObject(1, "oGuard");
  AddInstance(hero, 100003);
  EXPECT_EQ(Main_StateLinesFormat("#oHero,#oGuard"), "#oHero=1 #oGuard=0");
}

// The reader a run keeps for all its lines reads each line anew: a name no code used at the first
// line is found once code brings it in, an object is read where the table has it now, and a name
// the tables give another id is read under that id.
TEST_F(StateLines, AKeptReaderReadsEachLineAsTheTablesAreThen) {
  StateLineReader reader("oHero.shield,global.shield,#oHero,#oGuard,oHero[hp],oHero.hp,oHero.shield");
  const auto line = [&] {
    std::string out;
    reader.AppendLine(&out);
    return out;
  };
  EXPECT_EQ(line(), "oHero.shield=none global.shield=none #oHero=2 #oGuard=0 oHero[hp]=6/none oHero.hp=6 oHero.shield=none");
  EXPECT_EQ(line(), "oHero.shield=none global.shield=none #oHero=2 #oGuard=0 oHero[hp]=6/none oHero.hp=6 oHero.shield=none");
  Set(a_, "shield", Real(2));
  Set(Value_GlobalObject(), "shield", Real(5));
  EXPECT_EQ(line(), "oHero.shield=2 global.shield=5 #oHero=2 #oGuard=0 oHero[hp]=6/none oHero.hp=6 oHero.shield=2");

  // New name tables, where "hp" has another id and "shield" none: the hero's hp is set under its
  // new id, and his old members stay under the old ones.
  const int32_t oldHp = Variable_FindId("hp");
  ASSERT_TRUE(Variable_InitNameTables(0, 16));
  // (Past the ids the fixture's names had, which its instances hold members under.)
  for (int i = 0; i < 64; ++i) Variable_GetOrAddId(("filler" + std::to_string(i)).c_str());
  ASSERT_NE(Variable_GetOrAddId("hp"), oldHp);
  Set(a_, "hp", Real(9));
  EXPECT_EQ(line(), "oHero.shield=none global.shield=none #oHero=2 #oGuard=0 oHero[hp]=9/none oHero.hp=9 oHero.shield=none");

  Instance_ObjectTableClear();
  ObjectAsset* hero = AddObject(3, "oHero");  // where the guard was
  AddObject(1, "oGuard");
  AddInstance(hero, 100003);
  EXPECT_EQ(line(), "oHero.shield=none global.shield=none #oHero=1 #oGuard=0 oHero[hp]=none oHero.hp=none oHero.shield=none");
}

// A list too long for one command-line token comes from a file: "@FILE" names it; the value
// without "@" is the list itself.
TEST(StateLinesSpec, AnAtSignNamesTheFileThatHoldsTheList) {
  char folder[] = "/tmp/bw_state_lines_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/items";
  const std::string longList(6000, 'x');
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(("room," + longList + "\n").c_str(), out);
    std::fclose(out);
  }
  const struct {
    std::string value, spec;
    bool read;
  } cases[] = {{"room,#oHero", "room,#oHero", true}, {"@" + file, "room," + longList, true},
               {"@" + file + ".missing", "", false}, {"", "", true}};
  for (const auto& c : cases) {
    std::string spec, error;
    EXPECT_EQ(Main_StateLinesSpec(c.value, &spec, &error), c.read) << c.value.substr(0, 40);
    EXPECT_EQ(spec, c.spec) << c.value.substr(0, 40);
    EXPECT_EQ(error.empty(), c.read) << error;
  }
  std::remove(file.c_str());
  rmdir(folder);
}

}  // namespace bw::state_lines_test

// Hand-placed characters and signs: which character a type makes, the villager's lines and wall,
// the shuffled dialogue, names with no object or picture, and the sign's text and hiding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::villagers_and_signs_test {

// Checks hand-placed characters and signs by putting template objects in room 5, running the
// room's pass and looking at the instances it made. Messages that the handlers report go through
// ReportForTests into g_reports, which SetUp empties and one test reads. The tests loop over cases
// in a single world, so each loop ends by destroying what it made, or expects nothing to have been
// made; a leftover would spoil the next count.
std::vector<std::string> g_reports;

// Keeps the first argument's text and hands the result back unchanged. It reads args[0] without
// looking at the argument count, so a caller must pass at least one argument, and that one a
// string.
RValue& ReportForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_reports.push_back(Value(*args[0]).Text());
  return result;
}

class VillagersAndSigns : public test::HandPlacedWorld {
 protected:
  // The replacement goes into the table before the base set-up runs, so it is already there for
  // whatever that set-up starts.
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_Error", &ReportForTests, nullptr}};
    g_reports.clear();
    HandPlacedWorld::SetUp();
  }
  // Undoes SetUp in the opposite order: the world goes first, then the replacements it ran with.
  void TearDown() override {
    HandPlacedWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Copies a script array into a vector that gtest can compare and print. An empty array gives an
  // empty vector; the elements must be strings.
  static std::vector<std::string> Lines(const Value& array) {
    std::vector<std::string> out;
    for (int i = 0, n = CallScript("array_length", {array}).Int(); i < n; ++i) out.push_back(array[i].Text());
    return out;
  }
  // The object index expected for the name Villager_Elder, to which the handler adds the prefix
  // "o".
  static constexpr int32_t kElder = 350;
};

// The type is compared letter for letter: "oldlady" is not "OldLady", so that case falls through
// to the villager branch, as does a missing type. With the exact type the name plays no part,
// which is why the first case can carry the name Elder.
TEST_F(VillagersAndSigns, TheTypeChoosesTheOldLadyOrTheVillagerNamedByTheObjectExactly) {
  const struct {
    std::string more;
    int32_t object;
    double dx, dy;
  } cases[] = {{R"("type":"OldLady","name":"Elder")", 235, 8, 3},
               {R"("type":"oldlady","name":"Villager_Elder")", kElder, 0, 0},
               {R"("name":"Villager_Elder")", kElder, 0, 0}};
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(209, 40, 24, 16, 16, "", c.more));
    ASSERT_EQ(RunPassReporting(), "") << c.more;
    const std::vector<Value> made = All(c.object);
    ASSERT_EQ(made.size(), 1u) << c.more;
    // Room 5 has its corner at (256, 256), so an object at (40, 24) lands at (296, 280). The old
    // lady is moved by a further (8, 3), to (304, 283).
    EXPECT_EQ(X(made[0]), 296 + c.dx);
    EXPECT_EQ(Y(made[0]), 280 + c.dy);
    EXPECT_EQ(LayerOf(made[0]), "Objs_Lower");
    // The other of the two characters must be absent, so a case cannot pass by making both.
    EXPECT_EQ(Count(c.object == kElder ? 235 : kElder), 0);
    // Given an object index, instance_destroy removes all instances of that object, and the next
    // case counts from none.
    CallScript("instance_destroy", {c.object});
  }
}

// The old lady lies in her bed and the elder stands on his rug: a piece of furniture goes on the
// floor objects' layer, which the room draws before the people's, whichever the template lists
// first (on one layer the later instance is drawn first, and the bed would cover her).
TEST_F(VillagersAndSigns, FurnitureLiesOnTheFloorLayerBeneathThePeopleWhateverTheOrder) {
  const std::string bed = Obj(209, 40, 24, 24, 40, "", R"("name":"Furniture_Bed")");
  const std::string lady = Obj(209, 40, 32, 16, 24, "", R"("type":"OldLady","name":"NPC_OldLady")");
  const std::string rug = Obj(209, 40, 24, 48, 64, "", R"("name":"Furniture_Rug")");
  const std::string elder = Obj(209, 48, 40, 16, 16, "", R"("name":"Villager_Elder")");
  // Both orders of each pair are listed, since the layers have to come out the same either way.
  const struct {
    std::vector<std::string> objs;
    int32_t piece, person;
  } cases[] = {{{bed, lady}, 367, 235},
               {{lady, bed}, 367, 235},
               {{rug, elder}, 370, kElder},
               {{elder, rug}, 370, kElder}};
  for (const auto& c : cases) {
    RoomWithObjs(5, c.objs[0] + "," + c.objs[1]);
    ASSERT_EQ(RunPassReporting(), "") << c.objs[0];
    ASSERT_EQ(Count(c.piece), 1);
    ASSERT_EQ(Count(c.person), 1);
    const Value piece = All(c.piece)[0], person = All(c.person)[0];
    EXPECT_EQ(LayerOf(piece), "ObjsFloor_Lower") << c.objs[0];
    EXPECT_EQ(LayerOf(person), "Objs_Lower") << c.objs[0];
    for (int32_t o : {c.piece, c.person}) CallScript("instance_destroy", {o});
  }
}

// The \n in these raw strings is a JSON escape that becomes a line feed when the room is parsed.
// Empty lines at the start and in the middle are kept, one feed at the end adds no line, and empty
// or absent text gives no lines. NoWall counts by being present: its values false and 0 both take
// the wall away.
TEST_F(VillagersAndSigns, AVillagerTakesItsNameItsLinesSplitAtLineFeedsAndItsWall) {
  const struct {
    std::string props;
    std::vector<std::string> dialogue, response;
    bool wall;
  } cases[] = {
      {Prop("Dialogue", R"("Hello\nThere")") + "," + Prop("Response", R"("Yes")"), {"Hello", "There"}, {"Yes"}, true},
      {Prop("Dialogue", R"("One\n")") + "," + Prop("NoWall", "false"), {"One"}, {}, false},
      {Prop("Dialogue", R"("\nA\n\nB")"), {"", "A", "", "B"}, {}, true},
      {Prop("Dialogue", R"("")") + "," + Prop("NoWall", "0"), {}, {}, false},
      {"", {}, {}, true},
  };
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(209, 40, 24, 16, 16, c.props, R"("name":"Villager_Elder","type":"")"));
    ASSERT_EQ(RunPassReporting(), "") << c.props;
    const Value villager = All(kElder).at(0);
    EXPECT_EQ(Var(villager, "Name"), "Villager_Elder");
    EXPECT_EQ(Lines(Var(villager, "Dialogue")), c.dialogue) << c.props;
    EXPECT_EQ(Lines(Var(villager, "Response")), c.response) << c.props;
    EXPECT_EQ(Var(villager, "AddWall"), c.wall) << c.props;
    CallScript("instance_destroy", {kElder});
  }
}

TEST_F(VillagersAndSigns, RandomizedDialogueIsAShuffleOfTheLinesAndAnswersKeepTheirOrder) {
  const std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f", "g", "h"};
  // A shuffle may by chance return the original order, so a single differing result among the five
  // seeds is enough.
  bool reordered = false;
  for (int seed = 1; seed <= 5; ++seed) {
    CallScript("random_set_seed", {seed});
    RoomWithObjs(5, Obj(209, 0, 0, 16, 16,
                        Prop("Dialogue", R"("a\nb\nc\nd\ne\nf\ng\nh")") + "," + Prop("Response", R"("1\n2\n3")") +
                            "," + Prop("RandomizeDialogue", "false"),
                        R"("name":"Villager_Elder")"));
    ASSERT_EQ(RunPassReporting(), "");
    const Value villager = All(kElder).at(0);
    std::vector<std::string> got = Lines(Var(villager, "Dialogue"));
    // Must be compared before the sort below, which puts the letters back in order.
    reordered = reordered || got != lines;
    // The lines are listed alphabetically, so after sorting, equality means that no line was lost,
    // doubled or changed.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, lines);
    EXPECT_EQ(Lines(Var(villager, "Response")), (std::vector<std::string>{"1", "2", "3"}));
    CallScript("instance_destroy", {kElder});
  }
  EXPECT_TRUE(reordered);
}

// The three cases fail in different ways: no object is called oNobody, no sprite is called
// sShopKeeper_Potions, and the last has no name at all, so the handler looks up -1.
TEST_F(VillagersAndSigns, ANameWithNoObjectOrShopkeeperPictureIsReportedAndNothingIsMade) {
  const std::string cases[] = {R"("name":"Nobody")", R"("type":"ShopKeeper","name":"Potions")", R"("type":"x")"};
  for (const std::string& c : cases) {
    g_reports.clear();
    RoomWithObjs(5, Obj(209, 40, 24, 16, 16, "", c));
    // The pass itself still finishes without an error; the complaint arrives in g_reports.
    ASSERT_EQ(RunPassReporting(), "") << c;
    ASSERT_EQ(g_reports.size(), 1u) << c;
    EXPECT_NE(g_reports[0].find("object at (296, 280)"), std::string::npos) << g_reports[0];
    for (int32_t o : {235, 279, kElder}) EXPECT_EQ(Count(o), 0) << c;
  }
}

// The sign stands at (8, 16) from the object's place: 256 + 40 + 8 = 304 and 256 + 24 + 16 = 296.
// Without a Text property the sign receives -1. Hidden works by presence, so even the value false
// hides the sign.
TEST_F(VillagersAndSigns, ASignShowsItsTextAndIsHiddenWhenHiddenIsPresent) {
  const struct {
    std::string props;
    Value text;
    bool hidden;
  } cases[] = {{Prop("Text", R"("Beware")"), "Beware", false},
               {Prop("Text", R"("Hush")") + "," + Prop("Hidden", "false"), "Hush", true},
               {"", -1, false}};
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(216, 40, 24, 16, 16, c.props));
    ASSERT_EQ(RunPassReporting(), "") << c.props;
    const std::vector<Value> signs = All(281);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(X(signs[0]), 304);
    EXPECT_EQ(Y(signs[0]), 296);
    EXPECT_EQ(Var(signs[0], "Dialogue"), c.text) << c.props;
    EXPECT_EQ(Var(signs[0], "Hidden").Truthy(), c.hidden) << c.props;
    // A visible sign comes with one wall and a hidden one with none, so both kinds of instance are
    // destroyed before the next case.
    EXPECT_EQ(Count(asset::oWall), c.hidden ? 0 : 1) << c.props;
    for (int32_t o : {281, int32_t(asset::oWall)}) CallScript("instance_destroy", {o});
  }
}

}  // namespace bw::game::villagers_and_signs_test

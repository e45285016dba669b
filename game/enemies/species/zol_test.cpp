// The zol, in process: the enemy areas of its section read into its grid, what wakes it and what
// does not, the rise onto the hero (stopping short of a zol already there, within the distance to
// him), the leap, the crawl in hops and its turn at walls, its answer to a knock-back, and the grid
// it frees when it goes.

#include <cmath>
#include <memory>
#include <vector>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"

namespace bw::game::zol_test {

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(MoveCount);
BW_VAR(LookDir);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(EnemyAreasInTemplate);
BW_VAR(SpawnAreas);
BW_VAR(Templates_Room);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateIndex);
BW_VAR_AS(RoomTemplate, "Template");  // the fixture's Template() takes the plain name
BW_VAR(Sections);
BW_VAR(Enemies);
BW_VAR(width);
BW_VAR(height);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

class ZolSpecies : public test::SpeciesLzWorld {
 protected:
  void SetUp() override {
    SpeciesLzWorld::SetUp();
    // Room 0 at (0, 0) on template [1][0][0], whose section 0 marks one enemy area around the
    // hero's corner of the room: (180, 130) to (239, 179).
    Template({Area(180, 130, 60, 50)});
  }
  static Value Area(double ax, double ay, double w, double h) {
    Value a = Struct();
    Field(a, x) = ax;
    Field(a, y) = ay;
    Field(a, width) = w;
    Field(a, height) = h;
    return a;
  }
  // Section 0's areas: an array of them, or no `Enemies` member at all when `areas` is undefined.
  void Template(const Value& areas, double roomX = 0, double roomY = 0) {
    Value section = Struct();
    if (!areas.IsUndefined()) Field(section, Enemies) = areas;
    Value tmpl = Struct();
    Field(tmpl, Sections) = Array({section});
    Glob(Templates_Room) = Array({Array({}), Array({Array({tmpl})})});
    Value room = Struct();
    Field(room, x) = roomX;
    Field(room, y) = roomY;
    Field(room, TemplateClass) = 1;
    Field(room, TemplateSubClass) = 0;
    Field(room, TemplateIndex) = 0;
    Field(room, RoomTemplate) = tmpl;
    SetLevelIndex(1, Array({room}));
  }
  void Template(std::initializer_list<Value> areas) { Template(Array(areas)); }
  static double Cell(CInstance* z, int column, int row) {
    return CallScript("ds_grid_get", {Var(z, SpawnAreas).Get(), column, row}).Real();
  }
  // A zol woken under the hero and landed from its leap: crawling.
  CInstance* Crawling(double px, double py) {
    CInstance* z = Species(kZol, px, py);
    Rise(z);
    return z;
  }
  void Rise(CInstance* z) {
    for (int i = 0; i < 80 && Var(z, State).Real() != 3; ++i) ASSERT_EQ(Frame(z), "");
    ASSERT_EQ(Var(z, State).Real(), 3);
  }

};

TEST_F(ZolSpecies, ItReadsItsSectionsEnemyAreasIntoItsGridInRoomPixels) {
  Template(Array({Area(180, 130, 60, 50), Area(0, 8, 16, 24)}), 256, 512);
  CInstance* z = Species(kZol, 300, 600);
  EXPECT_EQ(Var(z, EnemyAreasInTemplate).Real(), 2);
  const double cells[2][4] = {{436, 642, 495, 691}, {256, 520, 271, 543}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_EQ(Cell(z, column, row), cells[row][column]) << row << column;
  EXPECT_EQ(Var(z, State).Real(), 0);
  EXPECT_EQ(Value(Var(z, sprite_index)).Real(), 332);
  EXPECT_EQ(Var(z, Size).Real(), 1);
  EXPECT_EQ(Var(z, Gravity).Real(), -0.125);
  EXPECT_EQ(Var(z, LookDir).Real(), 1);
  EXPECT_EQ(Var(z, InWaterSprW).Real(), 20);
  EXPECT_EQ(Var(z, InWaterSprYOffset).Real(), -2);
  // A section without areas gives an empty grid, and the zol never rises.
  for (bool member : {false, true}) {
    Template(member ? Array({}) : Value());
    CInstance* none = Species(kZol, 200, 150);
    EXPECT_EQ(Var(none, EnemyAreasInTemplate).Real(), 0);
    EXPECT_EQ(CallScript("ds_grid_height", {Var(none, SpawnAreas).Get()}).Real(), 0);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(none), "");
    EXPECT_EQ(Var(none, State).Real(), 0);
  }
}

TEST_F(ZolSpecies, OnlyAHeroCloseByInsideAnAreaOnItsFloorOutOfDoorsAndUncapedWakesIt) {
  const struct {
    const char* what;
    double heroX, heroY, heroFloor;
    bool inDoor, cape, wakes;
  } cases[] = {
      {"close inside", 200, 150, 1, false, false, true},
      {"on the area's last pixel", 239, 150, 1, false, false, false},  // 39 away
      {"24 away", 224, 150, 1, false, false, true},
      {"25 away", 225, 150, 1, false, false, false},
      {"outside the area", 205, 129, 1, false, false, false},
      {"on the area's first pixel row", 205, 130, 1, false, false, true},
      {"other floor", 200, 150, 0, false, false, false},
      {"in a door", 200, 150, 1, true, false, false},
      {"caped", 200, 150, 1, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* z = Species(kZol, 200, 150);
    Var(hero_, x) = c.heroX;
    Var(hero_, y) = c.heroY;
    Var(hero_, FloorLevel) = c.heroFloor;
    Var(hero_, InDoor) = c.inDoor;
    Var(hero_, Cape) = c.cape;
    ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Var(z, State).Real() == 1, c.wakes);
    if (c.wakes) {
      EXPECT_EQ(Var(z, x).Real(), c.heroX);  // it rises where the hero stands
      EXPECT_EQ(Var(z, y).Real(), c.heroY);
    }
    CallScript("instance_destroy", {z->id});
  }
}

// A room laid out turned has its own copy of the template with the areas turned, and an ordinary
// room's template index is no index of its template: the zol watches the areas of the room's copy,
// where the level's placement set it, not those of the table's entry.
TEST_F(ZolSpecies, ItWatchesTheAreasOfItsRoomsOwnTemplate) {
  Template({Area(0, 0, 20, 20)});  // the table's entry at the room's index: far from the zol
  Value section = Struct();
  Field(section, Enemies) = Array({Area(180, 130, 60, 50)});
  Value own = Struct();
  Field(own, Sections) = Array({section});
  Field(Field(Glob(Level), Rooms)[0].Get(), RoomTemplate) = own;
  CInstance* z = Species(kZol, 200, 150);
  Var(hero_, x) = 205;
  Var(hero_, y) = 150;
  EXPECT_EQ(Cell(z, 0, 0), 180);
  EXPECT_EQ(Cell(z, 3, 0), 179);
  ASSERT_EQ(Frame(z), "");  // the hero stands close by inside the room's own area
  EXPECT_EQ(Var(z, State).Real(), 1);
  // Before the level build stores the room's template (-1), the room has no areas.
  Field(Field(Glob(Level), Rooms)[0].Get(), RoomTemplate) = -1;
  EXPECT_EQ(Var(Species(kZol, 200, 150), EnemyAreasInTemplate).Real(), 0);
}

// Its rise animates at a whole frame a step, and the runner wraps the index once it passes the last
// frame: the zol leaps in the step that shows the last of the rise's four frames.
TEST_F(ZolSpecies, ItLeapsWhenItsRiseShowsTheLastFrame) {
  std::vector<std::unique_ptr<CSprite>> rise;
  Sprite_PutTestBox(rise, 332, 16, 16, 8, 16, 4);
  CInstance* z = Species(kZol, 200, 150);
  ASSERT_EQ(Frame(z), "");
  ASSERT_EQ(Var(z, State).Real(), 1);
  for (double frame : {0.0, 1.0, 2.0}) {
    Var(z, image_index) = frame;
    ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Var(z, State).Real(), 1) << frame;
  }
  Var(z, image_index) = 3;
  ASSERT_EQ(Frame(z), "");
  EXPECT_EQ(Var(z, State).Real(), 5);
}

TEST_F(ZolSpecies, RisingUnderAHeroWhereAZolIsItStopsShortWithinItsDistanceToHim) {
  CInstance* first = Species(kZol, 200, 150);
  ASSERT_EQ(Frame(first), "");
  ASSERT_EQ(Var(first, State).Real(), 1);
  const struct {
    double px, py;
  } starts[] = {{260.5, 150}, {190, 205.25}, {245.3, 111.7}};
  for (const auto& s : starts) {
    SCOPED_TRACE(testing::Message() << s.px << "," << s.py);
    CInstance* second = Species(kZol, s.px, s.py);
    const double before = std::hypot(s.px - 200, s.py - 150);
    ASSERT_EQ(CallAs(second, "Enemy_UpdateState", {1}), "");
    const double moved = std::hypot(Var(second, x).Real() - s.px, Var(second, y).Real() - s.py);
    EXPECT_LE(moved, before + 1e-9);  // never past the hero
    // Up against the first: one more unit step towards the hero would touch it.
    const double d = std::atan2(150 - Var(second, y).Real(), 200 - Var(second, x).Real());
    EXPECT_TRUE(CallScriptAs(second, "place_meeting",
                             {Var(second, x).Real() + std::cos(d), Var(second, y).Real() + std::sin(d), kZol})
                    .Truthy());
    EXPECT_FALSE(CallScriptAs(second, "place_meeting", {Var(second, x).Get(), Var(second, y).Get(), kZol}).Truthy());
    CallScript("instance_destroy", {second->id});
  }
}

TEST_F(ZolSpecies, ItLeapsAtTheHeroThenCrawlsInSeriesOfHops) {
  CInstance* z = Species(kZol, 210, 150);
  Var(hero_, x) = 200;
  ASSERT_EQ(Frame(z), "");  // wakes and rises at the hero
  ASSERT_EQ(Var(z, State).Real(), 1);
  Var(hero_, x) = 230;  // he steps away: the leap aims at him
  ASSERT_EQ(Frame(z), "");
  ASSERT_EQ(Var(z, State).Real(), 5);
  EXPECT_NEAR(Var(z, vx).Real(), 1, 1e-9);
  EXPECT_EQ(Var(z, LookDir).Real(), 1);
  EXPECT_EQ(Value(Var(z, sprite_index)).Real(), 333);
  int steps = 0;
  while (Var(z, State).Real() == 5 && steps++ < 60) ASSERT_EQ(Frame(z), "");
  ASSERT_EQ(Var(z, State).Real(), 3);
  EXPECT_EQ(Var(z, vx).Real(), 0);
  EXPECT_EQ(Var(z, alarm)[0].Real(), 20);
  const int hops = Var(z, MoveCount).Int();
  EXPECT_TRUE(hops >= 3 && hops <= 8) << hops;
  EXPECT_NEAR(std::hypot(Var(z, DirX).Real(), Var(z, DirY).Real()), 1, 1e-6);
  // 20 steps still, then each hop 8 steps moving and 8 resting; 30 still after the last, and 10
  // after the new aim. An alarm set by an earlier alarm of the same step counts that step too, as
  // the runner's do: a hop moves 7 steps, the wait after the last is 29.
  std::vector<int> runs;  // lengths of the moving and the still stretches, still first
  bool moving = false;
  int length = 0, aimedAt = -1;
  bool done = false;
  for (int i = 0; i < 400 && aimedAt < 0; ++i) {
    ASSERT_EQ(Frame(z), "");
    const bool now = Var(z, vx).Real() != 0 || Var(z, vy).Real() != 0;
    if (now != moving) {
      runs.push_back(length);
      length = 0;
      moving = now;
    }
    ++length;
    if (Var(z, MoveCount).Real() == 0) done = true;
    else if (done) aimedAt = i;
  }
  ASSERT_GE(aimedAt, 0);
  ASSERT_EQ(runs.size(), size_t(2 * hops));
  EXPECT_EQ(runs[0], 20 - 1);  // the landing step was the first still one
  for (int hop = 0; hop < hops; ++hop) {
    EXPECT_EQ(runs[size_t(1 + 2 * hop)], 8 - 1) << hop;
    if (hop + 1 < hops) { EXPECT_EQ(runs[size_t(2 + 2 * hop)], 8) << hop; }
  }
  EXPECT_EQ(length, 30 - 1 + 1);  // and the step of the new aim
  EXPECT_EQ(Var(z, alarm)[0].Real(), 10);
  EXPECT_EQ(Var(z, MoveCount).Real(), Var(z, MoveCount).Int());
  const int next = Var(z, MoveCount).Int();
  EXPECT_TRUE(next >= 3 && next <= 8) << next;  // aimed anew
}

TEST_F(ZolSpecies, AWallHitDuringAHopTurnsTheCrawlAway) {
  CInstance* z = Crawling(200, 150);
  Wall(Var(z, x).Real() + 12, 100, 8, 100);
  Var(z, DirX) = 1;
  Var(z, DirY) = 0;
  Var(z, LookDir) = 1;
  Var(z, MoveCount) = 8;
  Var(z, alarm)[0] = 1;
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Frame(z), "");
  EXPECT_EQ(Var(z, DirX).Real(), -1);
  EXPECT_EQ(Var(z, LookDir).Real(), -1);
  EXPECT_EQ(Var(z, DirY).Real(), 0);
}

TEST_F(ZolSpecies, AfterAKnockBackOrStunItCrawlsAgainAimedAnewWithItsPendingAlarms) {
  for (bool stun : {false, true}) {
    CInstance* z = Crawling(200, 150);
    Var(z, alarm)[2] = 12;
    if (stun) EndingStun(z);
    else EndingKnockBack(z);
    ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Var(z, State).Real(), 3);
    EXPECT_EQ(Var(z, alarm)[0].Real(), 20);
    EXPECT_EQ(Var(z, alarm)[2].Real(), 11);
    const int hops = Var(z, MoveCount).Int();
    EXPECT_TRUE(hops >= 3 && hops <= 8) << hops;
    CallScript("instance_destroy", {z->id});
  }
}

TEST_F(ZolSpecies, DestroyedItFreesItsGridWithWhatItsParentHeld) {
  CInstance* z = Species(kZol, 200, 150);
  const Value grid = Var(z, SpawnAreas);
  ASSERT_TRUE(CallScript("ds_exists", {grid, 5}).Truthy());
  ASSERT_EQ(CallReporting("instance_destroy", {z->id}), "");
  EXPECT_FALSE(CallScript("ds_exists", {grid, 5}).Truthy());
}

}  // namespace bw::game::zol_test

// The eight template transformations and what follows them: every code undone by its inverse, the
// compositions that define codes 6 and 7, and the worked rows of the mapping tables.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/game_test_world.h"

namespace bw::game::transformations_test {

// Calls the scripts by name through the game world and checks their results against algebra and
// hand-worked rows. Round trips and compositions sweep the whole numbering, which catches a table
// row that disagrees with its partners. The literal rows then pin the actual direction of each
// code, since a consistently swapped pair of turns would still undo itself.
class Transformations : public test::GameWorld {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no script is called in a world
  // that did not load.
  void SetUp() override { ASSERT_TRUE(Load({})); }
  static Value Run(const char* name, std::vector<Value> args) { return CallScript(name, std::move(args)); }
  // Text() gives null for a value that is not text, and building a std::string from null is
  // undefined, so a readable marker takes its place and shows up in the failed comparison.
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : "<not a text>"; }
};

// Indexed by code. Only the two quarter turns, 4 and 5, undo each other; the identity, the
// mirrors, the half turn and the diagonal reflections are their own inverses.
constexpr int kInverse[8] = {0, 1, 2, 3, 5, 4, 6, 7};

TEST_F(Transformations, EveryCodeFollowedByItsInverseGivesBackTheInput) {
  for (int k = 0; k < 8; ++k) {
    const int inv = kInverse[k];
    for (int p = -1; p <= 24; ++p) {
      // 0 is not a door place: the numbering is 1 to 24, with -1 handled separately by the script.
      if (p == 0) continue;
      // For example, place 1 under code 4 becomes 1 + 3 = 4, and code 5 takes it back with 4 - 3 =
      // 1.
      const Value there = Run("GetTransformedDoorPosition", {p, k});
      EXPECT_EQ(Run("GetTransformedDoorPosition", {there, inv}).Real(), p) << p << " code " << k;
    }
    for (const char* side : {"Left", "Right", "Top", "Bottom"}) {
      const Value there = Run("GetTransformedDoorLocation", {side, k});
      EXPECT_EQ(Text(Run("GetTransformedDoorLocation", {there, inv})), side) << side << " code " << k;
    }
    for (const char* letter : {"L", "R", "U", "D"}) {
      const Value there = Run("GetTransformedPotStartingCorner", {letter, k});
      EXPECT_EQ(Text(Run("GetTransformedPotStartingCorner", {there, inv})), letter) << letter << " code " << k;
    }
    for (int angle : {0, 90, -90, 180}) {
      const Value there = Run("GetTransformedObjRotation", {angle, k});
      EXPECT_EQ(Run("GetTransformedObjRotation", {there, inv}).Real(), angle) << angle << " code " << k;
    }
    for (int gid = 0; gid <= 320; ++gid) {
      const Value there = Run("GetTransformedObjGID", {gid, k});
      EXPECT_EQ(Run("GetTransformedObjGID", {there, inv}).Real(), gid) << gid << " code " << k;
    }
    for (int id = 0; id <= 31; ++id) {
      const Value there = Run("GetTransformedSectionID", {id, k});
      EXPECT_EQ(Run("GetTransformedSectionID", {there, inv}).Real(), id) << id << " code " << k;
    }
    // The widths are odd and the height stays 1, so from w = 3 up a quarter turn that forgot to
    // swap width and height would show.
    for (int x = 0; x < 8; x += 3) {
      for (int w = 1; x + w <= 8; w += 2) {
        const Value g = Run("GetTransformedDungeonGrid", {x, 2, w, 1, k});
        // The turned rectangle goes in with its sides already swapped. With x = 0, w = 3 and code
        // 4, {0, 2, 3, 1} becomes {5, 0, 1, 3}, and code 5 restores {0, 2, 3, 1}.
        const Value back = Run("GetTransformedDungeonGrid", {g[0], g[1], g[2], g[3], inv});
        EXPECT_EQ(back[0].Real(), x);
        EXPECT_EQ(back[1].Real(), 2);
        EXPECT_EQ(back[2].Real(), w);
        EXPECT_EQ(back[3].Real(), 1);
      }
    }
  }
}

// Code 6 is code 1 then code 4, code 7 is code 1 then code 5, for every mapping.
TEST_F(Transformations, TheDiagonalReflectionsAreAMirrorThenAQuarterTurn) {
  // The order matters, because a mirror and a quarter turn do not commute. Door 1 mirrored is 11
  // and then turned by code 4 is 2, as code 6 gives; turned first it is 4 and then mirrored 8,
  // which is code 7.
  for (const auto& [code, turn] : {std::pair{6, 4}, std::pair{7, 5}}) {
    for (int p = 1; p <= 24; ++p)
      EXPECT_EQ(Run("GetTransformedDoorPosition", {Run("GetTransformedDoorPosition", {p, 1}), turn}).Real(),
                Run("GetTransformedDoorPosition", {p, code}).Real())
          << p;
    for (int gid = 0; gid <= 320; ++gid)
      EXPECT_EQ(Run("GetTransformedObjGID", {Run("GetTransformedObjGID", {gid, 1}), turn}).Real(),
                Run("GetTransformedObjGID", {gid, code}).Real())
          << gid;
    for (int id = 1; id <= 30; ++id)
      EXPECT_EQ(Run("GetTransformedSectionID", {Run("GetTransformedSectionID", {id, 1}), turn}).Real(),
                Run("GetTransformedSectionID", {id, code}).Real())
          << id;
    for (int angle : {0, 90, -90, 180})
      EXPECT_EQ(Run("GetTransformedObjRotation", {Run("GetTransformedObjRotation", {angle, 1}), turn}).Real(),
                Run("GetTransformedObjRotation", {angle, code}).Real())
          << angle;
    // Mirroring gives {4, 2, 3, 1}; code 4 then gives {5, 4, 1, 3}, the same as code 6 applied
    // directly.
    const Value g = Run("GetTransformedDungeonGrid", {1, 2, 3, 1, 1});
    const Value a = Run("GetTransformedDungeonGrid", {g[0], g[1], g[2], g[3], turn});
    const Value b = Run("GetTransformedDungeonGrid", {1, 2, 3, 1, code});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i].Real(), b[i].Real()) << code << " " << i;
  }
}

TEST_F(Transformations, GridRectanglesFollowTheWorkedExamples) {
  const struct {
    // The code comes first, then the expected image of {1, 2, 3, 1}. That rectangle is off centre
    // and not square, so its eight images all differ and no two codes can be confused.
    int code, x, y, w, h;
  } cases[] = {{0, 1, 2, 3, 1}, {1, 4, 2, 3, 1}, {2, 1, 5, 3, 1}, {3, 4, 5, 3, 1},
               {4, 5, 1, 1, 3}, {5, 2, 4, 1, 3}, {6, 5, 4, 1, 3}, {7, 2, 1, 1, 3}};
  for (const auto& c : cases) {
    const Value g = Run("GetTransformedDungeonGrid", {1, 2, 3, 1, c.code});
    EXPECT_EQ(g[0].Real(), c.x) << c.code;
    EXPECT_EQ(g[1].Real(), c.y) << c.code;
    EXPECT_EQ(g[2].Real(), c.w) << c.code;
    EXPECT_EQ(g[3].Real(), c.h) << c.code;
    // The full grid must map onto itself under each code, which fails if a formula is off by one
    // cell.
    const Value whole = Run("GetTransformedDungeonGrid", {0, 0, 8, 8, c.code});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(whole[i].Real(), i < 2 ? 0 : 8) << c.code;
  }
}

TEST_F(Transformations, DoorPositionsKeepTheirFloorAndPassOddValuesThrough) {
  const struct {
    Value position;
    int code;
    double expected;
  } cases[] = {{-1, 3, -1}, {12, 1, 12}, {24, 1, 24}, {15, 4, 18}, {13, 1, 23}, {1, 2, 5}, {6, 5, 3}, {"3", 1, 9}};
  for (const auto& c : cases) {
    const Value r = Run("GetTransformedDoorPosition", {c.position, c.code});
    // The text "3" also has to come out as a number here, because a mapped place is computed
    // rather than handed back.
    EXPECT_EQ(r.Kind(), KIND_REAL);
    EXPECT_EQ(r.Real(), c.expected) << c.code;
  }
  // Code 0 gives the text itself back; so does an empty door-list item under any code.
  EXPECT_EQ(Text(Run("GetTransformedDoorPosition", {"3", 0})), "3");
  EXPECT_EQ(Text(Run("GetTransformedDoorPosition", {"", 4})), "");
}

TEST_F(Transformations, LettersSidesAndAnglesOutsideTheTablesPassThrough) {
  // Each letter is replaced once, from its original value: U becomes R and L becomes U, and the
  // new letters are not mapped again.
  EXPECT_EQ(Text(Run("GetTransformedSBShiftCode", {"uul", 4})), "RRU");
  EXPECT_EQ(Text(Run("GetTransformedSBShiftCode", {"lrud", 4})), "UDRL");
  EXPECT_EQ(Text(Run("GetTransformedSBShiftCode", {"LX", 1})), "RX");
  EXPECT_EQ(Text(Run("GetTransformedSBShiftCode", {"xyz", 0})), "XYZ");
  EXPECT_EQ(Text(Run("GetTransformedSBShiftCode", {"", 5})), "");
  // Corners are matched without changing case, unlike shift codes, so a lower-case letter is
  // returned as it came.
  EXPECT_EQ(Text(Run("GetTransformedPotStartingCorner", {"l", 1})), "l");
  EXPECT_EQ(Text(Run("GetTransformedPotStartingCorner", {"LR", 1})), "LR");
  EXPECT_EQ(Run("GetTransformedPotStartingCorner", {7, 1}).Real(), 7);
  EXPECT_EQ(Text(Run("GetTransformedDoorLocation", {"top", 2})), "top");
  EXPECT_EQ(Text(Run("GetTransformedDoorLocation", {"Top", 5})), "Left");
  // 270 is not normalised to -90; angles are matched only as the table stores them.
  EXPECT_EQ(Run("GetTransformedObjRotation", {270, 4}).Real(), 270);
  EXPECT_EQ(Run("GetTransformedObjRotation", {180, 4}).Real(), -90);
  EXPECT_EQ(Run("GetTransformedObjRotation", {0, 2}).Real(), 180);
  EXPECT_EQ(Text(Run("TransformationStr", {6})), "FlipHRotateCW");
  EXPECT_EQ(Text(Run("TransformationStr", {0})), "None");
  // A code outside 0 to 7 returns nothing, so the caller sees undefined rather than a default
  // name.
  EXPECT_TRUE(Run("TransformationStr", {8}).IsUndefined());
}

TEST_F(Transformations, PicturesFollowTheirSiblingsAndTheCountsPerCodeHold) {
  // The column is the code, and column 0 is the picture passed in. In the first row, picture 1
  // becomes 4 under code 2 and 2 under code 4.
  const int rows[][8] = {
      {1, 1, 4, 4, 2, 3, 2, 3},           {2, 3, 2, 3, 4, 1, 1, 4},           {5, 5, 8, 8, 5, 5, 5, 5},
      {9, 10, 11, 12, 11, 10, 9, 12},     {10, 9, 12, 11, 9, 12, 11, 10},     {28, 28, 25, 25, 27, 26, 27, 26},
      {48, 48, 51, 51, 49, 50, 49, 50},   {219, 219, 219, 219, 218, 218, 218, 218},
      {240, 241, 242, 243, 241, 242, 243, 240}, {244, 244, 245, 245, 247, 246, 247, 246},
      {246, 247, 246, 247, 244, 245, 245, 244}, {308, 309, 306, 307, 309, 306, 307, 308},
  };
  for (const auto& row : rows)
    for (int k = 1; k < 8; ++k) EXPECT_EQ(Run("GetTransformedObjGID", {row[0], k}).Real(), row[k]) << row[0] << " " << k;
  // Counts how many of the pictures 0 to 400 change under each code, so a stray mapping outside
  // the rows above also fails. Codes 4 and 5 share a count because inverse mappings move the same
  // pictures.
  const int changed[8] = {0, 40, 42, 54, 56, 56, 42, 42};
  for (int k = 0; k < 8; ++k) {
    int n = 0;
    for (int gid = 0; gid <= 400; ++gid) n += Run("GetTransformedObjGID", {gid, k}).Real() != gid;
    EXPECT_EQ(n, changed[k]) << k;
  }
}

TEST_F(Transformations, SectionsReverseOnlyToCodesThatMapThemAndPreferMirrors) {
  for (int s = 0; s <= 31; ++s) {
    for (int t = 0; t <= 31; ++t) {
      for (bool wide : {false, true}) {
        const int k = Run("GetTransformedSectionIDReversed", {s, t, wide}).Int();
        // -1 means no code was found. The sweep accepts it anywhere, so the cases below pin where
        // it is expected.
        if (k == -1) continue;
        // Code 0 is never an acceptable answer, even when both sections are equal.
        EXPECT_GE(k, 1);
        EXPECT_EQ(Run("GetTransformedSectionID", {s, k}).Real(), t) << s << " " << t << " " << wide;
      }
    }
  }
  const struct {
    int s, t;
    bool wide;
    // The flag can change the answer: 1 to 3 gives mirror 1 without it and quarter turn 4 with it,
    // while 2 to 7 gives 2 without it and -1 with it.
    int expected;
  } cases[] = {{1, 1, true, 7},   {3, 3, true, 6},   {6, 6, true, 6},   {8, 8, true, 7},  {2, 7, false, 2},
               {2, 7, true, -1},  {17, 18, true, -1}, {9, 10, true, -1}, {4, 2, true, 4},  {1, 3, false, 1},
               {1, 3, true, 4},   {5, 5, false, -1}, {1, 2, false, -1}, {0, 0, false, -1}, {25, 26, true, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(Run("GetTransformedSectionIDReversed", {c.s, c.t, c.wide}).Real(), c.expected)
        << c.s << " " << c.t << " " << c.wide;
  const struct {
    int a, b;
    bool same;
  } families[] = {{1, 8, true}, {1, 2, false}, {25, 26, true}, {24, 27, false}, {0, 0, false}, {9, 16, true}, {31, 31, false}};
  for (const auto& c : families) EXPECT_EQ(Run("SectionFamilyCheck", {c.a, c.b}).Truthy(), c.same) << c.a << " " << c.b;
  EXPECT_EQ(Run("GetTransformedSectionID", {2, 1}).Real(), 2);
  // Section 25 stays put under the half turn but becomes 26 under a quarter turn.
  EXPECT_EQ(Run("GetTransformedSectionID", {25, 3}).Real(), 25);
  EXPECT_EQ(Run("GetTransformedSectionID", {25, 4}).Real(), 26);
}

}  // namespace bw::game::transformations_test

// The arcade high-score table in the user archive's "AHS" entry: read whole and by slot, a new
// best score stored while ties and an unreadable archive store nothing, records of two slots
// both kept, and a damaged or ill-typed entry replaced by the default table.

#include <gtest/gtest.h>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/save/packlet_test_world.h"
#include "tests/support/temporary_save_home.h"

namespace bw::game::arcade_hiscores_test {

// Each test writes raw text into the archive entry, runs the score scripts on a spawned cabinet,
// then reads the entry back as text, so it checks what was stored as well as what was returned.
// The archive exists only once WriteEntry has run, which lets one test cover its absence by not
// calling it.
BW_VAR(Score);
BW_VAR(Hiscore);

constexpr int oArcade_Zedazid = 12;

class ArcadeHiscores : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Packlet", "__FileTree"}));
    AddObject(oArcade_Zedazid, "oArcade_Zedazid");
    cabinet_ = Spawn(oArcade_Zedazid);
  }
  // The archive with its "AHS" entry holding these bytes and a NUL, as the menu makes it.
  static void WriteEntry(const std::string& text) {
    CallScript("packlet_create", {"Users", "UserData"});
    const Value buffer = CallScript("buffer_create", {double(text.size() + 1), 0, 1});
    CallScript("buffer_write", {buffer, 11, text.c_str()});
    CallScript("packlet_write", {"Users", buffer, "AHS"});
    CallScript("buffer_delete", {buffer});
  }
  // Reads the entry directly rather than through Arcade_Hiscores_Load, which would itself replace
  // a damaged table and hide what was stored.
  static std::string StoredTable() {
    const Value buffer = CallScript("packlet_read", {"Users", "AHS"});
    if (buffer == -1) return "<none>";
    const std::string text = CallScript("buffer_read", {buffer, 11}).Text();
    CallScript("buffer_delete", {buffer});
    return test::WholeNumbers(text);
  }
  // Sets both numbers first because the script compares Score with the cabinet's own Hiscore, not
  // with the stored slot. The script's answer goes out through the pointer and the archive's text
  // is returned.
  std::string Check(double slot, double score, double hiscore, bool* stored) {
    Var(cabinet_, Score) = score;
    Var(cabinet_, Hiscore) = hiscore;
    *stored = CallScriptAs(cabinet_, "Arcade_Hiscore_Check", {slot}).Truthy();
    return StoredTable();
  }

  // Built with the fixture, so it exists before SetUp loads the game and outlasts TearDown.
  bw::test::TemporarySaveHome home_;
  CInstance* cabinet_ = nullptr;
};

constexpr const char* kDefaults = "[5000,3000,100,0,0,0,0,0]";

TEST_F(ArcadeHiscores, SlotsReadFromTheTableAndOnlyABeatenBestIsStored) {
  WriteEntry(kDefaults);
  EXPECT_EQ(CallScript("Arcade_Hiscore_Load", {1}).Real(), 3000);
  EXPECT_EQ(CallScript("Arcade_Hiscore_Load", {5}).Real(), 0);
  // The script takes the index with Int(), so 0.9 becomes slot 0.
  EXPECT_EQ(CallScript("Arcade_Hiscore_Load", {0.9}).Real(), 5000) << "a whole slot number";
  // Starts as the opposite of the expected answer, so the false seen below must come from the
  // script.
  bool stored = true;
  EXPECT_EQ(Check(0, 5000, 5000, &stored), kDefaults);
  EXPECT_FALSE(stored) << "a tie is no record";
  EXPECT_EQ(Check(0, 5001, 5000, &stored), "[5001,3000,100,0,0,0,0,0]");
  EXPECT_TRUE(stored);
  EXPECT_EQ(Var(cabinet_, Hiscore).Real(), 5001);
  EXPECT_EQ(Check(2, 250, 100, &stored), "[5001,3000,250,0,0,0,0,0]") << "the earlier record stays";
  EXPECT_TRUE(stored);
  // Slot 7 is the last, so 8 is the first index out of range. Searching with rfind from position 0
  // checks only that the report starts with this text.
  EXPECT_EQ(CallReporting("Arcade_Hiscore_Load", {8}).rfind("index out of bounds request 8", 0), 0u);
}

TEST_F(ArcadeHiscores, WithoutTheArchiveNothingIsReadOrStored) {
  EXPECT_EQ(CallScript("Arcade_Hiscores_Load").Real(), -1);
  EXPECT_EQ(CallScript("Arcade_Hiscore_Load", {1}).Real(), -1);
  bool stored = true;
  // Hiscore is raised before the table is loaded, so the script returns false here yet leaves 4000
  // on the cabinet.
  EXPECT_EQ(Check(1, 4000, 3000, &stored), "<none>");
  EXPECT_FALSE(stored);
  EXPECT_EQ(Var(cabinet_, Hiscore).Real(), 4000) << "the cabinet keeps its raised best";
}

TEST_F(ArcadeHiscores, ADamagedOrIllTypedTableIsReplacedByTheDefaults) {
  // The cases cover text that does not parse, values that are not arrays, arrays of three and
  // nine, and slots holding a string, an array or null.
  const char* const damaged[] = {"",
                                 "[5000,3000,",
                                 "not json",
                                 "{\"0\": 5000}",
                                 "5000",
                                 "[5000,3000,100]",
                                 "[5000,3000,100,0,0,0,0,0,9]",
                                 "[\"5000\",3000,100,0,0,0,0,0]",
                                 "[5000,3000,[100],0,0,0,0,0]",
                                 "[5000,3000,null,0,0,0,0,0]"};
  for (const char* text : damaged) {
    WriteEntry(text);
    EXPECT_EQ(CallScript("Arcade_Hiscore_Load", {2}).Real(), 100) << text;
    // Several damaged tables already hold 100 in slot 2, so only the stored text proves that the
    // whole table was replaced.
    EXPECT_EQ(StoredTable(), kDefaults) << text;
  }
  // Slots 0 and 7 differ from the defaults, so a wrong replacement would show.
  WriteEntry("[7000,3000,100,0,0,0,0,1]");
  bool stored = false;
  EXPECT_EQ(Check(1, 3500, 3000, &stored), "[7000,3500,100,0,0,0,0,1]") << "a sound table is kept";
}

}  // namespace bw::game::arcade_hiscores_test

// Variants of the game's data file for end-to-end tests: the game's own manifest with a few keys
// laid over it, numbered by the game program's routine list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runner/instance/object_types.h"
#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "tests/support/game_data_variant.h"

namespace bw::game_data_variant_test {

namespace fs = std::filesystem;

class GameDataVariant : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_variant_XXXXXX";
    folder_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    Rooms_Free();
    GameData_Free();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(GameDataVariant, StartsWhereTheOverridesSayAndKeepsTheRestOfTheGame) {
  std::string error;
  const std::string path = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 3]}})", folder_, &error);
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_TRUE(fs::exists(folder_ / "audiogroup2.dat"));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
  ASSERT_TRUE(GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_EQ(Room_First(), Room_FindByName("Room_Init"));
  EXPECT_EQ(Room_Next(Room_First()), Room_FindByName("Room_Dungeon"));
  EXPECT_EQ(g_GameData.windowWidth, 1600) << "the rest of the header is the game's";
  EXPECT_EQ(ObjectTable_FindByName("oInit"), 154);
}

TEST_F(GameDataVariant, OverridesThatAreNoObjectAreRefused) {
  std::string error;
  EXPECT_TRUE(test::BuildGameDataVariant("[3]", folder_, &error).empty());
  EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

}  // namespace bw::game_data_variant_test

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

std::vector<char> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Variants are written once and handed out as copies: the same overrides give the same files in
// every folder, a folder's copy may be changed without reaching the next one, and other overrides
// give another file.
TEST_F(GameDataVariant, TheSameOverridesGiveTheSameFilesAsCopiesOfTheirOwn) {
  const std::string overrides = R"({"header": {"roomOrder": [0, 3]}})";
  std::string error;
  ASSERT_FALSE(test::BuildGameDataVariant(overrides, folder_, &error).empty()) << error;
  const std::vector<char> first = FileBytes(folder_ / "data.win");
  ASSERT_FALSE(first.empty());
  std::ofstream(folder_ / "data.win", std::ios::binary | std::ios::trunc) << "changed by a test";

  const fs::path again = folder_ / "again";
  fs::create_directories(again);
  ASSERT_EQ(test::BuildGameDataVariant(overrides, again, &error), (again / "data.win").string()) << error;
  EXPECT_EQ(FileBytes(again / "data.win"), first);
  for (const char* name : {"audiogroup1.dat", "audiogroup2.dat", "data/data_d", "data/data_r"})
    EXPECT_FALSE(FileBytes(again / name).empty()) << name;

  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  ASSERT_FALSE(test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 1]}})", other, &error).empty()) << error;
  EXPECT_NE(FileBytes(other / "data.win"), first);
}

TEST_F(GameDataVariant, OverridesThatAreNoObjectAreRefused) {
  std::string error;
  EXPECT_TRUE(test::BuildGameDataVariant("[3]", folder_, &error).empty());
  EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

}  // namespace bw::game_data_variant_test

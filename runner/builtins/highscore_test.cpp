#include "runner/builtins/highscore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/io/file_sandbox.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw::highscore_test {

// Writes a "hiscore.dat" image: names padded with 0xF0 to 4 bytes; `sizeField` 0 writes the
// true size.
std::vector<uint8_t> HiscoreFile(const std::vector<std::pair<std::string, int32_t>>& entries,
                                 uint32_t sizeField = 0) {
  std::vector<uint8_t> f = {'H', 'I', 'S', 'C', 0, 0, 0, 0};
  auto put = [&f](uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    f.insert(f.end(), b, b + 4);
  };
  for (const auto& [name, value] : entries) {
    put(static_cast<uint32_t>(name.size()));
    f.insert(f.end(), name.begin(), name.end());
    while (f.size() % 4) f.push_back(0xF0);
    put(static_cast<uint32_t>(value));
  }
  const uint32_t size = sizeField ? sizeField : static_cast<uint32_t>(f.size());
  std::memcpy(f.data() + 4, &size, 4);
  return f;
}

TEST(Highscore, LoadsTenEntriesBestFirst) {
  Highscore_Clear();
  std::vector<std::pair<std::string, int32_t>> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"p" + std::to_string(i), 1000 - i});
  entries[3].first = "";
  std::vector<uint8_t> f = HiscoreFile(entries);
  Builtins_HighscoreLoadFromBytes(f.data(), f.size());
  EXPECT_STREQ(Highscore_GetName(1), "p0");
  EXPECT_EQ(Highscore_GetValue(10), 991);
  EXPECT_EQ(Highscore_GetName(4), nullptr);
  EXPECT_EQ(Highscore_GetName(0), nullptr);
  EXPECT_EQ(Highscore_GetName(11), nullptr);
  EXPECT_EQ(Highscore_GetValue(11), 0);
  EXPECT_FALSE(Builtins_HighscoreChanged());
}

TEST(Highscore, RefusedAndStoppedFiles) {
  Highscore_Clear();
  std::vector<uint8_t> big = HiscoreFile({{"a", 1}}, 4096);  // size field past the file
  Builtins_HighscoreSetChanged(true);
  Builtins_HighscoreLoadFromBytes(big.data(), big.size());
  EXPECT_STREQ(Highscore_GetName(1), "<nobody>");
  EXPECT_FALSE(Builtins_HighscoreChanged());

  // A name length of 257 stops the load at that entry.
  std::vector<uint8_t> f = HiscoreFile({{"a", 5}, {std::string(257, 'x'), 4}});
  Builtins_HighscoreLoadFromBytes(f.data(), f.size());
  EXPECT_STREQ(Highscore_GetName(1), "a");
  EXPECT_EQ(Highscore_GetName(2), nullptr);
  EXPECT_STREQ(Highscore_GetName(3), "<nobody>");

  // A size field that covers fewer entries than ten stops at the end of the file instead of
  // reading past it.
  Highscore_Clear();
  std::vector<uint8_t> shortFile = HiscoreFile({{"only", 9}});
  Builtins_HighscoreLoadFromBytes(shortFile.data(), shortFile.size());
  EXPECT_STREQ(Highscore_GetName(1), "only");
  EXPECT_EQ(Highscore_GetName(2), nullptr);
  EXPECT_STREQ(Highscore_GetName(3), "<nobody>");
}

TEST(Highscore, AddInsertsBeforeTheFirstLowerValue) {
  Highscore_Clear();
  Builtins_HighscoreSetChanged(false);
  Highscore_Add("a", 0);  // no entry is below 0
  EXPECT_FALSE(Builtins_HighscoreChanged());
  EXPECT_STREQ(Highscore_GetName(1), "<nobody>");

  for (int i = 1; i <= 10; ++i) Highscore_Add(("p" + std::to_string(i)).c_str(), 100 - i);
  EXPECT_TRUE(Builtins_HighscoreChanged());
  Highscore_Add("mid", 95);  // goes after the equal value, the tenth drops off
  struct Place {
    int place;
    const char* name;
    int32_t value;
  } places[] = {{1, "p1", 99}, {5, "p5", 95}, {6, "mid", 95}, {7, "p6", 94}, {10, "p9", 91}};
  for (const Place& p : places) {
    EXPECT_STREQ(Highscore_GetName(p.place), p.name) << p.place;
    EXPECT_EQ(Highscore_GetValue(p.place), p.value) << p.place;
  }
  Highscore_Clear();
  Builtins_HighscoreSetChanged(false);
}

using HighscoreFile = testing_io::GameFolders;

// The table is written back only when it changed, in the form it is read in, and the changed
// mark is cleared by the write.
TEST_F(HighscoreFile, SavesOnlyAChangedTableInTheFormItLoads) {
  const std::string path = save_ + "hiscore.dat";
  auto readBack = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<std::pair<std::string, int32_t>> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({std::string(i % 4 + 1, 'a' + i), 500 - i});
  const std::vector<uint8_t> image = HiscoreFile(entries);
  Builtins_HighscoreLoadFromBytes(image.data(), image.size());
  Highscore_Save();
  EXPECT_TRUE(readBack().empty()) << "an unchanged table is not written";

  Builtins_HighscoreSetChanged(true);
  Highscore_Save();
  EXPECT_EQ(readBack(), image);
  EXPECT_FALSE(Builtins_HighscoreChanged());
  Highscore_Clear();
}

// The table is read from the save area through the sandbox; a file beside the game is not the
// saved table.
TEST_F(HighscoreFile, LoadReadsTheSaveAreaOnly) {
  Highscore_Clear();
  std::vector<uint8_t> f = HiscoreFile({{"bundle", 7}});
  Write(game_ + "hiscore.dat", std::string(f.begin(), f.end()));
  Highscore_Load();
  EXPECT_STREQ(Highscore_GetName(1), "<nobody>");

  f = HiscoreFile({{"saved", 12}, {"two", 3}});
  Write(save_ + "hiscore.dat", std::string(f.begin(), f.end()));
  Highscore_Load();
  EXPECT_STREQ(Highscore_GetName(1), "saved");
  EXPECT_EQ(Highscore_GetValue(1), 12);
  EXPECT_STREQ(Highscore_GetName(2), "two");
  Highscore_Clear();
}

// What the shutdown writes, the next launch reads back.
TEST_F(HighscoreFile, SavedTableLoadsBack) {
  Highscore_Clear();
  Highscore_Add("ann", 50);
  Highscore_Add("bobby", 70);
  Highscore_Save();
  EXPECT_FALSE(Builtins_HighscoreChanged());
  Highscore_Clear();
  Highscore_Load();
  EXPECT_STREQ(Highscore_GetName(1), "bobby");
  EXPECT_EQ(Highscore_GetValue(1), 70);
  EXPECT_STREQ(Highscore_GetName(2), "ann");
  EXPECT_EQ(Highscore_GetValue(2), 50);
  EXPECT_STREQ(Highscore_GetName(3), "<nobody>");
  Highscore_Clear();
}

}  // namespace bw::highscore_test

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
  Highscore_LoadFromBytes(f.data(), f.size());
  EXPECT_STREQ(Highscore_GetName(1), "p0");
  EXPECT_EQ(Highscore_GetValue(10), 991);
  EXPECT_EQ(Highscore_GetName(4), nullptr);
  EXPECT_EQ(Highscore_GetName(0), nullptr);
  EXPECT_EQ(Highscore_GetName(11), nullptr);
  EXPECT_EQ(Highscore_GetValue(11), 0);
  EXPECT_FALSE(Highscore_Changed());
}

TEST(Highscore, RefusedAndStoppedFiles) {
  Highscore_Clear();
  std::vector<uint8_t> big = HiscoreFile({{"a", 1}}, 4096);  // size field past the file
  Highscore_SetChanged(true);
  Highscore_LoadFromBytes(big.data(), big.size());
  EXPECT_STREQ(Highscore_GetName(1), "<nobody>");
  EXPECT_FALSE(Highscore_Changed());

  // A name length of 257 stops the load at that entry.
  std::vector<uint8_t> f = HiscoreFile({{"a", 5}, {std::string(257, 'x'), 4}});
  Highscore_LoadFromBytes(f.data(), f.size());
  EXPECT_STREQ(Highscore_GetName(1), "a");
  EXPECT_EQ(Highscore_GetName(2), nullptr);
  EXPECT_STREQ(Highscore_GetName(3), "<nobody>");

  // A size field that covers fewer entries than ten stops at the end of the file instead of
  // reading past it.
  Highscore_Clear();
  std::vector<uint8_t> shortFile = HiscoreFile({{"only", 9}});
  Highscore_LoadFromBytes(shortFile.data(), shortFile.size());
  EXPECT_STREQ(Highscore_GetName(1), "only");
  EXPECT_EQ(Highscore_GetName(2), nullptr);
  EXPECT_STREQ(Highscore_GetName(3), "<nobody>");
}

// The table is written back only when it changed, in the form it is read in, and the changed
// mark is cleared by the write.
TEST(Highscore, SavesAChangedTableInTheFormItLoads) {
  char tmpl[] = "/tmp/bw_highscore_XXXXXX";
  const std::string root = std::string(mkdtemp(tmpl)) + '/';
  mkdir((root + "game").c_str(), 0777);
  mkdir((root + "user").c_str(), 0777);
  const char* oldLocal = std::getenv("LOCALAPPDATA");
  const std::string savedLocal = oldLocal ? oldLocal : "";
  setenv("LOCALAPPDATA", (root + "user").c_str(), 1);
  FileSandbox_SetEnabled(true);
  FileSandbox_SetGame("Game", root + "game/data.win", false);
  mkdir(FileSandbox_SaveFolder().c_str(), 0777);
  const std::string path = FileSandbox_SaveFolder() + "hiscore.dat";
  auto readBack = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };

  std::vector<std::pair<std::string, int32_t>> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({std::string(i % 4 + 1, 'a' + i), 500 - i});
  const std::vector<uint8_t> image = HiscoreFile(entries);
  Highscore_LoadFromBytes(image.data(), image.size());
  Highscore_Save();
  EXPECT_TRUE(readBack().empty()) << "an unchanged table is not written";

  Highscore_SetChanged(true);
  Highscore_Save();
  EXPECT_EQ(readBack(), image);
  EXPECT_FALSE(Highscore_Changed());

  FileSandbox_SetEnabled(false);
  if (oldLocal) setenv("LOCALAPPDATA", savedLocal.c_str(), 1);
  else unsetenv("LOCALAPPDATA");
  const std::string cmd = "rm -rf '" + root + "'";
  (void)!system(cmd.c_str());
  Highscore_Clear();
}

}  // namespace bw::highscore_test

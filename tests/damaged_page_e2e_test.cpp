// The real program on a copy of the game's own data file (with its audio group files, floor plans
// and room templates) with one byte of a texture page's picture changed: the page cannot be
// decoded, is tried once, is named once on the console (which page, which file), and the game runs
// on, its sprites of that page drawn plain, without a script error.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::damaged_page_e2e_test {

namespace fs = std::filesystem;

uint32_t Word(const std::vector<char>& bytes, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Where page `page`'s picture lies in the image: its offset and length, {0, 0} when not found.
std::pair<size_t, size_t> PagePicture(const std::vector<char>& image, uint32_t page) {
  for (size_t at = 8; at + 8 <= image.size(); at += 8 + size_t{Word(image, at + 4)}) {
    if (std::memcmp(image.data() + at, "TXTR", 4) != 0) continue;
    const size_t body = at + 8;
    if (page >= Word(image, body)) return {0, 0};
    const size_t record = Word(image, body + 4 + 4 * size_t{page});
    return {Word(image, record + 24), Word(image, record + 8)};
  }
  return {0, 0};
}

// The page the title draws first: the pages are written in the order the game's art is listed,
// and the first holds the title's pictures.
constexpr uint32_t kPage = 0;

TEST(DamagedPage, APageThatCannotBeDecodedIsNamedOnceAndTheGameRunsOn) {
  test::TemporarySaveHome home;
  test::NoRasterRun noRaster;  // reads no pixel; every draw still binds its page
  const fs::path folder = home.Path() / "game";
  fs::create_directories(folder);
  std::string error;
  const std::string game = test::BuildGameDataVariant("{}", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;
  std::vector<char> image;
  {
    std::ifstream in(game, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto [offset, length] = PagePicture(image, kPage);
  ASSERT_GT(length, 64u) << "no page " << kPage << " in the data file";
  ASSERT_EQ(std::memcmp(image.data() + offset, "\x89PNG", 4), 0);
  // A byte in the middle of the picture's compressed pixels: the chunk's check no longer holds.
  image[offset + length / 2] ^= 0x5A;
  std::ofstream(game, std::ios::binary | std::ios::trunc).write(image.data(), static_cast<std::streamsize>(image.size()));

  test::ProcessRunner r(test::BuildProgramPath("brasswick"), {"-game", game, "-statelines", "room"});
  int steps = 0;
  std::string line;
  while (steps < 600 && r.NextLine(&line, 60000))
    if (line.rfind("state ", 0) == 0) ++steps;
  ASSERT_EQ(steps, 600) << r.Output();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string named = "Texture page " + std::to_string(kPage) + " of the game data file " + game +
                            " cannot be decoded: its image data is damaged, and what is drawn from it shows as "
                            "plain white\n";
  const std::string& out = r.Output();
  const size_t at = out.find(named);
  EXPECT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find(named, at + 1), std::string::npos) << "named more than once\n" << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
}

}  // namespace bw::damaged_page_e2e_test

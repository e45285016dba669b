#include "runner/base/game_data_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::game_data_view_test {

// A list a chunk's record names must lie in that chunk, not merely in the file; and however its
// records share lists, a reader cannot read lists past a few times the chunk's own size.
TEST(ChunkView, ListsLieInTheirChunkAndTheirReadsAreBounded) {
  std::vector<uint8_t> image(4096, 0);
  const ChunkView c(static_cast<const uint8_t*>(image.data()), 4096, 16, 64, "TEST");
  EXPECT_NO_THROW(c.NeedList(20, 60, "a list"));
  const struct {
    uint64_t at, bytes;
  } outside[] = {{12, 8}, {20, 64}, {80, 4}, {16, 1u << 30}};
  for (const auto& o : outside) {
    try {
      c.NeedList(o.at, o.bytes, "a list");
      ADD_FAILURE() << o.at << "+" << o.bytes << " was taken";
    } catch (const GameDataError& e) {
      EXPECT_NE(std::string(e.what()).find("Game data chunk TEST is damaged: a list at offset"), std::string::npos)
          << e.what();
    }
  }
  // One 60-byte list read again and again, as records that all name it would.
  const ChunkView shared(static_cast<const uint8_t*>(image.data()), 4096, 16, 64, "TEST");
  std::string error;
  int reads = 0;
  try {
    for (; reads < 100000; ++reads) shared.NeedList(20, 60, "a shared list");
  } catch (const GameDataError& e) {
    error = e.what();
  }
  EXPECT_LT(reads, 2000);
  EXPECT_NE(error.find("its lists name more records than the chunk holds"), std::string::npos) << error;
}

}  // namespace bw::game_data_view_test

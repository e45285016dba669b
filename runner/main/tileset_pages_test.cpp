// Which texture pages the first scan of a data file starts decoding ahead: every page but those
// only tilesets draw from, read from files made with the data file writer.

#include "runner/main/tileset_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "runner/base/game_data_state.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_decode_ahead.h"
#include "runner/main/game_data.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"

namespace bw::tileset_pages_test {

struct Case {
  const char* name;
  std::vector<int16_t> entryPages;                // each page entry's page
  std::vector<std::pair<size_t, bool>> tilesets;  // each tileset's entry, and whether it is preloaded
  int32_t pages;
  std::vector<bool> decodedAhead;                 // per page
};

const Case kCases[] = {
    {"a page only a tileset draws from waits for its first draw", {0, 1}, {{1, false}}, 2, {true, false}},
    {"a page a tileset shares with a sprite's frame is decoded ahead", {0, 1, 1}, {{1, false}}, 2, {true, true}},
    {"a preloaded tileset's page is decoded ahead", {0, 1}, {{1, true}}, 2, {true, true}},
    {"two tilesets' pages wait, a page no entry names is decoded ahead",
     {0, 1, 2},
     {{1, false}, {2, false}},
     4,
     {true, false, false, true}},
    {"without tilesets every page is decoded ahead", {0, 1}, {}, 2, {true, true}},
    {"an entry naming a page the file lacks counts for none", {0, 5}, {{1, false}}, 2, {true, true}},
};

class TilesetPages : public ::testing::Test {
 protected:
  void TearDown() override {
    Graphics_TextureDecodeAheadDropAll();
    GameData_Free();
  }
  // A file with the case's page entries, tilesets and pages (each a PNG of its own colour).
  void Write(const Case& c) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    std::vector<datawin::TexturePageEntryRecord> entries;
    for (const int16_t page : c.entryPages) entries.push_back(datawin::WholeFrame(0, 0, 4, 4, page));
    const std::vector<datawin::Label> labels = datawin::WriteTexturePagesChunk(w, entries);
    std::vector<datawin::BackgroundRecord> tilesets;
    for (const auto& [entry, preload] : c.tilesets) {
      datawin::BackgroundRecord t;
      t.name = "tiles" + std::to_string(tilesets.size());
      t.pageEntry = labels[entry];
      t.width = t.height = 4;
      t.preload = preload;
      t.tileWidth = t.tileHeight = 4;
      t.frames = {0};
      tilesets.push_back(t);
    }
    datawin::WriteBackgroundChunk(w, tilesets);
    pages_.clear();
    std::vector<datawin::TexturePageRecord> records;
    for (int32_t p = 0; p < c.pages; ++p) {
      datawin::TexturePageRecord r;
      r.image = datawin::EncodePageImage(datawin::PageImageKind::Png, 4, 4,
                                         std::vector<uint32_t>(16, 0xFF000000u | uint32_t(p + 1) * 0x101010u));
      pages_.push_back(r.image);
      records.push_back(r);
    }
    datawin::WriteTexturePageChunk(w, records);
    file_ = w.Finish();
  }
  // Whether the first scan started decoding each page (a decode started is taken once).
  std::vector<bool> DecodedAhead() {
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    std::vector<bool> ahead;
    for (const std::vector<uint8_t>& page : pages_) {
      CBitmap32 out;
      bool ok = false;
      ahead.push_back(Graphics_TextureDecodeAheadTake(page.data(), uint32_t(page.size()), &out, &ok) && ok);
    }
    return ahead;
  }
  // The body offset of the first chunk with the tag (after the form's own header), 0 for none.
  uint32_t ChunkBody(const char* tag) const {
    for (size_t at = 8; at + 8 <= file_.size();) {
      uint32_t length = 0;
      std::memcpy(&length, file_.data() + at + 4, 4);
      if (std::memcmp(file_.data() + at, tag, 4) == 0) return uint32_t(at + 8);
      at += 8 + size_t{length};
    }
    return 0;
  }

  std::vector<uint8_t> file_;
  std::vector<std::vector<uint8_t>> pages_;
};

TEST_F(TilesetPages, PagesOnlyTilesetsDrawFromWaitForTheirFirstDraw) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Write(c);
    EXPECT_EQ(DecodedAhead(), c.decodedAhead);
    Graphics_TextureDecodeAheadDropAll();
    GameData_Free();
  }
}

// A tileset whose page entry lies outside the file, or a page entry list that runs past its
// chunk, tells nothing: every page is decoded ahead, and the scan reports no damage of its own
// (the loaders read those chunks again and report it).
TEST_F(TilesetPages, DamagedRecordsLeaveEveryPageDecodedAhead) {
  const Case& c = kCases[0];
  for (const char* damaged : {"BGND", "TPAG"}) {
    SCOPED_TRACE(damaged);
    Write(c);
    const uint32_t body = ChunkBody(damaged);
    ASSERT_NE(body, 0u);
    uint32_t record = 0;
    std::memcpy(&record, file_.data() + body + 4, 4);
    const uint32_t outside = 0xFFFFFFF0u;
    if (std::strcmp(damaged, "BGND") == 0)
      std::memcpy(file_.data() + record + 16, &outside, 4);  // the tileset's page entry
    else
      std::memcpy(file_.data() + body, &outside, 4);  // the count of page entries
    EXPECT_EQ(DecodedAhead(), std::vector<bool>(c.pages, true));
    EXPECT_TRUE(g_GameData.damage.empty()) << g_GameData.damage;
    Graphics_TextureDecodeAheadDropAll();
    GameData_Free();
  }
}

}  // namespace bw::tileset_pages_test

#pragma once
// Collects the pictures of a data file onto texture pages: each picture becomes one texture page
// entry, placed on a page by a simple shelf packer (rows of pictures, left to right); a picture
// too large for a shared page gets a page of its own. The manifest writes the entries (TPAG)
// before the chunks that refer to them and the pages (TXTR) near the end of the file.

#include <cstdint>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"

namespace bw::datawin {

class TextureAtlas {
 public:
  explicit TextureAtlas(int32_t pageSize = 2048) : pageSize_(pageSize) {}
  // Places a picture and returns its entry number.
  int32_t Add(const CBitmap32& picture);
  // Places only the columns [left, left + width) of a picture: its entry is cropped to them (x
  // offset `left`), the frame it stands for keeps the picture's whole size.
  int32_t AddColumns(const CBitmap32& picture, int32_t left, int32_t width);
  // A page whose image is already encoded (a font's page file), with one entry for a region.
  int32_t AddEncodedPage(std::vector<uint8_t> image, int16_t x, int16_t y, int16_t w, int16_t h);
  bool Empty() const { return entries_.empty(); }

  // Writes the TPAG chunk; the labels of entry numbers are valid afterwards.
  void WriteEntries(Writer& w);
  Label EntryLabel(int32_t entry) const { return labels_[static_cast<size_t>(entry)]; }
  // Writes the TXTR chunk with every page encoded as PNG.
  void WritePages(Writer& w) const;

 private:
  struct Page {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;   // a shared or own page
    std::vector<uint8_t> encoded;   // an encoded page, written as given
    bool shared = false;            // packed by shelves; cut to its used rows when written
    int32_t shelfY = 0, shelfH = 0, cursorX = 0;
  };
  int32_t pageSize_;
  std::vector<Page> pages_;
  std::vector<TexturePageEntryRecord> entries_;
  std::vector<Label> labels_;
  int32_t openPage_ = -1;
};

}  // namespace bw::datawin

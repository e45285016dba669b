/*
 * Gathers pictures onto pages and writes them out as two chunks. Adding a picture copies its
 * pixels to a page and appends an entry, whose index is the number handed back. openPage_ is the
 * one shared page still being filled, and a closed page is not returned to. WriteEntries must run
 * after the last addition and before EntryLabel is asked, since the labels are made there.
 */
#include "tools/datawin/texture_atlas.h"

#include <algorithm>

namespace bw::datawin {

namespace {
void Blit(std::vector<uint32_t>& page, int32_t pageWidth, const CBitmap32& p, int32_t x, int32_t y) {
  for (int32_t row = 0; row < p.height; ++row)
    std::copy_n(p.pixels.begin() + static_cast<ptrdiff_t>(row) * p.width, p.width,
                page.begin() + static_cast<ptrdiff_t>(y + row) * pageWidth + x);
}
}  // namespace

int32_t TextureAtlas::Add(const CBitmap32& picture) {
  const int32_t w = picture.width, h = picture.height;
  // One pixel of clear space around each picture keeps filtered sampling inside it.
  const int32_t cellW = w + 2, cellH = h + 2;
  int32_t pageIndex = -1, x = 0, y = 0;
  // A cell over half a page, counted with its border, gets a page of exactly the picture's size
  // and no border. At 2048 a side of 1022 still makes a cell of 1024 and is shared; 1023 is not.
  if (cellW > pageSize_ / 2 || cellH > pageSize_ / 2) {
    Page own;
    own.width = w;
    own.height = h;
    own.pixels.assign(static_cast<size_t>(w) * h, 0);
    pages_.push_back(std::move(own));
    pageIndex = static_cast<int32_t>(pages_.size()) - 1;
  } else {
    if (openPage_ >= 0) {
      Page& p = pages_[static_cast<size_t>(openPage_)];
      if (p.cursorX + cellW > pageSize_) {  // next shelf
        p.shelfY += p.shelfH;
        p.shelfH = 0;
        p.cursorX = 0;
      }
      if (p.shelfY + cellH > pageSize_) openPage_ = -1;
    }
    if (openPage_ < 0) {
      Page shared;
      shared.width = shared.height = pageSize_;
      shared.shared = true;
      shared.pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
      pages_.push_back(std::move(shared));
      openPage_ = static_cast<int32_t>(pages_.size()) - 1;
    }
    // Looked up again, as push_back may have moved the pages in memory.
    Page& p = pages_[static_cast<size_t>(openPage_)];
    pageIndex = openPage_;
    x = p.cursorX + 1;
    y = p.shelfY + 1;
    p.cursorX += cellW;
    p.shelfH = std::max(p.shelfH, cellH);
  }
  Page& page = pages_[static_cast<size_t>(pageIndex)];
  Blit(page.pixels, page.width, picture, x, y);
  entries_.push_back(WholeFrame(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                                static_cast<int16_t>(h), static_cast<int16_t>(pageIndex)));
  return static_cast<int32_t>(entries_.size()) - 1;
}

// The columns have to lie inside the picture, as the copy does no clipping. Columns 100 to 149 of
// a picture 400 wide give an entry 50 wide with x offset 100 and bounding width 400.
int32_t TextureAtlas::AddColumns(const CBitmap32& picture, int32_t left, int32_t width) {
  CBitmap32 part(width, picture.height);
  for (int32_t row = 0; row < picture.height; ++row)
    std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(row) * picture.width + left, width,
                part.pixels.begin() + static_cast<ptrdiff_t>(row) * width);
  const int32_t entry = Add(part);
  TexturePageEntryRecord& e = entries_[static_cast<size_t>(entry)];
  e.xOffset = static_cast<int16_t>(left);
  e.boundingWidth = static_cast<int16_t>(picture.width);
  return entry;
}

// Leaves openPage_ alone, so later pictures go on filling the same shared page.
int32_t TextureAtlas::AddEncodedPage(std::vector<uint8_t> image, int16_t x, int16_t y, int16_t w,
                                     int16_t h) {
  Page p;
  p.encoded = std::move(image);
  pages_.push_back(std::move(p));
  entries_.push_back(WholeFrame(x, y, w, h, static_cast<int16_t>(pages_.size() - 1)));
  return static_cast<int32_t>(entries_.size()) - 1;
}

void TextureAtlas::WriteEntries(Writer& w) { labels_ = WriteTexturePagesChunk(w, entries_); }

void TextureAtlas::WritePages(Writer& w) const {
  std::vector<TexturePageRecord> records;
  for (const Page& p : pages_) {
    TexturePageRecord r;
    r.width = p.width;
    r.height = p.height;
    if (!p.encoded.empty()) {
      r.image = p.encoded;
    } else {
      // A shared page is cut to the rows its shelves use.
      int32_t height = p.height;
      // A single 100x30 picture uses 32 rows with its border, so 32 of the 2048 are encoded. Rows
      // are stored one after another from the top, so the cut is a prefix of the pixels.
      if (p.shared)
        height = std::max(1, std::min(pageSize_, p.shelfY + p.shelfH));
      std::vector<uint32_t> pixels(p.pixels.begin(), p.pixels.begin() + static_cast<ptrdiff_t>(p.width) * height);
      r.image = EncodePageImage(PageImageKind::Png, p.width, height, pixels);
    }
    records.push_back(std::move(r));
  }
  WriteTexturePageChunk(w, records);
}

}  // namespace bw::datawin

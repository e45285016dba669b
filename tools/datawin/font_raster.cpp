#include "tools/datawin/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "runner/base/utf8_text.h"
#include "runner/draw/font_freetype.h"

namespace bw::datawin {

struct FontRaster::Face {
  std::vector<uint8_t> bytes;  // FreeType reads the face from these while it lives
  FT_Face face = nullptr;
  int32_t sizedFor = -1;       // the pixel height the face is set to
  int32_t frameW = -1, frameH = -1;  // the last frame size asked about
  int32_t frameSize = 0, frameBaseline = 0;  // the pixel size found for it, the baseline's row
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

FontRaster::FontRaster() = default;
FontRaster::~FontRaster() = default;

bool FontRaster::Load(std::vector<uint8_t> bytes, std::string* error) {
  face_.reset();
  FT_Library library = static_cast<FT_Library>(Draw_FontFreeTypeLibrary());
  if (library == nullptr) {
    Draw_FontStartFreeType();
    library = static_cast<FT_Library>(Draw_FontFreeTypeLibrary());
  }
  if (library == nullptr) {
    *error = "FreeType did not start";
    return false;
  }
  auto f = std::make_unique<Face>();
  f->bytes = std::move(bytes);
  if (f->bytes.empty() ||
      FT_New_Memory_Face(library, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
    f->face = nullptr;
    *error = "the font file is not a face FreeType reads";
    return false;
  }
  if (FT_Select_Charmap(f->face, FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(f->face)) {
    *error = "the font has no Unicode character map or is not scalable";
    return false;
  }
  face_ = std::move(f);
  return true;
}

bool FontRaster::HasGlyph(char32_t c) const {
  return face_ != nullptr && FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(c)) != 0;
}

namespace {

// Renders the glyph of c at the face's current size in one bit per pixel; false when it has none
// or FreeType fails on it.
bool Render(FT_Face face, char32_t c) {
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return false;
  return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
}

// Copies the rendered glyph onto p with its origin (pen position on the baseline) at x, baseline.
void Blit(CBitmap32& p, FT_GlyphSlot g, int32_t x, int32_t baseline, uint32_t colour) {
  const FT_Bitmap& b = g->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_MONO) return;
  for (uint32_t row = 0; row < b.rows; ++row)
    for (uint32_t col = 0; col < b.width; ++col) {
      const uint8_t byte = b.buffer[static_cast<ptrdiff_t>(row) * b.pitch + (col >> 3)];
      if ((byte & (0x80 >> (col & 7))) == 0) continue;
      const int32_t px = x + g->bitmap_left + static_cast<int32_t>(col);
      const int32_t py = baseline - g->bitmap_top + static_cast<int32_t>(row);
      if (px >= 0 && py >= 0 && px < p.width && py < p.height) p.pixels[static_cast<size_t>(py) * p.width + px] = colour;
    }
}

}  // namespace

int32_t FontRaster::FrameSize(int32_t w, int32_t h) {
  if (face_ == nullptr || w < 2 || h < 1) return 0;
  if (face_->frameW == w && face_->frameH == h) return face_->frameSize;
  FT_Face face = face_->face;
  // The largest pixel size at which the inked pixels of every printable ASCII glyph, set on one
  // baseline, fit the frame's height, and each glyph leaves a column clear for the next. The ink
  // is measured, not the face's line: the line's spacing above and below the ink would cost the
  // frame a size, and at these sizes one size is what keeps the strokes of M or W apart.
  int32_t size = h;
  int32_t top = 0;
  for (; size > 0; --size) {
    face_->sizedFor = -1;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
    int32_t above = 0, below = 0, widest = 0;
    for (char32_t c = 33; c < 127; ++c) {
      if (!Render(face, c)) continue;
      const FT_GlyphSlot g = face->glyph;
      above = std::max(above, static_cast<int32_t>(g->bitmap_top));
      below = std::max(below, static_cast<int32_t>(g->bitmap.rows) - g->bitmap_top);
      widest = std::max(widest, static_cast<int32_t>(g->bitmap.width));
    }
    if (above + below <= h && widest <= w - 1) {
      top = above + (h - above - below) / 2;
      break;
    }
  }
  face_->frameW = w, face_->frameH = h, face_->frameSize = size, face_->frameBaseline = top;
  return size;
}

CBitmap32 FontRaster::GlyphFrame(int32_t w, int32_t h, char32_t c, uint32_t colour) {
  CBitmap32 p(w, h);
  if (face_ == nullptr || c == U' ' || w < 1 || h < 1) return p;
  const int32_t size = FrameSize(w, h);
  if (size < 1) return p;
  FT_Face face = face_->face;
  face_->sizedFor = -1;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  if (!Render(face, c)) return p;
  const FT_GlyphSlot g = face->glyph;
  // Centre the inked columns in the frame.
  const int32_t inkW = static_cast<int32_t>(g->bitmap.width);
  const int32_t x = (w - inkW) / 2 - g->bitmap_left;
  Blit(p, g, x, face_->frameBaseline, colour);
  return p;
}

namespace {

bool SizeFace(FT_Face face, int32_t pixels, int32_t* sizedFor) {
  if (*sizedFor == pixels) return true;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixels))) != 0) return false;
  *sizedFor = pixels;
  return true;
}

}  // namespace

int32_t FontRaster::DrawText(CBitmap32& p, int32_t x, int32_t y, const std::string& text, int32_t pixels,
                             uint32_t colour) {
  if (face_ == nullptr || !SizeFace(face_->face, pixels, &face_->sizedFor)) return 0;
  FT_Face face = face_->face;
  const int32_t baseline = y + static_cast<int32_t>(face->size->metrics.ascender >> 6);
  int32_t pen = x;
  for (const char* s = text.c_str(); *s != 0;) {
    const char32_t c = static_cast<char32_t>(Utf8_GetChar(&s));
    if (!Render(face, c)) continue;
    Blit(p, face->glyph, pen, baseline, colour);
    pen += static_cast<int32_t>(face->glyph->advance.x >> 6);
  }
  return pen - x;
}

int32_t FontRaster::TextWidth(const std::string& text, int32_t pixels) {
  if (face_ == nullptr || !SizeFace(face_->face, pixels, &face_->sizedFor)) return 0;
  int32_t width = 0;
  for (const char* s = text.c_str(); *s != 0;) {
    const FT_UInt index = FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(Utf8_GetChar(&s)));
    if (index != 0 && FT_Load_Glyph(face_->face, index, FT_LOAD_TARGET_MONO) == 0)
      width += static_cast<int32_t>(face_->face->glyph->advance.x >> 6);
  }
  return width;
}

namespace {

FontRaster* LoadOnce(const char* file, std::unique_ptr<FontRaster>* slot, std::string* failure, std::string* error) {
  if (*slot != nullptr) return slot->get();
  if (failure->empty()) {
    std::vector<uint8_t> bytes;
    auto raster = std::make_unique<FontRaster>();
    std::string why;
    if (!Font_ReadSystemFile(file, &bytes)) {
      *failure = std::string("cannot find the font ") + file +
                 " in the system font folders (the Debian package fonts-dejavu-core installs it)";
    } else if (!raster->Load(std::move(bytes), &why)) {
      *failure = std::string("cannot load the font ") + file + ": " + why;
    } else {
      *slot = std::move(raster);
      return slot->get();
    }
  }
  *error = *failure;
  return nullptr;
}

}  // namespace

FontRaster* GlyphFontRaster(std::string* error) {
  static std::unique_ptr<FontRaster> raster;
  static std::string failure;
  return LoadOnce("DejaVuSansMono.ttf", &raster, &failure, error);
}

FontRaster* PanelFontRaster(std::string* error) {
  static std::unique_ptr<FontRaster> raster;
  static std::string failure;
  return LoadOnce("DejaVuSans-Bold.ttf", &raster, &failure, error);
}

}  // namespace bw::datawin

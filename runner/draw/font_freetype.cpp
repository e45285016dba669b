// Run-time fonts: the FreeType library, the font file search, and loading a font file into a
// glyph table with kerning pairs and an empty glyph cache.
#include "runner/draw/font_freetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "runner/draw/fonts.h"
#include "runner/draw/glyph_cache.h"
#include "runner/draw/glyph_run.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {
FT_Library g_library = nullptr;
int32_t g_currentSpread = 8;

// A failed start leaves g_library null, so the next call tries again. Callers must therefore check
// for null each time.
FT_Library Library() {
  if (g_library == nullptr) Draw_FontStartFreeType();
  return g_library;
}
// FreeType measures in 1/64 pixel, and this rounds up to whole pixels: 64 gives 1, 65 gives 2.
// Negative values also round towards the larger number, so -30 gives 0 and -64 gives -1.
int32_t FontFreetypePixels(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

// The path of a system font file, or empty. Only a plain file name is looked up (a name with a
// folder part could reach any file), in the folders and below.
std::string SystemFontPath(const char* name) {
  if (name == nullptr || name[0] == 0 || std::strpbrk(name, "/\\") != nullptr ||
      std::strcmp(name, "..") == 0)
    return {};
  const std::string plain = name;
  const std::string ttf = plain + ".ttf";
  // The exact name is tried under both folders before the name with ".ttf", so an exact match in
  // the second folder beats a ".ttf" match in the first.
  for (const std::string& wanted : {plain, ttf}) {
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
      std::error_code ec;
      std::filesystem::recursive_directory_iterator it(root, ec), end;
      // A folder that doesn't exist sets ec instead of throwing, and the search moves on to the
      // next one.
      for (; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == wanted && it->is_regular_file(ec)) return it->path().string();
      }
    }
  }
  return {};
}
// The save area first, then the game's bundle, then the system fonts.
bool FindFontFile(const char* name, std::vector<uint8_t>* bytes) {
  int32_t size = 0;
  uint8_t* data = LoadSave_ReadSaveFile(name, &size);
  if (data == nullptr) data = LoadSave_ReadBundleFile(name, &size);
  if (data != nullptr) {
    bytes->assign(data, data + size);
    std::free(data);
    return true;
  }
  return Font_ReadSystemFile(name, bytes);
}
}  // namespace

void* Draw_FontFreeTypeLibrary() { return Library(); }

int32_t Draw_FontCurrentSDFSpread() { return g_currentSpread; }

bool Draw_FontSetCurrentSDFSpread(int32_t spread) {
  // This must come before g_currentSpread is assigned: a first call starts FreeType, which
  // overwrites g_currentSpread with the library's own value.
  FT_Library library = Library();
  FT_Int value = spread;
  if (library == nullptr || FT_Property_Set(library, "bsdf", "spread", &value) != 0) return false;
  g_currentSpread = spread;
  return true;
}

void Draw_FontStartFreeType() {
  if (g_library == nullptr) {
    if (const FT_Error e = FT_Init_FreeType(&g_library)) {
      Value_MainConsolePrintf("Error while initialising FreeType %d\n", e);
      g_library = nullptr;
      return;
    }
  }
  // Reached on every call, even when the library is already running, so a repeated start just
  // rereads the spread. If the read fails, the library stays usable and the earlier spread stands.
  FT_Int spread = 0;
  if (const FT_Error e = FT_Property_Get(g_library, "bsdf", "spread", &spread)) {
    Value_MainConsolePrintf("Couldn't get SDF spread value from FreeType %d\n", e);
    return;
  }
  g_currentSpread = spread;
}

}  // namespace bw

bool bw::Font_SystemFileExists(const char* name) {
  return !bw::SystemFontPath(name).empty();
}

bool bw::Font_ReadSystemFile(const char* name, std::vector<uint8_t>* bytes) {
  const std::string path = bw::SystemFontPath(name);
  if (path.empty()) return false;
  int32_t size = 0;
  uint8_t* data = bw::File_ReadWhole(path.c_str(), &size);
  if (data == nullptr) return false;
  bytes->assign(data, data + size);
  std::free(data);
  return true;
}

CFontBw::CFontBw(const char* fileName, float sizeArg, bool boldArg, bool italicArg,
                 int32_t firstArg, int32_t lastArg)
    : CFontBw() {
  size = sizeArg;
  bold = boldArg;
  italic = italicArg;
  // The range is clamped to 0..255 and limits only kerning in LoadFreeType; glyphs outside it are
  // still loaded.
  first = std::max(firstArg, 0);
  last = std::min(lastArg, 255);
  antialias = Font_AntiAliasDefault ? 3 : 0;
  valid = fileName != nullptr && LoadFreeType(fileName);
}

bool CFontBw::LoadFreeType(const char* fileName) {
  if (!bw::FindFontFile(fileName, &fileBytes)) {
    bw::Value_MainConsolePrintf("FreeType :: unable to find font file %s\n", fileName);
    return false;
  }
  FT_Library library = bw::Library();
  if (library == nullptr) return false;
  // The face reads the file bytes in place for its whole life; the face name is the file's.
  faceName = fileName;
  hasFaceName = true;
  FT_Face f = nullptr;
  FT_Error e = FT_New_Memory_Face(library, fileBytes.data(),
                                  static_cast<FT_Long>(fileBytes.size()), 0, &f);
  if (e != 0) {
    bw::Value_MainConsolePrintf("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", e, e,
                    fileName);
    return false;
  }
  face = f;
  // The size is in points, passed as 26.6 fixed point at 96 dpi: 12 becomes 768, which gives 16
  // pixels to the em.
  e = FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(size * 64.0f), 96, 96);
  if (e != 0) {
    bw::Value_MainConsolePrintf("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", e, e);
    return false;
  }
  e = FT_Select_Charmap(f, FT_ENCODING_UNICODE);
  if (e != 0) {
    bw::Value_MainConsolePrintf(
        "FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", e, e);
    return false;
  }
  struct Mapped {
    FT_ULong code;
    FT_UInt index;
  };
  std::vector<Mapped> mapped;
  // Counts every character of the map, including those above 0xFFFF that the 16-bit glyph codes
  // can't hold. It is used only to size the cache texture.
  size_t mapSize = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(f, &index); index != 0;
       code = FT_Get_Next_Char(f, code, &index)) {
    ++mapSize;
    if (code < 0x10000) mapped.push_back({code, index});
  }
  const FT_Pos ascent = f->size->metrics.ascender;
  // Sized once, before any reference to an entry is taken; growing the table inside the loops
  // would leave those references dangling.
  glyphs.assign(mapped.size() + 1, FontGlyph{});
  kerning.clear();
  // Entry 0: the face's space, which advances but is never drawn.
  FontGlyph& space = glyphs[0];
  space.character = 32;
  space.x = space.y = -1;
  if (FT_Load_Glyph(f, FT_Get_Char_Index(f, 32), FT_LOAD_DEFAULT) == 0)
    space.shift = static_cast<int16_t>(bw::FontFreetypePixels(f->glyph->advance.x));
  // Kerning only between characters of first..last.
  std::vector<Mapped> kerned;
  if (FT_HAS_KERNING(f)) {
    for (const Mapped& m : mapped) {
      if (static_cast<int64_t>(m.code) >= first && static_cast<int64_t>(m.code) <= last)
        kerned.push_back(m);
    }
  }
  for (size_t i = 0; i < mapped.size(); ++i) {
    const Mapped& m = mapped[i];
    FontGlyph& g = glyphs[i + 1];
    g.character = static_cast<uint16_t>(m.code);
    // -1 in both marks a glyph with no place in the cache texture yet, which is what WaitsForCache
    // tests for.
    g.x = g.y = -1;
    const bool inRange =
        static_cast<int64_t>(m.code) >= first && static_cast<int64_t>(m.code) <= last;
    if (inRange) {
      // Each glyph owns one contiguous run of the shared kerning table. FreeType walks the map in
      // ascending code order, so kerned and every run are sorted by preceding character, as the
      // binary search in FindKerning requires.
      g.kerningFirst = static_cast<uint32_t>(kerning.size());
      for (const Mapped& p : kerned) {
        FT_Vector v{};
        if (FT_Get_Kerning(f, p.index, m.index, FT_KERNING_DEFAULT, &v) == 0 && v.x != 0)
          kerning.push_back({static_cast<uint16_t>(p.code), static_cast<int16_t>(bw::FontFreetypePixels(v.x))});
      }
      g.kerningCount = static_cast<int16_t>(kerning.size() - g.kerningFirst);
    }
    // A glyph that fails to load keeps its code and kerning, with the default measures of
    // FontGlyph.
    if (FT_Load_Glyph(f, m.index, FT_LOAD_DEFAULT) != 0) continue;
    const FT_Glyph_Metrics& metrics = f->glyph->metrics;
    g.width = static_cast<int16_t>(bw::FontFreetypePixels(metrics.width));
    // Height runs from the ascender line to the bottom of the glyph, not just over its ink. With
    // an ascent of 15 pixels, a glyph 11 high that rises 8 above the baseline gets 15 + 11 - 8 =
    // 18.
    g.height = static_cast<int16_t>(bw::FontFreetypePixels(ascent + metrics.height - metrics.horiBearingY));
    g.shift = static_cast<int16_t>(bw::FontFreetypePixels(metrics.horiAdvance));
    g.offset = static_cast<int16_t>(bw::FontFreetypePixels(metrics.horiBearingX));
  }
  // Draw_FontFindGlyph bisects this table, so it must be sorted. It also has to happen before the
  // cache is used, because CacheGlyph picks a slot by the glyph's position here. Kerning runs are
  // unaffected, as each record carries its own start and count.
  std::qsort(glyphs.data(), glyphs.size(), sizeof(FontGlyph), CFontGM::CompareGlyphCodes);
  lineHeight = bw::FontFreetypePixels(f->size->metrics.height);

  // The cache texture: halved while a quarter of it would still hold every glyph of the map.
  int64_t side = std::max(bw::g_gameVars.fontTexturePageSize, 1);
  // The area of one cell: line height and widest advance, each with 4 pixels added. The floor of 1
  // keeps the division below valid.
  const int64_t cell =
      std::max<int64_t>(int64_t{lineHeight + 4} * (bw::FontFreetypePixels(f->size->metrics.max_advance) + 4), 1);
  while (side > 1 && 4 * (static_cast<int64_t>(mapSize) + 1) < side * side / cell) side /= 2;
  // For example, with a cell of 576 and 99 mapped characters, a side of 512 has 455 cells; 400 is
  // less, so it halves to 256. That has 113 cells, so halving stops. The side never grows beyond
  // the configured page size.
  glyphCache = std::make_unique<GlyphCache>(f, static_cast<int32_t>(side),
                                            static_cast<int32_t>(glyphs.size()), sdfSpread);
  textureIndex = glyphCache->TextureIndex();
  quadPad = 0.0f;
  return true;
}

void CFontBw::SetSDFEnabled(bool enabled) {
  // Fonts without a glyph cache ignore the call, and their sdfEnabled stays as it was.
  if (glyphCache == nullptr) return;
  sdfEnabled = enabled;
  glyphCache->SetSDFMode(enabled);
}

void CFontBw::SetSDFSpread(int32_t spread) {
  if (glyphCache == nullptr) return;
  sdfSpread = spread;
  glyphCache->SetAppliedSpread(spread);
}

/*
 * Looks up the font named by the first argument and reads or changes its record for a script. A
 * lookup that finds no font ends the call, with an error message everywhere but in font_get_info.
 * Answers are written into result as a real, a pointer, an array or a struct. Structs are built
 * between PushStruct and PopStruct, which use the collector's root stack, so the two calls must
 * pair up and nest. The registration function at the end binds the routines to their script names.
 */
#include "runner/draw/font_graphics_builtins.h"

#include <cstdint>

#include "runner/base/utf8_text.h"
#include "runner/draw/font_sdf.h"
#include "runner/draw/fonts.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {
// Both ends are allowed: font_sdf_spread takes 2 and 32 and refuses 1 and 33.
constexpr int32_t kMinSpread = 2, kMaxSpread = 32;

// The font of a handle argument: outside the table the reader reports; an empty slot gives null
// for the built-in's own message.
CFontBw* FontGraphicsFontArg(const RValue* args) {
  // The bound is the size of the table, not the number of live fonts. With three slots, 7 is
  // refused by the reader, while a deleted slot 0 passes and gives null.
  return Font_Get(Arg_GetHandleInRange(args, 0, kHandleFont, Font_Count(), nullptr, false, false));
}

// A new plain struct in v, held as a collector root until PopStruct.
VxObjectBase* PushStruct(RValue* v) {
  // Whatever v held is overwritten, not released, so a caller passing a live value must release it
  // first.
  v->flags = 0;
  RValue_InitNewStruct(v);
  Struct_InitPlain(v->obj);
  // Adding members can allocate. Until the struct hangs on something the collector can reach, this
  // root is what keeps it alive.
  GCRoots_Push(v->obj);
  return v->obj;
}
// Takes off the newest root only, so structs must be popped in the reverse order of their pushes.
void PopStruct() { GCRoots_Pop(1); }

// Stores v (taking its reference over) as the member name.
void TakeMember(VxObjectBase* s, const char* name, RValue* v) {
  // The member is stored before the caller's reference is dropped; the other way round, the value
  // could be freed before the struct holds it. The caller must not use v afterwards.
  VxObjectBase::SetValue(s, name, v, 0);
  RValue_ReleaseIfRef(v);
}

// Leaves the finished struct in out with its root already popped, so the caller has to attach it
// to a rooted struct straight away, as font_get_info does with TakeMember.
void GlyphStruct(const CFontBw& font, const FontGlyph& g, RValue* out) {
  VxObjectBase* s = PushStruct(out);
  // A sprite font's glyph gets this single member and no position or size. In a font starting at
  // '0', the glyph for '2' gives 2, not its character code 50.
  if (font.spriteIndex >= 0) {
    s->SetReal("char", g.width, 0);  // a sprite font's glyph names its frame
  } else {
    // Glyph positions are relative to the font's page entry. A glyph at (3, 4) in an entry at
    // (100, 200) is given as (103, 204); without an entry nothing is added, so an uncached glyph's
    // -1 shows through.
    const int32_t pageX = font.pageEntry != nullptr ? font.pageEntry->x : 0;
    const int32_t pageY = font.pageEntry != nullptr ? font.pageEntry->y : 0;
    s->SetReal("char", g.character, 0);
    s->SetReal("x", g.x + pageX, 0);
    s->SetReal("y", g.y + pageY, 0);
    s->SetReal("w", g.width, 0);
    s->SetReal("h", g.height, 0);
    s->SetReal("shift", g.shift, 0);
    s->SetReal("offset", g.offset, 0);
    s->SetReal("yoffset", g.yOffset, 0);
    // The whole run is checked before any pair is read: a first index of 10 with 3 pairs needs at
    // least 13 in the font. If there are no pairs or the run goes past the end, the member is left
    // out.
    if (g.kerningCount > 0 && g.kerningFirst + static_cast<size_t>(g.kerningCount) <=
                                  font.kerning.size()) {
      // The array is flat, preceding character then amount, so two pairs become four reals.
      std::vector<double> pairs;
      for (int32_t k = 0; k < g.kerningCount; ++k) {
        const FontKerningPair& p = font.kerning[g.kerningFirst + static_cast<size_t>(k)];
        pairs.push_back(p.preceding);
        pairs.push_back(p.amount);
      }
      RValue kerning;
      // Gives the array setter a defined, empty destination instead of leftover stack content.
      kerning.flags = 0;
      kerning.kind = KIND_UNDEFINED;
      ArrayValue_FromReals(kerning, static_cast<int32_t>(pairs.size()), pairs.data());
      TakeMember(s, "kerning", &kerning);
    }
  }
  PopStruct();
}
}  // namespace

void F_font_cache_glyph(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("trying to get texture from non-existing font");
    return;
  }
  // The true asks for the glyph to be rendered into the cache if it is not there yet, which is
  // what gives it a position to return. When no glyph is found, result stays as it was.
  const FontGlyph* g = font->GetGlyph(static_cast<uint32_t>(Arg_GetInt32(args, 1)), true);
  if (g == nullptr) return;
  const int32_t pageX = font->pageEntry != nullptr ? font->pageEntry->x : 0;
  const int32_t pageY = font->pageEntry != nullptr ? font->pageEntry->y : 0;
  // PushStruct overwrites its target, so the old value has to be released here.
  RValue_ReleaseIfRef(&result);
  VxObjectBase* s = PushStruct(&result);
  s->SetReal("x", g->x + pageX, 0);
  s->SetReal("y", g->y + pageY, 0);
  PopStruct();
}

// Looks the font up by plain number, not through the handle reader, so an index outside the table
// also ends in this routine's own message.
void F_font_enable_effects(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CFontBw* font = Font_Get(Arg_GetInt32(args, 0));
  if (font == nullptr) {
    Runtime_ReportError("font_enable_effects() - font not found");
    return;
  }
  // The switch is set on its own. Without a struct as third argument the stored effect settings
  // are kept, and argc is tested before args[2] is touched.
  font->effects.effectsEnabled = Arg_GetBool(args, 1);
  if (argc > 2 && args[2].Kind() == KIND_OBJECT) Font_ApplyEffectParams(font, args[2].obj);
}

void F_font_enable_sdf(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("font_enable_sdf() - font not found");
    return;
  }
  // A font without a glyph cache, such as a sprite font, is turned away before its settings
  // change.
  if (!font->HasGlyphCache()) {
    Runtime_ReportError(
        "font_enable_sdf() - SDF rendering mode can only be dynamically enabled\\disabled for "
        "freetype fonts added using font_add()");
    return;
  }
  font->SetSDFEnabled(Arg_GetBool(args, 1));
}

void F_font_sdf_spread(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("font_sdf_spread() - font not found");
    return;
  }
  if (!font->HasGlyphCache()) {
    Runtime_ReportError(
        "font_sdf_spread() - SDF spread value can only be changed for freetype fonts added using "
        "font_add()");
    return;
  }
  const int32_t spread = Arg_GetInt32(args, 1);
  // A value out of range is only written to the console, and the font keeps its old spread.
  if (spread < kMinSpread || spread > kMaxSpread) {
    Value_MainConsolePrintf(
        "font_sdf_spread() - specified spread value %d out of range (must be between %d and %d)\n",
        spread, kMinSpread, kMaxSpread);
    return;
  }
  font->SetSDFSpread(spread);
}

void F_font_get_sdf_enabled(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("font_get_sdf_enabled() - font not found");
    return;
  }
  Value_ResultSetReal(result, font->IsSDFEnabled() ? 1.0 : 0.0);
}

void F_font_get_sdf_spread(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("font_get_sdf_spread() - font not found");
    return;
  }
  Value_ResultSetReal(result, font->GetSDFSpread());
}

void F_font_get_texture(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("trying to get texture from non-existing font");
    return;
  }
  // The kind is pointer in both cases. Texture index 5 becomes the pointer value 5, which must not
  // be dereferenced.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_PTR;
  // The page entry when there is one, else the run-time texture index carried as the pointer.
  result.ptr = font->pageEntry != nullptr
                   ? const_cast<TexturePageEntry*>(font->pageEntry)
                   : reinterpret_cast<void*>(static_cast<intptr_t>(font->textureIndex));
}

void F_font_get_uvs(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* font = FontGraphicsFontArg(args);
  if (font == nullptr) {
    Runtime_ReportError("trying to get texture from non-existing font");
    return;
  }
  // The full range stays in place when the font has no page entry, the page is not found or its
  // size is not positive; the last test also prevents a division by zero.
  double uvs[4] = {0, 0, 1, 1};
  const TexturePageEntry* e = font->pageEntry;
  const TextureEntry* page = e != nullptr ? GR_Texture_GetEntry(e->textureIndex) : nullptr;
  if (page != nullptr && page->textureWidth > 0 && page->textureHeight > 0) {
    // Widening to double keeps the fractions: an entry at x 64, 128 wide, on a page 256 wide gives
    // 0.25 and 0.75.
    const double w = page->textureWidth, h = page->textureHeight;
    uvs[0] = e->x / w;
    uvs[1] = e->y / h;
    uvs[2] = (e->x + e->width) / w;
    uvs[3] = (e->y + e->height) / h;
  }
  ArrayValue_FromReals(result, 4, uvs);
}

void F_font_get_info(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* font = FontGraphicsFontArg(args);
  // An empty slot is no error here; result is left untouched, so a script can use this call to
  // test for a font.
  if (font == nullptr) return;
  RValue_ReleaseIfRef(&result);
  VxObjectBase* s = PushStruct(&result);
  s->SetReal("ascenderOffset", font->ascenderOffset, 0);
  s->SetReal("ascender", font->ascender, 0);
  s->SetReal("size", font->GetSize(), 0);
  s->SetReal("spriteIndex", font->spriteIndex, 0);
  s->SetReal("texture", font->GetTexture(), 0);
  s->SetString("name", font->GetFaceName() != nullptr ? font->GetFaceName() : "", 0);
  s->SetBool("bold", font->GetBold(), 0);
  s->SetBool("italic", font->GetItalic(), 0);
  s->SetBool("freetype", font->HasGlyphCache(), 0);
  s->SetReal("sdfSpread", font->GetSDFSpread(), 0);
  s->SetBool("sdfEnabled", font->IsSDFEnabled(), 0);
  s->SetBool("effectsEnabled", font->effects.effectsEnabled, 0);
  RValue params;
  font->GetEffectParams(&params);
  TakeMember(s, "effectParams", &params);
  RValue glyphs;
  // The table needs a root of its own because it is not yet a member of s while the glyphs are
  // added.
  VxObjectBase* table = PushStruct(&glyphs);
  for (const FontGlyph& g : font->glyphs) {
    // Room for one UTF-8 character of up to four bytes and the ending zero. U+25AF, for example,
    // becomes the three bytes E2 96 AF.
    char name[8];
    char* cursor = name;
    Utf8_PutChar(&cursor, g.character);
    *cursor = 0;
    RValue glyph;
    GlyphStruct(*font, g, &glyph);
    TakeMember(table, name, &glyph);
  }
  PopStruct();
  TakeMember(s, "glyphs", &glyphs);
  PopStruct();
}

}  // namespace bw

void bw::Draw_FontGraphicsBuiltinsRegister() {
  Function_Add("font_cache_glyph", bw::F_font_cache_glyph, 2);
  Function_Add("font_enable_effects", bw::F_font_enable_effects, 2);
  Function_Add("font_enable_sdf", bw::F_font_enable_sdf, 2);
  Function_Add("font_get_uvs", bw::F_font_get_uvs, 2);
  Function_Add("font_get_info", bw::F_font_get_info, 1);
  Function_Add("font_get_sdf_enabled", bw::F_font_get_sdf_enabled, 1);
  Function_Add("font_get_sdf_spread", bw::F_font_get_sdf_spread, 1);
  Function_Add("font_get_texture", bw::F_font_get_texture, 1);
  Function_Add("font_sdf_spread", bw::F_font_sdf_spread, 2);
}

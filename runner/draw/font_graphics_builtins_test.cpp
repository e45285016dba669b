/*
 * Calls the font built-ins directly, without a script, and checks their results, errors and
 * console lines. The fixture sets up the same three slots for each test: a deleted font, a sprite
 * font and a run-time font, so one index picks each case. Results are read back through small
 * struct helpers and compared with the font record that Font_Get returns. Several checks depend on
 * earlier calls in the same test, above all those on what is in the glyph cache.
 */
#include "runner/draw/font_graphics_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runner/draw/fonts.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/script_array.h"

namespace bw::font_graphics_builtins_test {

using testing_io::Invoke;
using testing_io::Num;

namespace dts = device_test_support;

// Collects console output. It is global because the hook is a plain function pointer, so the
// lambda assigned to it cannot capture the fixture.
std::string g_console;

// Wraps a slot number as the font reference that the handle-reading built-ins are given here;
// font_enable_effects is called with a plain number instead.
RValue FontRef(int32_t index) {
  RValue v;
  v.flags = 0;
  Value_InitRef(&v, 0x1000006, index);
  return v;
}
RValue Bool(bool b) {
  RValue v;
  v.flags = 0;
  RValue_InitBool(&v, b ? 1 : 0);
  return v;
}
// The member of a struct value as a real; NaN when it is missing.
double Member(const RValue& s, const char* name) {
  // NaN equals nothing, so a missing member fails an EXPECT_EQ instead of passing for 0.
  if (s.Kind() != KIND_OBJECT) return std::nan("");
  const RValue* m = VxObjectBase::FindSlotByName(s.obj, name);
  return m != nullptr ? RValue_ToReal(m) : std::nan("");
}
// The pointer leads into the struct, so the result that holds it must stay alive while it is used.
// Null means the value is no struct or lacks the member.
const RValue* MemberValue(const RValue& s, const char* name) {
  return s.Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(s.obj, name) : nullptr;
}

class FontGraphicsBuiltins : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // A fatal failure inside a helper only leaves the helper; this wrapper makes it stop SetUp
    // too.
    ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(32, 32));
    Font_Init();
    Sprite_TableClear();
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
    // Slot 0 is deleted, slot 1 a sprite font, slot 2 a run-time font.
    digits_.frameCount = 3;
    digits_.width = 8;
    digits_.height = 10;
    Sprite_TablePut(0, &digits_);
    // Two equal sprite fonts are added so that slot 0 can be deleted while slot 1 still exists.
    Font_AddSprite(0, '0', false, 0);
    Font_AddSprite(0, '0', false, 0);
    Font_Delete(0);
    // Index 2 also shows that the deleted slot 0 is not handed out again. The cases below rely on
    // these numbers; if the font cannot be loaded, the captured console text is printed.
    runtime_ = Font_Add("DejaVuSans", 16, false, false, 32, 127);
    ASSERT_EQ(runtime_, 2) << g_console;
  }
  // Fonts and sprites go before the device closes. The sprite table must be emptied because it
  // points at digits_, which dies with the fixture.
  void TearDown() override {
    Draw_FontsClear();
    Sprite_TableClear();
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    dts::CloseDevice();
    CodeTest::TearDown();
  }
  // A new struct of real members.
  static RValue Params(const std::vector<std::pair<const char*, double>>& members) {
    RValue v;
    v.flags = 0;
    RValue_InitNewStruct(&v);
    Struct_InitPlain(v.obj);
    // Every member goes in as a real, even a switch such as dropShadowEnable.
    for (const auto& [name, value] : members) v.obj->SetReal(name, value, 0);
    return v;
  }

  CSprite digits_;
  int32_t runtime_ = -1;
  void (*savedConsole_)(const char*) = nullptr;
};

// Slot 0 brings out each routine's own message, slot 1 the refusal for fonts without a glyph
// cache, and 7 the handle reader's range error. The effects routine bypasses that reader, so its 9
// gives the same message as its 0.
TEST_F(FontGraphicsBuiltins, MissingFontsAndWrongKindsReportTheirErrors) {
  struct Case {
    BuiltinRoutine routine;
    std::vector<double> args;  // the font first
    const char* error;
  };
  const Case cases[] = {
      {F_font_cache_glyph, {0, 65}, "trying to get texture from non-existing font"},
      {F_font_get_texture, {0}, "trying to get texture from non-existing font"},
      {F_font_get_uvs, {0}, "trying to get texture from non-existing font"},
      {F_font_enable_effects, {0, 1}, "font_enable_effects() - font not found"},
      {F_font_enable_effects, {9, 1}, "font_enable_effects() - font not found"},
      {F_font_enable_sdf, {0, 1}, "font_enable_sdf() - font not found"},
      {F_font_sdf_spread, {0, 8}, "font_sdf_spread() - font not found"},
      {F_font_get_sdf_enabled, {0}, "font_get_sdf_enabled() - font not found"},
      {F_font_get_sdf_spread, {0}, "font_get_sdf_spread() - font not found"},
      {F_font_enable_sdf, {1, 1},
       "font_enable_sdf() - SDF rendering mode can only be dynamically enabled\\disabled for "
       "freetype fonts added using font_add()"},
      {F_font_sdf_spread, {1, 8},
       "font_sdf_spread() - SDF spread value can only be changed for freetype fonts added using "
       "font_add()"},
      {F_font_get_sdf_spread, {7}, "invalid reference to (font) - requested 7 max is 3"},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (size_t i = 0; i < c.args.size(); ++i)
      args.push_back(i == 0 && c.routine != F_font_enable_effects ? FontRef(int32_t(c.args[i]))
                                                                  : Num(c.args[i]));
    auto r = Invoke(c.routine, args);
    // The expected text may be part of a longer message, so it is searched for. The result must
    // also stay undefined, which shows that a failed call wrote nothing.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.error << " / " << r.error;
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED) << c.error;
  }
  auto info = Invoke(F_font_get_info, {FontRef(0)});
  EXPECT_EQ(info.error, "") << "an empty slot gives no info and no error";
  EXPECT_EQ(info.value.Kind(), KIND_UNDEFINED);
}

// Reads the font's info while nothing is cached, then caches glyphs and compares the returned
// positions with the records. The order matters: the -1 positions hold only before the first
// font_cache_glyph.
TEST_F(FontGraphicsBuiltins, RunTimeFontInfoAndGlyphCaching) {
  {
    auto info = Invoke(F_font_get_info, {FontRef(runtime_)});
    ASSERT_EQ(info.error, "");
    EXPECT_EQ(MemberValue(info.value, "freetype")->Kind(), KIND_BOOL);
    EXPECT_EQ(Member(info.value, "freetype"), 1.0);
    EXPECT_EQ(Member(info.value, "size"), 16.0);
    EXPECT_EQ(Member(info.value, "spriteIndex"), -1.0);
    EXPECT_EQ(Member(info.value, "texture"), Font_Get(runtime_)->GetTexture());
    EXPECT_STREQ(Value_StringText(MemberValue(info.value, "name")), "DejaVuSans");
    EXPECT_EQ(Member(info.value, "sdfSpread"), 8.0);
    // This is 0xFFFFFFFF as an unsigned number; a signed reading would give -1.
    EXPECT_EQ(Member(*MemberValue(info.value, "effectParams"), "coreColour"), 4294967295.0);
    const RValue* glyphs = MemberValue(info.value, "glyphs");
    ASSERT_NE(glyphs, nullptr);
    const RValue* a = MemberValue(*glyphs, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Member(*a, "char"), 65.0);
    // Not rendered yet, and a run-time font has no page entry whose position would be added.
    EXPECT_EQ(Member(*a, "x"), -1.0);
    EXPECT_EQ(Member(*a, "y"), -1.0);
    EXPECT_GT(Member(*a, "w"), 0.0);
    const RValue* v = MemberValue(*glyphs, "V");
    ASSERT_NE(MemberValue(*v, "kerning"), nullptr);
    EXPECT_EQ(MemberValue(*v, "kerning")->Kind(), KIND_ARRAY);
    // Compares the member's absence with the record's own count, so the check holds whether or not
    // the face kerns anything before A.
    EXPECT_EQ(MemberValue(*a, "kerning") == nullptr,
              Font_Get(runtime_)->GetGlyph('A')->kerningCount == 0);
    EXPECT_NE(MemberValue(*glyphs, "\xE2\x96\xAF"), nullptr) << "U+25AF named in UTF-8";
  }
  auto first = Invoke(F_font_cache_glyph, {FontRef(runtime_), Num('A')});
  const FontGlyph* a = Font_Get(runtime_)->GetGlyph('A');
  // A cached glyph starts at 2 or more because of the padding around its cell.
  EXPECT_GE(a->x, 2);
  EXPECT_EQ(Member(first.value, "x"), a->x);
  EXPECT_EQ(Member(first.value, "y"), a->y);
  auto again = Invoke(F_font_cache_glyph, {FontRef(runtime_), Num('A')});
  EXPECT_EQ(Member(again.value, "x"), a->x) << "still cached";
  EXPECT_EQ(Member(again.value, "y"), a->y);
  auto other = Invoke(F_font_cache_glyph, {FontRef(runtime_), Num('B')});
  // Packs both coordinates into one number, so the check passes if either of them differs. This
  // works while x stays below 10000.
  EXPECT_NE(Member(other.value, "x") + 10000 * Member(other.value, "y"), a->x + 10000.0 * a->y);

  auto uvs = Invoke(F_font_get_uvs, {FontRef(runtime_)});
  ASSERT_EQ(uvs.value.Kind(), KIND_ARRAY);
  std::vector<double> got;
  for (int32_t i = 0; i < 4; ++i) {
    RValue e;
    RValue_GetIndexed(&e, &uvs.value, nullptr, i);
    got.push_back(e.real);
  }
  // Without a page entry the built-in returns its default, the whole texture.
  EXPECT_EQ(got, (std::vector<double>{0, 0, 1, 1}));
  auto texture = Invoke(F_font_get_texture, {FontRef(runtime_)});
  EXPECT_EQ(texture.value.Kind(), KIND_PTR);
  // The pointer is no address here but the texture index itself.
  EXPECT_EQ(reinterpret_cast<intptr_t>(texture.value.ptr), Font_Get(runtime_)->textureIndex);
}

// With '0' as the first character, '2' names frame 2, and the space gets 3, the number after the
// last digit frame. Such glyphs carry no x member.
TEST_F(FontGraphicsBuiltins, SpriteFontGlyphsNameTheirFrames) {
  auto info = Invoke(F_font_get_info, {FontRef(1)});
  const RValue* glyphs = MemberValue(info.value, "glyphs");
  ASSERT_NE(glyphs, nullptr);
  EXPECT_EQ(Member(*MemberValue(*glyphs, "2"), "char"), 2.0);
  EXPECT_EQ(Member(*MemberValue(*glyphs, " "), "char"), 3.0);
  EXPECT_EQ(MemberValue(*MemberValue(*glyphs, "2"), "x"), nullptr);
  EXPECT_EQ(Member(info.value, "freetype"), 0.0);
  EXPECT_EQ(Member(info.value, "spriteIndex"), 0.0);
  auto uvs = Invoke(F_font_get_uvs, {FontRef(1)});
  // A destination that holds nothing to release: the read looks at its kind first.
  RValue e{};
  RValue_GetIndexed(&e, &uvs.value, nullptr, 2);
  EXPECT_EQ(e.real, 1.0);
}

TEST_F(FontGraphicsBuiltins, SdfSwitchesAndSpreadLimits) {
  CFontBw* f = Font_Get(runtime_);
  EXPECT_EQ(Invoke(F_font_get_sdf_enabled, {FontRef(runtime_)}).real(), 0.0);
  // Cached first, so that the -1 further down proves the cache was emptied and not just never
  // filled.
  Invoke(F_font_cache_glyph, {FontRef(runtime_), Num('A')});
  EXPECT_EQ(Invoke(F_font_enable_sdf, {FontRef(runtime_), Bool(true)}).error, "");
  EXPECT_EQ(Invoke(F_font_get_sdf_enabled, {FontRef(runtime_)}).real(), 1.0);
  EXPECT_EQ(f->GetGlyph('A')->x, -1) << "switching to distance fields empties the cache";
  // One value just below the range, one above it and one negative. The spread must still read 8
  // after each, so a refusal changes nothing.
  for (int32_t spread : {1, 40, -3}) {
    g_console.clear();
    Invoke(F_font_sdf_spread, {FontRef(runtime_), Num(spread)});
    EXPECT_EQ(g_console, "font_sdf_spread() - specified spread value " + std::to_string(spread) +
                             " out of range (must be between 2 and 32)\n");
    EXPECT_EQ(Invoke(F_font_get_sdf_spread, {FontRef(runtime_)}).real(), 8.0);
  }
  // The glyph is cached again, this time as a distance field, to see the change of spread drop it.
  Invoke(F_font_cache_glyph, {FontRef(runtime_), Num('A')});
  ASSERT_GE(f->GetGlyph('A')->x, 2);
  Invoke(F_font_sdf_spread, {FontRef(runtime_), Num(16)});
  EXPECT_EQ(Invoke(F_font_get_sdf_spread, {FontRef(runtime_)}).real(), 16.0);
  EXPECT_EQ(f->GetGlyph('A')->x, -1) << "a new spread empties a distance-field cache";
}

TEST_F(FontGraphicsBuiltins, EffectSettingsAreClampedAndReadBack) {
  CFontBw* f = Font_Get(runtime_);
  Invoke(F_font_enable_effects, {Num(runtime_), Bool(true)});
  EXPECT_TRUE(f->effects.effectsEnabled) << "no struct: the stored settings are kept";
  EXPECT_EQ(f->effects.glowEnd, 32.0f);
  // Mixes values that must be limited with ones that must pass. Thickness 100 becomes 32, glowEnd
  // -5 becomes 0 and a NaN alpha becomes 1. Both spellings of the core colour are given and
  // coreColour wins with 255, while glowColor alone is accepted and read back as glowColour.
  auto r = Invoke(F_font_enable_effects,
                  {Num(runtime_), Bool(true),
                   Params({{"thickness", 100},
                           {"glowEnd", -5},
                           {"coreAlpha", std::nan("")},
                           {"coreColour", 255},
                           {"coreColor", 65280},
                           {"glowColor", 16711680},
                           {"outlineDistance", 64},
                           {"dropShadowEnable", 1},
                           {"dropShadowOffsetX", -7.5}})});
  ASSERT_EQ(r.error, "");
  struct Case {
    const char* key;
    double expected;
  };
  auto info = Invoke(F_font_get_info, {FontRef(runtime_)});
  EXPECT_EQ(Member(info.value, "effectsEnabled"), 1.0);
  const RValue* params = MemberValue(info.value, "effectParams");
  ASSERT_NE(params, nullptr);
  // glowStart and outlineColour were not in the struct, so they show the stored values; 4278190080
  // is 0xFF000000, opaque black.
  for (const Case& c : {Case{"thickness", 32}, Case{"glowEnd", 0}, Case{"coreAlpha", 1},
                        Case{"coreColour", 255}, Case{"glowColour", 16711680},
                        Case{"outlineDistance", 64}, Case{"dropShadowEnable", 1},
                        Case{"dropShadowOffsetX", -7.5}, Case{"glowStart", 0},
                        Case{"outlineColour", 4278190080.0}}) {
    EXPECT_EQ(Member(*params, c.key), c.expected) << c.key;
  }
  EXPECT_EQ(MemberValue(*params, "glowEnable")->Kind(), KIND_BOOL);
  EXPECT_EQ(MemberValue(*params, "coreColor"), nullptr) << "only the first spelling is written";
  // The number in third place must not disturb the settings: the switch goes off, yet thickness
  // keeps the 32 from the call before.
  Invoke(F_font_enable_effects, {Num(runtime_), Bool(false), Num(3)});
  EXPECT_FALSE(f->effects.effectsEnabled);
  EXPECT_EQ(f->effects.thickness, 32.0f) << "a third argument that is no struct is ignored";
}

}  // namespace bw::font_graphics_builtins_test

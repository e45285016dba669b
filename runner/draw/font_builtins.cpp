// Font built-ins: add fonts from font files or sprites, replace, delete and query them.
#include "runner/draw/font_builtins.h"

#include "runner/value/memory/handle_type.h"
#include "runner/draw/fonts.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// How a font argument is read. kStrict serves the getters that need the font itself, and a bad
// reference there raises the argument reader's own error. kUnranged lets a bad index through, so
// the built-in can answer with its own message or a name such as "<undefined>". kSilent reports
// nothing, which font_exists needs in order to say no.
enum class Read { kStrict, kUnranged, kSilent };

// The last two flags build on each other: kStrict sets neither, kUnranged the first, kSilent both.
int32_t FontArg(const RValue* args, int index, Read form) {
  return Arg_GetHandleInRange(args, index, bw::kHandleFont, Font_Count(), Draw_FontTable(),
                                   form != Read::kStrict, form == Read::kSilent);
}
// Passes no count and no table, so the index that comes back proves nothing; callers check it with
// Sprite_Get.
int32_t SpriteArg(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleSprite, 0, nullptr, true, false);
}
// Releases the old value first because a result can be set twice in one call, as F_font_delete
// does with 0 and then 1.
void FontSetReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}
// Index -1 is wrapped like any other, so a failed add still gives a reference, one that names no
// font.
void SetFontRef(RValue& result, int32_t index) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitRef(&result, bw::kHandleFont, index);
}
// A null text becomes an empty string.
void SetText(RValue& result, const char* text) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitString(&result, text != nullptr ? text : "");
}
// The font and sprite of the replace built-ins; false after reporting the one that is missing.
bool ReplaceTargets(const RValue* args, int32_t* font, int32_t* sprite) {
  *font = FontArg(args, 0, Read::kUnranged);
  // The font is checked first: if both are missing, only the font is reported and *sprite stays
  // unset, so callers must return on false without using either value.
  if (!Font_Exists(*font)) {
    Runtime_ReportError("Trying to replace non-existing font.");
    return false;
  }
  *sprite = SpriteArg(args, 1);
  if (Sprite_Get(*sprite) == nullptr) {
    Runtime_ReportError("Trying to replace font from non-existing sprite.");
    return false;
  }
  return true;
}
}  // namespace

// Reports no error of its own: whatever index Font_Add gives goes into the reference, -1 for a
// file that can't be found. The character range is passed on as given; asking for -5 to 300 yields
// a font that covers 0 to 255.
void F_font_add(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Arg_GetString(args, 0);
  const float size = Arg_GetFloat(args, 1);
  const bool bold = Arg_GetBool(args, 2);
  const bool italic = Arg_GetBool(args, 3);
  const int32_t first = Arg_GetInt32(args, 4);
  const int32_t last = Arg_GetInt32(args, 5);
  SetFontRef(result, Font_Add(name, size, bold, italic, first, last));
}

// Sets a default shared by the whole process and writes no result.
void F_font_add_enable_aa(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Font_AntiAliasDefault = Arg_GetBool(args, 0);
}

void F_font_add_get_enable_aa(RValue& result, CInstance*, CInstance*, int, RValue*) {
  FontSetReal(result, Font_AntiAliasDefault ? 1.0 : 0.0);
}

void F_font_add_sprite(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t sprite = SpriteArg(args, 0);
  // On this path result stays as the caller passed it, unlike the replace built-ins, which write 0
  // first.
  if (Sprite_Get(sprite) == nullptr) {
    Runtime_ReportError("Trying to create font from non-existing sprite.");
    return;
  }
  const int32_t first = Arg_GetInt32(args, 1);
  const bool proportional = Arg_GetBool(args, 2);
  const int32_t separation = Arg_GetInt32(args, 3);
  SetFontRef(result, Font_AddSprite(sprite, first, proportional, separation));
}

void F_font_add_sprite_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t sprite = SpriteArg(args, 0);
  if (Sprite_Get(sprite) == nullptr) {
    Runtime_ReportError("Trying to create font from non-existing sprite.");
    return;
  }
  // The string takes the place of the first character code, so the characters need not follow one
  // another.
  const char* characters = Arg_GetString(args, 1);
  const bool proportional = Arg_GetBool(args, 2);
  const int32_t separation = Arg_GetInt32(args, 3);
  SetFontRef(result, Font_AddSpriteExt(sprite, characters, proportional, separation));
}

void F_font_replace_sprite(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Written before the checks, so an early return already carries the failure value.
  FontSetReal(result, 0.0);
  int32_t font, sprite;
  if (!ReplaceTargets(args, &font, &sprite)) return;
  const int32_t first = Arg_GetInt32(args, 2);
  const bool proportional = Arg_GetBool(args, 3);
  const int32_t separation = Arg_GetInt32(args, 4);
  // The font keeps its index and its name in the table, so references scripts already hold now
  // draw from the new sprite.
  FontSetReal(result,
               Font_ReplaceSprite(font, sprite, first, proportional, separation) ? 1.0 : 0.0);
}

void F_font_replace_sprite_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  FontSetReal(result, 0.0);
  int32_t font, sprite;
  if (!ReplaceTargets(args, &font, &sprite)) return;
  // Read only after both handles have passed, as in F_font_replace_sprite.
  const char* characters = Arg_GetString(args, 2);
  const bool proportional = Arg_GetBool(args, 3);
  const int32_t separation = Arg_GetInt32(args, 4);
  FontSetReal(result, Font_ReplaceSpriteExt(font, sprite, characters, proportional, separation)
                           ? 1.0
                           : 0.0);
}

void F_font_delete(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  FontSetReal(result, 0.0);
  const int32_t font = FontArg(args, 0, Read::kUnranged);
  // A second delete of the same font ends here, since the first one left its slot empty.
  if (!Font_Exists(font)) {
    Runtime_ReportError("Trying to delete non-existing font.");
    return;
  }
  FontSetReal(result, Font_Delete(font) ? 1.0 : 0.0);
}

void F_font_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Index -1, an index past the table and a deleted slot all give 0 without an error.
  FontSetReal(result, Font_Exists(FontArg(args, 0, Read::kSilent)) ? 1.0 : 0.0);
}

void F_font_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // No existence check is needed: Font_GetName answers "<undefined>" for an empty slot or an index
  // past the end.
  SetText(result, Font_GetName(FontArg(args, 0, Read::kUnranged)));
}

// Gives the face name, such as "DejaVuSans", where F_font_get_name gives the table's name, such as
// "__newfont0".
void F_font_get_fontname(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  SetText(result, f != nullptr ? f->GetFaceName() : "");
}

void F_font_get_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  FontSetReal(result, f != nullptr ? static_cast<double>(f->GetSize()) : 0.0);
}

void F_font_get_bold(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  // A missing font reads the same as one that is not bold.
  FontSetReal(result, f != nullptr && f->GetBold() ? 1.0 : 0.0);
}

void F_font_get_italic(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  FontSetReal(result, f != nullptr && f->GetItalic() ? 1.0 : 0.0);
}

void F_font_get_first(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  // -1 marks a missing font and can't be mistaken for a character code.
  FontSetReal(result, f != nullptr ? f->GetFirst() : -1.0);
}

void F_font_get_last(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CFontBw* f = Font_Get(FontArg(args, 0, Read::kStrict));
  FontSetReal(result, f != nullptr ? f->GetLast() : -1.0);
}

// Reads no argument and changes no font; scripts that call it simply get 0.
void F_font_set_cache_size(RValue& result, CInstance*, CInstance*, int, RValue*) {
  FontSetReal(result, 0.0);
}

}  // namespace bw

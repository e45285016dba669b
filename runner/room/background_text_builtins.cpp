// The background and text element built-ins.
#include <strings.h>

#include <cmath>

#include "runner/draw/fonts.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/room/element_builtin_rules.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/room.h"
#include "runner/sprite/float_wrap.h"
#include "runner/sprite/sprite.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"
#include "runner/layers/layer_records.h"

namespace bw {
namespace {

// Resolves the first argument to a background element and then steps to its data block. It gives
// null both when no background matches and when the element carries no data, so the setter and
// getter macros below need just one test before they touch a field.
BackgroundData* Background(const RValue* args) {
  auto* e = static_cast<BackgroundElement*>(Room_ElementArgFindKind(args, 0, kElementBackground));
  return e != nullptr ? e->data : nullptr;
}


// The create call and the font setter both read their font through here, so they accept the same
// range of handles. The upper bound is the font count at the moment of the call.
int32_t ReadFont(const RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, kHandleFont, Font_Count(), nullptr, false, false);
}

// Replaces the text of an element with a private copy. An element may point at characters it does
// not own, and ownsText tells the two cases apart: owned text is freed, borrowed text is simply
// let go. Afterwards the element always owns its text, so the next call frees this copy.
void SetText(TextElement* e, const char* text) {
  // The copy is made before the old text is freed, because the new text may be the very string the
  // element holds now. In the other order the duplicate would read freed memory.
  char* copy = String_Duplicate(text);
  if (e->ownsText) MemoryManager::Free(const_cast<char*>(e->text));
  e->text = copy;
  e->ownsText = true;
}

}  // namespace

// ---- backgrounds ----

BW_LAYER_BUILTIN(F_layer_background_create) {
  // The failure value is stored first, so every early return below leaves -1 as the result without
  // setting it again.
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_background_create")) return;
  CRoom* room = Layer_GetTargetRoom();
  // The layer is looked up in the target room. Having no room is folded into having no layer, so
  // both end in the same error.
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Runtime_ReportError("layer_background_create() - could not find specified layer in current room");
    return;
  }
  // An element leaves the pool only after the layer is known, so the failing paths above have
  // nothing to give back.
  BackgroundElement* e = ElementPool_TakeBackground();
  // Each new background gets its own data block. Only the sprite is filled in here; the other
  // fields keep what BackgroundData starts with until a setter changes them.
  e->data = new BackgroundData();
  e->data->sprite = Arg_GetInt32(args, 1);
  // Attaching comes last, when the element is complete, and the value it returns replaces the -1
  // as the script's result.
  Value_ResultSetReal(result, Room_ElementRuleAttach(room, layer, e));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_background_destroy) {
  // The result stays -1 even when the element is destroyed, so a script cannot tell success from
  // failure by it.
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_background_destroy")) return;
  // The shared rule is given the arguments but no element kind, so this call and
  // layer_text_destroy do the same work and differ just in the name they report for a wrong count.
  Room_ElementRuleDestroy(args);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_background_exists) {
  // The preset is 0 rather than -1 because the answer is a yes or no: a call with the wrong count
  // then reads as false, where -1 would not equal 0.
  Value_ResultSetReal(result, 0);
  if (!Room_ElementRuleCount(argc, 2, "layer_background_exists")) return;
  Value_ResultSetReal(result, Room_ElementRuleExists(args, kElementBackground));
  (void)self;
  (void)other;
}

// Finds a layer's background by name: the element sought is one that carries the same name as the
// layer itself.
BW_LAYER_BUILTIN(F_layer_background_get_id) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_background_get_id")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  // A missing or nameless layer gives -1 without a report, unlike layer_background_create, which
  // reports a missing layer. The name must be known here because the loop compares against it.
  if (layer == nullptr || layer->name == nullptr) return;
  // The first element whose name matches, ignoring case, settles the answer. On a layer "Sky", a
  // background named "SKY" with id 7 gives 7, but if a text element named "sky" stands before it
  // in the list, the result is -1 and the background is not reached.
  for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    // Elements without a name are skipped before the comparison, since strcasecmp must not be
    // given null.
    if (e->name == nullptr || strcasecmp(e->name, layer->name) != 0) continue;
    if (e->kind == kElementBackground) Value_ResultSetReal(result, e->id);
    return;
  }
  (void)self;
  (void)other;
}

// Builds one setter. The statement runs with d as the found data and args as the script's
// arguments, and the result is -1 whether or not anything was set. The built-in's name is pasted
// into the function name and also reported on a wrong count. Commas in the statement must stand
// inside parentheses, or the preprocessor splits it into extra macro arguments; braces do not
// protect them.
#define BW_BACKGROUND_SETTER(fn, stmt)                                   \
  BW_LAYER_BUILTIN(F_##fn) {                                             \
    Value_ResultSetReal(result, -1);                                        \
    if (!Room_ElementRuleCount(argc, 2, #fn)) return;                        \
    if (BackgroundData* d = Background(args)) {                     \
      stmt;                                                              \
    }                                                                    \
    (void)self;                                                          \
    (void)other;                                                         \
  }
// Builds one getter. A missing background gives -1, which looks the same as a field that really
// holds -1, so scripts that must know the difference need layer_background_exists.
#define BW_BACKGROUND_GETTER(fn, expr)                                   \
  BW_LAYER_BUILTIN(F_##fn) {                                             \
    Value_ResultSetReal(result, -1);                                        \
    if (!Room_ElementRuleCount(argc, 1, #fn)) return;                        \
    if (const BackgroundData* d = Background(args))                 \
      Value_ResultSetReal(result, (expr));                                  \
    (void)self;                                                          \
    (void)other;                                                         \
  }

// The index setter wraps by the frame count of the sprite held at that moment, so a script
// changing both should set the sprite first; the sprite setter leaves imageIndex as it was. Blend
// is kept unsigned and read back as a double, so a stored -1 returns as 4294967295 and not as a
// negative number.
BW_BACKGROUND_SETTER(layer_background_visible, d->visible = Arg_GetBool(args, 1))
BW_BACKGROUND_SETTER(layer_background_htiled, d->htiled = Arg_GetBool(args, 1))
BW_BACKGROUND_SETTER(layer_background_vtiled, d->vtiled = Arg_GetBool(args, 1))
BW_BACKGROUND_SETTER(layer_background_stretch, d->stretch = Arg_GetBool(args, 1))
BW_BACKGROUND_SETTER(layer_background_sprite, d->sprite = Arg_GetInt32(args, 1))
BW_BACKGROUND_SETTER(layer_background_index, {
  const float value = Arg_GetFloat(args, 1);
  const float n = static_cast<float>(Sprite_GetFrameCount(d->sprite));
  d->imageIndex = Sprite_FloatWrap(value, n);
})
BW_BACKGROUND_SETTER(layer_background_speed, d->imageSpeed = Arg_GetFloat(args, 1))
BW_BACKGROUND_SETTER(layer_background_xscale, d->xscale = Arg_GetFloat(args, 1))
BW_BACKGROUND_SETTER(layer_background_yscale, d->yscale = Arg_GetFloat(args, 1))
BW_BACKGROUND_SETTER(layer_background_blend, d->blend = static_cast<uint32_t>(Arg_GetInt32(args, 1)))
BW_BACKGROUND_SETTER(layer_background_alpha, d->alpha = Arg_GetFloat(args, 1))
BW_BACKGROUND_GETTER(layer_background_get_visible, d->visible ? 1 : 0)
BW_BACKGROUND_GETTER(layer_background_get_htiled, d->htiled ? 1 : 0)
BW_BACKGROUND_GETTER(layer_background_get_vtiled, d->vtiled ? 1 : 0)
BW_BACKGROUND_GETTER(layer_background_get_stretch, d->stretch ? 1 : 0)
BW_BACKGROUND_GETTER(layer_background_get_sprite, d->sprite)
BW_BACKGROUND_GETTER(layer_background_get_index, d->imageIndex)
BW_BACKGROUND_GETTER(layer_background_get_speed, d->imageSpeed)
BW_BACKGROUND_GETTER(layer_background_get_xscale, d->xscale)
BW_BACKGROUND_GETTER(layer_background_get_yscale, d->yscale)
BW_BACKGROUND_GETTER(layer_background_get_blend, static_cast<double>(d->blend))
BW_BACKGROUND_GETTER(layer_background_get_alpha, d->alpha)

// ---- texts ----

BW_LAYER_BUILTIN(F_layer_text_create) {
  Value_ResultSetReal(result, -1);
  // The errors of this built-in carry the name layer_textitem_create, not its own registered one,
  // so search for that name when tracing a message.
  if (argc != 5) {
    Runtime_ReportError("layer_textitem_create() - wrong number of arguments");
    return;
  }
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Runtime_ReportError("layer_textitem_create() - could not find specified layer in current room\n");
    return;
  }
  TextElement* e = ElementPool_TakeText();
  e->font = ReadFont(args, 3);
  e->x = Arg_GetFloat(args, 1);
  e->y = Arg_GetFloat(args, 2);
  // SetText frees the old text when ownsText is set, so an element from the pool must arrive with
  // that flag matching its text pointer.
  SetText(e, Arg_GetString(args, 4));
  Value_ResultSetReal(result, Room_ElementRuleAttach(room, layer, e));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_text_destroy) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_text_destroy")) return;
  Room_ElementRuleDestroy(args);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_text_exists) {
  // As with the background test, 0 stands for false when the count is wrong.
  Value_ResultSetReal(result, 0);
  if (!Room_ElementRuleCount(argc, 2, "layer_text_exists")) return;
  Value_ResultSetReal(result, Room_ElementRuleExists(args, kElementText));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_text_get_id) {
  // This takes two arguments where layer_background_get_id takes one: the search is left to the
  // shared rule, narrowed to text elements, instead of matching the layer's own name.
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_text_get_id")) return;
  Value_ResultSetReal(result, Room_ElementRuleGetId(args, kElementText));
  (void)self;
  (void)other;
}

// Setters and getters whose preset is 0 rather than -1.
#define BW_TEXT_SETTER0(fn, stmt)                                                           \
  BW_LAYER_BUILTIN(F_##fn) {                                                                \
    Value_ResultSetReal(result, 0);                                                            \
    if (!Room_ElementRuleCount(argc, 2, #fn)) return;                                           \
    if (auto* e = static_cast<TextElement*>(Room_ElementArgFindKind(args, 0, kElementText))) {  \
      stmt;                                                                                 \
    }                                                                                       \
    (void)self;                                                                             \
    (void)other;                                                                            \
  }

// Both alignments share one word: horizontal in bits 0 to 7, vertical in bits 8 to 15. Starting
// from 0x0102, halign 1 gives 0x0101 and then valign 2 gives 0x0201; the getters mask and shift
// the same way. The halign setter keeps all higher bits, while the valign setter keeps just the
// low byte. In the value getters at the end, the preset real is released and the flags cleared
// before the new kind of value is written over it.
BW_ELEMENT_SETTER(layer_text_x, TextElement, kElementText, e->x = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_y, TextElement, kElementText, e->y = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_xscale, TextElement, kElementText, e->xscale = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_yscale, TextElement, kElementText, e->yscale = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_angle, TextElement, kElementText, e->angle = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_blend, TextElement, kElementText,
                  e->blend = static_cast<uint32_t>(Arg_GetInt32(args, 1)))
BW_ELEMENT_SETTER(layer_text_alpha, TextElement, kElementText, e->alpha = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_xorigin, TextElement, kElementText, e->xorigin = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_yorigin, TextElement, kElementText, e->yorigin = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_charspacing, TextElement, kElementText, e->charSpacing = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_linespacing, TextElement, kElementText, e->lineSpacing = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_framew, TextElement, kElementText, e->frameWidth = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_frameh, TextElement, kElementText, e->frameHeight = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_text_wrap, TextElement, kElementText, e->wrap = Arg_GetBool(args, 1))
BW_TEXT_SETTER0(layer_text_font, e->font = ReadFont(args, 1))
BW_TEXT_SETTER0(layer_text_text, SetText(e, Arg_GetString(args, 1)))
BW_TEXT_SETTER0(layer_text_halign,
                e->alignment = (e->alignment & ~0xFFu) | (static_cast<uint32_t>(Arg_GetInt32(args, 1)) & 0xFFu))
BW_TEXT_SETTER0(layer_text_valign,
                e->alignment = (e->alignment & 0xFFu) | ((static_cast<uint32_t>(Arg_GetInt32(args, 1)) & 0xFFu) << 8))

BW_ELEMENT_GETTER(layer_text_get_x, TextElement, kElementText, 0, e->x)
BW_ELEMENT_GETTER(layer_text_get_y, TextElement, kElementText, 0, e->y)
BW_ELEMENT_GETTER(layer_text_get_xscale, TextElement, kElementText, 1, e->xscale)
BW_ELEMENT_GETTER(layer_text_get_yscale, TextElement, kElementText, 1, e->yscale)
BW_ELEMENT_GETTER(layer_text_get_angle, TextElement, kElementText, 0, e->angle)
BW_ELEMENT_GETTER(layer_text_get_blend, TextElement, kElementText, 16777215, static_cast<double>(e->blend))
BW_ELEMENT_GETTER(layer_text_get_alpha, TextElement, kElementText, 1, e->alpha)
BW_ELEMENT_GETTER(layer_text_get_xorigin, TextElement, kElementText, 0, e->xorigin)
BW_ELEMENT_GETTER(layer_text_get_yorigin, TextElement, kElementText, 0, e->yorigin)
BW_ELEMENT_GETTER(layer_text_get_charspacing, TextElement, kElementText, 0, e->charSpacing)
BW_ELEMENT_GETTER(layer_text_get_linespacing, TextElement, kElementText, 0, e->lineSpacing)
BW_ELEMENT_GETTER(layer_text_get_framew, TextElement, kElementText, -1, e->frameWidth)
BW_ELEMENT_GETTER(layer_text_get_frameh, TextElement, kElementText, -1, e->frameHeight)
BW_ELEMENT_GETTER(layer_text_get_wrap, TextElement, kElementText, 0, e->wrap ? 1 : 0)

// Getters whose missing value is the real 0 and whose found value is not a real.
#define BW_TEXT_VALUE_GETTER(fn, stmt)                                                        \
  BW_LAYER_BUILTIN(F_##fn) {                                                                  \
    Value_ResultSetReal(result, 0);                                                              \
    if (!Room_ElementRuleCount(argc, 1, #fn)) return;                                             \
    if (auto* e = static_cast<TextElement*>(Room_ElementArgFindKind(args, 0, kElementText))) {    \
      RValue_ReleaseIfRef(&result);                                                           \
      result.flags = 0;                                                                       \
      stmt;                                                                                   \
    }                                                                                         \
    (void)self;                                                                               \
    (void)other;                                                                              \
  }

BW_TEXT_VALUE_GETTER(layer_text_get_font, Value_InitRef(&result, kHandleFont, e->font))
BW_TEXT_VALUE_GETTER(layer_text_get_text, Base_ResultSetString(result, e->text != nullptr ? e->text : ""))
BW_TEXT_VALUE_GETTER(layer_text_get_halign, Value_InitInt32(&result, static_cast<int32_t>(e->alignment & 0xFF)))
BW_TEXT_VALUE_GETTER(layer_text_get_valign,
                     Value_InitInt32(&result, static_cast<int32_t>((e->alignment >> 8) & 0xFF)))

}  // namespace bw

#pragma once
// The debug-view built-ins: scripts build windows of the debug overlay (views) with sections and
// controls bound to their variables through dbgrefs made by `ref_create`.

#include "runner/value/heap/rvalue.h"

#define BW_DEBUG_VIEW_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_DEBUG_VIEW_BUILTIN(dbg_view);
BW_DEBUG_VIEW_BUILTIN(dbg_view_delete);
BW_DEBUG_VIEW_BUILTIN(dbg_view_exists);
BW_DEBUG_VIEW_BUILTIN(dbg_section);
BW_DEBUG_VIEW_BUILTIN(dbg_section_delete);
BW_DEBUG_VIEW_BUILTIN(dbg_section_exists);
BW_DEBUG_VIEW_BUILTIN(dbg_same_line);
BW_DEBUG_VIEW_BUILTIN(dbg_button);
BW_DEBUG_VIEW_BUILTIN(dbg_sprite_button);
BW_DEBUG_VIEW_BUILTIN(dbg_checkbox);
BW_DEBUG_VIEW_BUILTIN(dbg_colour);
BW_DEBUG_VIEW_BUILTIN(dbg_watch);
BW_DEBUG_VIEW_BUILTIN(dbg_text_input);
BW_DEBUG_VIEW_BUILTIN(dbg_slider);
BW_DEBUG_VIEW_BUILTIN(dbg_slider_int);
BW_DEBUG_VIEW_BUILTIN(dbg_sprite);
BW_DEBUG_VIEW_BUILTIN(dbg_text);
BW_DEBUG_VIEW_BUILTIN(dbg_text_separator);
BW_DEBUG_VIEW_BUILTIN(dbg_drop_down);
BW_DEBUG_VIEW_BUILTIN(dbg_add_font_glyphs);
BW_DEBUG_VIEW_BUILTIN(ref_create);

namespace bw {
// Registers the family (dbg_color is a second name of dbg_colour).
void Debug_ViewBuiltinsRegister();

// The hidden globals that hold buttons' functions are numbered from 0 again (tests).
void Debug_ViewResetHiddenGlobalCounter();
}  // namespace bw

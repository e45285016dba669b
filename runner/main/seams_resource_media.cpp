// Stand-ins for the asset built-ins not written yet (media family). Each reports that it is
// missing rather than answering wrongly; its entry goes when the real routine arrives.
#include "runner/main/resource_builtins.h"

#include "runner/value/runtime_error.h"

namespace bw {
// None of the five parameters is named, so the body can neither read an argument nor write a value
// through them. The report is the same whatever a script passes, even too few arguments.
void F_font_set_cache_size(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_set_cache_size: not available in this build"); }
// A plain false here would read as "no such font" and send a script down the wrong branch, so the
// question itself is reported.
void F_font_exists(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_exists: not available in this build"); }
void F_font_get_name(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_name: not available in this build"); }
void F_font_get_fontname(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_fontname: not available in this build"); }
// A number such as 0 could pass for a real size, so nothing is filled in and the first RValue
// stays as the caller left it.
void F_font_get_size(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_size: not available in this build"); }
void F_font_get_bold(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_bold: not available in this build"); }
void F_font_get_italic(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_italic: not available in this build"); }
void F_font_get_first(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_first: not available in this build"); }
void F_font_get_last(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_get_last: not available in this build"); }
void F_font_add_enable_aa(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_add_enable_aa: not available in this build"); }
// The setter above keeps no flag, so this getter has no state to give back. The two belong
// together and should change together.
void F_font_add_get_enable_aa(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_add_get_enable_aa: not available in this build"); }
void F_font_add(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_add: not available in this build"); }
void F_font_add_sprite(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_add_sprite: not available in this build"); }
// The plain and ext forms each carry their own text, so the message names the exact built-in that
// was called.
void F_font_add_sprite_ext(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_add_sprite_ext: not available in this build"); }
void F_font_replace_sprite(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_replace_sprite: not available in this build"); }
void F_font_replace_sprite_ext(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_replace_sprite_ext: not available in this build"); }
// Nothing in this family creates a font, so there is none to release here, and the call is
// reported instead of passing as a successful delete.
void F_font_delete(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("font_delete: not available in this build"); }
}  // namespace bw

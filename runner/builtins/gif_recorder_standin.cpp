// Stand-in until runner/builtins builds the GIF recorder (see gif_recorder_standin.h).
#include "runner/builtins/gif_recorder_standin.h"

#include "runner/value/rvalue_copy.h"
#include "runner/value/runtime_error.h"

// Leaves its arguments unread, so any id or surface gives the same -1.
void gif_add_surface(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, -1); }
void gif_save(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, -1); }
void gif_save_buffer(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, -1); }
// Two arguments are the least it accepts: with one it reports the error, with two or more it goes
// straight to the -1 answer.
void gif_open(RValue& result, CInstance*, CInstance*, int argc, RValue*) {
  if (argc < 2) Runtime_ReportError("gif_open: must specify dimensions for gif");
  RValue_InitReal(&result, -1);
}

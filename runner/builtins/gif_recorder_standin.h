#pragma once
// Stand-in until runner/builtins builds the GIF recorder: its four built-ins take their places in
// the miscellaneous group and answer as a recorder whose encoder cannot open (-1).

#include "runner/value/rvalue.h"

void gif_add_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_save(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_save_buffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_open(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

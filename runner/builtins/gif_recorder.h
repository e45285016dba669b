#pragma once
// The GIF recorder: gif_open starts a recording of a given size, gif_add_surface appends a
// surface's pixels as a frame (in the fixed 3-3-2 palette or in 256 colours learnt for the
// frame), and gif_save or gif_save_buffer encode the animation, which loops for ever, into a
// file or a buffer. Recordings are kept by id until they are saved.

#include "runner/value/heap/rvalue.h"

void gif_add_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_save(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_save_buffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void gif_open(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

#pragma once
// The global variables in a saved game state, written and read through a buffer.
//
// Saved form (inside a saved game state; every count and id a little-endian s32):
//   G            number of global slots, then G value records for slots 0..G-1
//   M            length of GlobalVariableFlags, then M s32 numbers (each flag byte)
//   E            used entries of the global object's map, then E x (s32 id, value record)
// A value record is an s32 kind word followed by: f64 for reals and bools; the NUL-terminated
// text for strings; an s32 length and that many records for arrays; a 64-bit payload for
// pointers, int64 and references; an s32 for int32; nothing for any other kind.

class IBuffer;

namespace bw {
void GlobalVariables_Save(IBuffer* buffer);
// False (with "Save game format has changed" reported) when the section does not match this
// game's globals or is damaged; the globals are then left as they were.
bool GlobalVariables_Load(IBuffer* buffer);
}  // namespace bw

#pragma once
// The game data's string table as the interpreter's `.s` operands index it: the STRG chunk's
// entries, each a 32-bit length, the bytes and a terminator.

namespace bw {

class ChunkView;

// Hands the interpreter the texts of the string table chunk `c` (they stay in the loaded image).
// An entry that reaches outside the image, or whose text is not terminated where its length
// says, is damage: the chunk is refused and the interpreter keeps no table.
void Interp_VMLoadGameStrings(const ChunkView& c);
// Forgets the table (the image is going away).
void Interp_VMForgetGameStrings();

}  // namespace bw

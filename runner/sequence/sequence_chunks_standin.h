#pragma once
// Stand-in until runner/sequence builds the readers of its chunks: the animation curves (ACRV)
// and the sequences (SEQN), which note on the main console that the chunk was passed over, and
// the sequences' preparation, which has nothing to prepare.

#include <cstdint>

bool AnimCurves_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
bool Sequences_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

namespace bw {
// When the game is prepared; true when the sequences are ready.
bool Prepare_Sequences();
}  // namespace bw

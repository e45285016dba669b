#pragma once
// A room record's own list of sequences ({count, then count sequence indices}): each index that
// names a loaded sequence becomes a sequence element at (0, 0) on a new depth-0 layer named
// "Sequence", instanced when the room starts like the layers' own elements.

#include <cstdint>

struct CRoom;
namespace bw {
class ChunkView;
}  // namespace bw

// Reads the list at the image offset (checked against the image; damage throws the loader's
// error) and adds the elements to the room; a count of 0 or less adds nothing.
namespace bw {
void Room_AddSequences(CRoom* room, const bw::ChunkView& c, uint32_t list);
}  // namespace bw

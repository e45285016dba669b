#pragma once
// Stand-in until runner/instance builds the object types' loading: the OBJT chunk reader (it
// notes on the main console that the chunk was passed over), the table emptied before a load,
// the objects' preparation, and the number of object slots the chunk holds, which the owner (or
// a test) sets.

#include <cstdint>

bool Objects_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Objects_Init();

namespace bw {
// Compiles the actions in the objects; true when they are ready.
bool Prepare_Objects();
// Object indexes run from 0 to this count - 1; a slot may be empty.
int32_t ObjectTable_SlotCount();
void ObjectTable_SetSlotCount(int32_t count);
}  // namespace bw

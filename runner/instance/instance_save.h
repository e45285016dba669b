#pragma once
// An instance's record in a saved game state (instance_save.cpp).

class CInstance;
class IBuffer;

namespace bw {
// Writes the instance's record; its box is brought up to date first.
void Instance_SaveState(CInstance* inst, IBuffer* buffer);
// Reads a record written by Instance_SaveState into inst, which takes the saved object type
// (joining its object's lists when addToObjectLists is set and the saved instance was active).
void Instance_LoadState(CInstance* inst, IBuffer* buffer, bool addToObjectLists);
}  // namespace bw

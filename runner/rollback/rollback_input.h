#pragma once
// Rollback inputs: the labels a game ties to key codes, the bit string each player's devices are
// packed into every frame, the per-player buffers of this frame and the one before, the input
// struct scripts read, and mock inputs through which a local sync test drives other players from
// the local devices.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"

class VxObjectBase;

struct InputDefinition {
  std::string label;
  int32_t keyCode = 0;
};

namespace bw {
void Rollback_ParseInputDefinition(VxObjectBase* definition);
void Rollback_ParseMockDefinition(int32_t playerId, VxObjectBase* definition);
void Rollback_EnsureInputDefinition();

void Rollback_SetupInputBuffers(int32_t playerCount);
// Packs the local devices; the capture buffer's bytes.
const std::vector<uint8_t>& Rollback_CaptureLocalInput();
// Each player's buffers that scripts read take this frame's synchronised bytes (current) and the
// frame before's (before); this frame's bytes then become the frame before's for the next one.
void Rollback_ShiftInputs();
void Rollback_GetPlayerInputStruct(int32_t playerId, bool applyMockInputs, RValue* out);
void Rollback_ClearInputState();

// The bit string's layout: the definition's entries in order, each Rollback_InputWidth bits wide,
// most significant bit first, with no padding between entries; a player's record is the string
// rounded up to whole bytes. Saved states hold these bytes, so the definition must not change
// while a state written under it may still be loaded. Capture stops at the first entry that does
// not fit the record.
//
// Bits a key code takes in the bit string.
int32_t Rollback_InputWidth(int32_t keyCode);
// Writes the low `width` bits of value at bit position p, most significant bit first.
void Rollback_BitsPut(uint8_t* bytes, int32_t position, int32_t width, uint32_t value);
uint32_t Rollback_BitsGet(const uint8_t* bytes, int32_t position, int32_t width);

const std::vector<InputDefinition>& Rollback_InputDefinition();
// Input bytes per player: (total bits + 7) / 8.
int32_t Rollback_InputBytesPerPlayer();
// The buffer SynchronizeInput fills (players × bytes per player).
std::vector<uint8_t>& Rollback_SynchronisedInput();
// The synchronised input of the frame before: part of every saved state.
std::vector<uint8_t>& Rollback_PreviousInput();
// Everything, the definition too (tests and the launch's reset).
void Rollback_ResetInputDefinition();
}  // namespace bw

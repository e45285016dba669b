#pragma once
// The track keys made by type number (the key records are runner/base/sequence_keys.h's).

#include <cstdint>

#include "runner/base/sequence_keys.h"

// The key of a type number (15 messages, 16 moments) with its defaults; null for a type without
// a key class.
CTrackKeyBase* SequenceTrackKey_Create(int32_t type);

#pragma once
// The stream form of a value in a byte buffer: the kind word as an unsigned 32-bit value, then the
// payload by kind (double, NUL-terminated text, array length and elements, 64-bit word or 32-bit
// integer). Used by instance state save and load and by saved variables.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class IBuffer;

namespace bw {
void RValue_WriteToBuffer(const RValue* v, IBuffer* buffer);
// v's old content is overwritten without release: pass an unset or released value.
void RValue_ReadFromBuffer(RValue* v, IBuffer* buffer);
// One signed 32-bit value (buffer type 6) through the buffer's scratch value, read as Arg_GetInt32
// reads it.
int32_t IBuffer_ReadInt32(IBuffer* buffer);
}  // namespace bw

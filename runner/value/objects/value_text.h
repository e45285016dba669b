#pragma once
// Rendering values as text, and the growable text buffers that rendering writes into.
//
// A value-text buffer is three caller-owned variables: the start of a memory-manager block, a
// cursor (always at a NUL) and the capacity. Rendering grows the block geometrically (to the larger
// of twice the capacity and what is needed + 2), so long texts are built in amortised linear time.
//
// While arrays and structs are rendered a nesting depth counts them (strings inside them are
// quoted) and TextVisitSet holds the ones being rendered, so a cycle renders as a quoted warning
// instead of recursing forever. Both are main-thread state.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
// Appends the value's text at the cursor, growing the block; the variables are updated in place.
// A null start with capacity 0 begins a new block.
void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value);
// Appends a NUL-terminated text with the same growth rule.
void TextBuffer_Append(char** cursor, char** start, int32_t* capacity, const char* text);
}  // namespace bw

struct StringBuilder {
  char* text;        // owned, NUL-terminated after `length` bytes
  int32_t capacity;  // bytes
  int32_t length;    // bytes in use
};

namespace bw {
// Makes room for n more bytes; returns the write position (text + length).
char* StringBuilder_Reserve(StringBuilder* sb, int32_t n);
// Renders the value and appends its text.
void StringBuilder_AppendValue(StringBuilder* sb, const RValue* value);
// Frees the text; capacity and length become 0.
void StringBuilder_Free(StringBuilder* sb);

// The set of arrays and objects being rendered (sorted by address).
int32_t TextVisitSet_Add(const void* p);
bool TextVisitSet_Contains(const void* p);
void TextVisitSet_Remove(const void* p);

// Appends a NUL-terminated text to a builder.
void Value_StringBuilderAppendText(StringBuilder* sb, const char* text);

// The nesting depth of arrays and structs being rendered; strings are quoted while it is above 0.
int32_t& Value_TextNestingDepth();

// Renders a value into a new memory-manager text (freed with MemoryManager::Free).
char* Value_RenderValueText(const RValue* value);

}  // namespace bw

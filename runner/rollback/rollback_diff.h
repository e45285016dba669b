#pragma once
// The report a sync test prints when a frame simulated twice gave two different states: the
// first differing byte, the header differences, then instance by instance every built-in field
// and every variable (followed into arrays, structs, methods and animation curves) that differs.

#include <cstdint>

namespace bw {
// orig: the state saved on the first run; rollback: the state made after rolling back.
void RollbackState_Diff(const uint8_t* orig, int32_t origLength, const uint8_t* rollback, int32_t rollbackLength);
}  // namespace bw

#pragma once
// The one list of the built-ins a debugger evaluation (a watch, a breakpoint's condition) may
// call: those that only read the game. Every built-in not on it is refused while an evaluation
// runs (evaluation_refusals.h).

#include <cstdint>
#include <span>

namespace bw {

// Whether the built-in named so is on the list (or was admitted by a test).
bool Debug_EvaluationReads(const char* name);
// The list, in byte order of the names.
std::span<const char* const> Debug_EvaluationReaders();

// Test support: a built-in a test registered is admitted as a reader from now on; the count of
// such admissions, which the refusals' table follows.
void Debug_AdmitInEvaluations(const char* name);
uint32_t Debug_EvaluationAdmissions();

}  // namespace bw

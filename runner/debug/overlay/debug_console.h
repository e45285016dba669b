#pragma once
// The overlay console's commands: a typed line is cut into tokens; the first names a function, a
// script or a built-in variable, the rest become the call's arguments. Completions come from the
// runner's name tables. Main thread only.

#include <cstdint>
#include <vector>

namespace bw {
// Cuts the line in place at whitespace outside double quotes (the quotes stay in the tokens) and
// stores a pointer to each token; answers the count.
int32_t Console_Tokenize(char* line, std::vector<char*>* tokens);

// Runs a tokenised command with the global struct as self and prints its outcome on the debug
// console.
void Console_Execute(int32_t count, char* const* tokens);

// Fills `candidates` (cleared first) with the names that contain `word`, in completion order.
// The texts belong to the tables, which live for the process.
void Console_FindCompletions(const char* word, std::vector<const char*>* candidates);
// Completion order: names that start with the word first, then shorter first, then byte order.
bool Console_CompareCompletions(const char* word, const char* a, const char* b);
}  // namespace bw

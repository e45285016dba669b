#pragma once
// Ending the process.

namespace bw {

// Ends the process with the code.
[[noreturn]] void Process_Exit(int code);

}  // namespace bw

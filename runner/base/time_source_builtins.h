#pragma once
// The script-visible face of the time sources: 21 built-ins registered in one group. Each reads
// its arguments, calls the back end of time_source.h and shapes the result; a back-end answer of
// -1 (an unregistered id or a source of the wrong kind) reads as undefined.

namespace bw {
void TimeFunctions_Register();
}  // namespace bw

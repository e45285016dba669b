#pragma once
// The system the game believes it runs on: the type and version number scripts and the
// profiler's report see, those of the system the game was made for.

namespace bw {
double OS_GetType();
double OS_GetVersionNumber();
}  // namespace bw

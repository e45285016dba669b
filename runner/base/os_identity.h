#pragma once
// The system the game believes it runs on: the type and version number scripts and the
// profiler's report see, those of the system the game was made for.

namespace bw {
double Base_OSGetType();
double Base_OSGetVersionNumber();
}  // namespace bw

#pragma once
// The video decoding libraries (format, codec, utility, scaling and resampling), opened the first
// time a video is opened (platform/lazy_library.h). Their functions are called by their own
// names: each one the runner calls is defined in video_codec_calls.cpp and forwards to the
// library's own, opening the libraries on first use.

#include <string>

namespace bw::host {

// Opens the five libraries once; false, with the loader's text in *error, when one is missing.
// A player calls it before its first decoding call, so that a missing library is its open's
// failure and not the process's end.
bool VideoCodecs_Open(std::string* error);

}  // namespace bw::host

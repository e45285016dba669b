#pragma once
// The ALSA library's own error lines ("ALSA lib pcm.c:...: Unknown PCM default"), which it writes
// to standard error when SDL probes it on a machine without a sound card: a dozen lines at every
// start that say nothing the runner's own "Could not initialize audio output device" warning does
// not. Silenced here by the library's error handler, when the library is on the system at all.

namespace bw {

// Installs a handler that drops the library's lines (once; later calls do nothing). False when
// the library cannot be loaded, in which case there is nothing to silence.
bool AlsaMessages_Silence();

}  // namespace bw

// The source ids behind the voice slots (voice_sources.h). Main thread only.

#include "runner/audio/library/voice_sources.h"

#include <vector>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"

namespace bw::voice_sources {
// Keeps one device source id per voice slot in an array that is generated, handed out and deleted
// as a whole. Audio_CreateSources must run before voices are made, since a new voice copies its id
// from here by slot index.
std::vector<int32_t> g_source_names;
constexpr const char* kSourcesFile = "VxAL/src/Audio_Main";
}  // namespace bw::voice_sources

using bw::voice_sources::g_source_names;
using bw::voice_sources::kSourcesFile;

const int32_t* bw::Audio_SourceNames(int* count) {
  *count = static_cast<int>(g_source_names.size());
  return g_source_names.data();
}

void bw::Audio_CreateSources(int count) {
  // Sized before the call below, which gets only a raw pointer to fill and cannot grow the vector.
  g_source_names.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
  Audio_VxalGenSources(count, g_source_names.data());
  VxAL_CheckError("Generating sources", kSourcesFile, "Audio_CreateSources", __LINE__);
}

void bw::Audio_DeleteSources() {
  if (g_source_names.empty()) return;
  // Stopped before deletion; the names are cleared last because both calls read them.
  Audio_VxalSourceStopv(static_cast<int>(g_source_names.size()), g_source_names.data());
  Audio_VxalDeleteSources(static_cast<int>(g_source_names.size()), g_source_names.data());
  VxAL_CheckError("Deleting sources", kSourcesFile, "Audio_DeleteSources", __LINE__);
  g_source_names.clear();
}

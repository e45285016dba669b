// The wrappers of the sound, voice and group entry points (see audio_wrappers.h). Each is the
// same three steps, guard, call, report: a wrapper adds a check of its own only where the
// library cannot make it (a streamed sound's file). Main thread only; called by the sound
// built-ins.
#include <cstring>

#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_error.h"

using bw::Audio_Ok;

// Plays the requested sound and returns its voice, or -1 when the guard returns or the library
// gives none. A sound with a file path first goes through a file check, whose outcome is
// remembered by sound id only when the file is found.
int32_t bw::Audio_SoundPlay(const SoundPlayRequest& request) {
  BW_AUDIO_GUARD(-1);
  // The library never tests a streamed sound's path: the engine looks for the file at each play
  // until it has been found once, and reports it missing; the play still goes to the library,
  // where the voice's decoding task fails and ends the voice.
  const char* path = nullptr;
  Audio_Ok(VxAL_AudioGetFilePath(request.sound, &path));
  // A null path means there is no file to look for, and it also stays null if the query fails
  // without setting it. The remembered ids are tested before the disk, so a sound already found
  // costs no further file lookup.
  if (path != nullptr && !bw::Audio_StreamedSoundKnown(request.sound)) {
    if (bw::LoadSave_BundleFileExists(path))
      bw::Audio_StreamedSoundAdd(request.sound);
    else
      Runtime_ReportError("Failed to find streamed sound with path '%s'\n", path);
  }
  int32_t voice = -1;
  Audio_Ok(VxAL_AudioPlay(&request, &voice));
  return voice;
}

void bw::Audio_SoundStop(int32_t id) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioStop(id));
}

void bw::Audio_SoundStopAll(bool immediate) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioStopAll(immediate));
}

void bw::Audio_SoundPause(int32_t id) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioPause(id));
}

void bw::Audio_SoundPauseAll() {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioPauseAll());
}

void bw::Audio_SoundResume(int32_t id) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioResume(id));
}

void bw::Audio_SoundResumeAll() {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioResumeAll());
}

bool bw::Audio_SoundIsPlaying(int32_t id) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_AudioIsPlaying(id, &flag));
  return flag != 0;
}

bool bw::Audio_SoundIsPaused(int32_t id) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_AudioIsPaused(id, &flag));
  return flag != 0;
}

bool bw::Audio_SoundExists(int32_t id) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_AudioExists(id, &flag));
  return flag != 0;
}

float bw::Audio_SoundGetDuration(int32_t id) {
  // The fallback is -1 because 0 could be taken for the length of an empty sound.
  BW_AUDIO_GUARD(-1.0f);
  float seconds = -1.0f;
  Audio_Ok(VxAL_AudioGetDuration(id, &seconds));
  return seconds;
}

float bw::Audio_SoundGetGain(int32_t id) {
  BW_AUDIO_GUARD(0.0f);
  float gain = 0.0f;
  Audio_Ok(VxAL_AudioGetGain(id, &gain));
  return gain;
}

// The time is in milliseconds and is passed on as it is, whereas duration, playback position and
// loop points in these wrappers are in seconds.
void bw::Audio_SoundSetGain(int32_t id, double gain, double milliseconds) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioSetGain(id, gain, milliseconds));
}

float bw::Audio_SoundGetPitch(int32_t id) {
  BW_AUDIO_GUARD(1.0f);
  float pitch = 1.0f;
  Audio_Ok(VxAL_AudioGetPitch(id, &pitch));
  return pitch;
}

void bw::Audio_SoundSetPitch(int32_t id, double pitch) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioSetPitch(id, pitch));
}

float bw::Audio_SoundGetPlaybackPosition(int32_t id) {
  BW_AUDIO_GUARD(0.0f);
  float seconds = 0.0f;
  Audio_Ok(VxAL_AudioGetPlaybackPosition(id, &seconds));
  return seconds;
}

void bw::Audio_SoundSetPlaybackPosition(int32_t id, double seconds) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioSetPlaybackPosition(id, seconds));
}

uint32_t bw::Audio_SoundGetListenerMask(int32_t id) {
  // Falls back to no bits set, where Audio_EmitterGetListenerMask falls back to 1.
  BW_AUDIO_GUARD(0u);
  uint32_t mask = 0;
  Audio_Ok(VxAL_AudioGetListenerMask(id, &mask));
  return mask;
}

void bw::Audio_SoundSetListenerMask(int32_t id, uint32_t mask) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_AudioSetListenerMask(id, mask));
}

// The result is never null: the guard, a failed query that leaves the name null and a null name
// from the library all end in "<undefined>". The library's pointer is passed through, not copied
// here.
const char* bw::Audio_SoundGetName(int32_t id) {
  BW_AUDIO_GUARD("<undefined>");
  const char* name = nullptr;
  Audio_Ok(VxAL_AudioGetName(id, &name));
  return name != nullptr ? name : "<undefined>";
}

int32_t bw::Audio_SoundGetType(int32_t id) {
  BW_AUDIO_GUARD(-1);
  int32_t type = -1;
  Audio_Ok(VxAL_AudioGetType(id, &type));
  return type;
}

int32_t bw::Audio_SoundGetGroupId(int32_t id) {
  BW_AUDIO_GUARD(-1);
  int32_t group = -1;
  Audio_Ok(VxAL_AudioGetGroupId(id, &group));
  return group;
}

int32_t bw::Audio_SoundGetIdFromVoice(int32_t voice) {
  BW_AUDIO_GUARD(-1);
  int32_t sound = -1;
  Audio_Ok(VxAL_AudioGetIdFromVoice(voice, &sound));
  return sound;
}

void bw::Audio_SoundList(std::vector<int32_t>& list) {
  BW_AUDIO_GUARD();
  int32_t count = 0;
  // When the count cannot be had, the caller's list keeps its old contents, as it does when the
  // guard returns.
  if (!Audio_Ok(VxAL_AudioGetCount(&count))) return;
  // The library is given a bare pointer with no length, so the list must already have room for
  // count ids. A count of 0 empties the list and skips the second call.
  list.assign(static_cast<size_t>(count), 0);
  if (count > 0) Audio_Ok(VxAL_AudioList(list.data()));
}

int32_t bw::Audio_Find(const char* name) {
  BW_AUDIO_GUARD(-1);
  int32_t index = -1;
  // The result is deliberately not passed to Audio_Ok, so a name that is not found gives -1
  // without an error report.
  VxAL_AudioFind(name, &index);
  return index;
}

double bw::Audio_LoopGetStart(int32_t id) {
  BW_AUDIO_GUARD(0.0);
  double seconds = 0.0;
  Audio_Ok(VxAL_LoopGetStart(id, &seconds));
  return seconds;
}

void bw::Audio_LoopSetStart(int32_t id, double seconds) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_LoopSetStart(id, seconds));
}

double bw::Audio_LoopGetEnd(int32_t id) {
  BW_AUDIO_GUARD(0.0);
  double seconds = 0.0;
  Audio_Ok(VxAL_LoopGetEnd(id, &seconds));
  return seconds;
}

void bw::Audio_LoopSetEnd(int32_t id, double seconds) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_LoopSetEnd(id, seconds));
}

bool bw::Audio_LoopGetState(int32_t id) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_LoopGetState(id, &flag));
  return flag != 0;
}

void bw::Audio_LoopSetState(int32_t id, bool on) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_LoopSetState(id, on ? 1 : 0));
}

int32_t bw::Audio_StreamCreate(const char* name) {
  BW_AUDIO_GUARD(-1);
  // A true array, not a pointer, so sizeof path below gives the resolvers the full 1024 bytes.
  char path[1024] = {};
  // The save area is tried before the bundle, so a saved file hides a bundled one of the same
  // name.
  if (bw::LoadSave_SaveFileExists(name)) {
    bw::LoadSave_ResolveSavePath(path, sizeof path, name);
  } else if (bw::LoadSave_BundleFileExists(name)) {
    bw::LoadSave_ResolveBundlePath(path, sizeof path, name);
  } else {
    Runtime_ReportError("audio_create_stream: could not find file '%s'\n", name);
    return -1;
  }
  int32_t id = -1;
  // The file has just been found, so the new id is remembered at once. Without this,
  // Audio_SoundPlay would look for the path with its bundle test, although the file may have come
  // from the save area.
  if (Audio_ReportError(VxAL_StreamCreate(path, &id), nullptr) == 0)
    bw::Audio_StreamedSoundAdd(id);
  return id;
}

// Returns 1 when the stream was freed and -1 otherwise, so the result must not be tested as a
// plain truth value: -1 counts as true too.
int32_t bw::Audio_StreamFree(int32_t id) {
  BW_AUDIO_GUARD(-1);
  // The id is forgotten only after the library has let the stream go. Left in place, it would let
  // a later sound given the same id skip its file check.
  if (!Audio_Ok(VxAL_StreamFree(id))) return -1;
  bw::Audio_StreamedSoundRemove(id);
  return 1;
}

bool bw::Audio_GroupUnload(int32_t group) {
  BW_AUDIO_GUARD(false);
  // True says that the library accepted the request. Audio_GroupLoad knows a separate state 3,
  // "currently unloading", and refuses to load a group that is in it.
  return Audio_Ok(VxAL_GroupUnload(group));
}

bool bw::Audio_GroupIsLoaded(int32_t group) {
  BW_AUDIO_GUARD(false);
  int32_t state = 0;
  Audio_Ok(VxAL_GroupGetState(group, &state));
  // Only state 2, loaded, counts. A group that is still loading (1) or unloading (3) gives false,
  // as does a failed query, which leaves the 0.
  return state == 2;
}

double bw::Audio_GroupGetLoadProgress(int32_t group) {
  BW_AUDIO_GUARD(0.0);
  double percent = 0.0;
  Audio_Ok(VxAL_GroupGetLoadProgress(group, &percent));
  return percent;
}

const char* bw::Audio_GroupGetName(int32_t group) {
  BW_AUDIO_GUARD("<undefined>");
  const char* name = "<undefined>";
  Audio_Ok(VxAL_GroupGetName(group, &name));
  // The starting value covers a failed call that writes nothing; this test covers a library that
  // sets the name to null.
  return name != nullptr ? name : "<undefined>";
}

float bw::Audio_GroupGetGain(int32_t group) {
  BW_AUDIO_GUARD(0.0f);
  float gain = 0.0f;
  Audio_Ok(VxAL_GroupGetGain(group, &gain));
  return gain;
}

void bw::Audio_GroupSetGain(int32_t group, double gain, double milliseconds) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_GroupSetGain(group, gain, milliseconds));
}

void bw::Audio_GroupStopAll(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_GroupStopAll(group));
}

std::vector<int32_t> bw::Audio_GroupGetAssetIds(int32_t group) {
  BW_AUDIO_GUARD({});
  int32_t count = 0;
  std::vector<int32_t> ids;
  // A group without assets and a failed count both give an empty vector, and the library is not
  // asked for ids.
  if (!Audio_Ok(VxAL_GroupGetNumAssets(group, &count)) || count <= 0) return ids;
  ids.assign(static_cast<size_t>(count), 0);
  // The vector was filled with zeros to make room. If the call fails they must go: for a group of
  // 3 the caller would otherwise get 0, 0, 0, and 0 is a real sound id, that of the first sound.
  if (!Audio_Ok(VxAL_GroupGetAssetIds(group, ids.data()))) ids.clear();
  return ids;
}

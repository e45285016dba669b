// The context (al_context.h): creation, the current context, the playing list and the error
// state. An error is kept twice: in the current context and in one process-wide atomic code,
// which Audio_VxalGetError takes (and clears).

#include "runner/audio/mixer/al_context.h"

#include <atomic>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace al_context {
// The mixing callback reads the current context on the audio thread, which runs from the moment
// the device opens: the context is published once made, so its fields are seen whole.
std::atomic<ALCcontext*> g_current{nullptr};
std::atomic<int> g_last_error{0};
std::atomic<int64_t> g_last_tick_ns{0};
}  // namespace al_context

void Audio_ALSetError(int code) {
  if (ALCcontext* current = al_context::g_current.load(std::memory_order_acquire))
    current->last_error = code;
  al_context::g_last_error.store(code);
}

int64_t Audio_LastTickNs() { return al_context::g_last_tick_ns.load(); }
void Audio_SetLastTickNs(int64_t ns) { al_context::g_last_tick_ns.store(ns); }

void Audio_ContextAddPlaying(ALCcontext* context, ALsource* source) {
  if (source->in_playing) return;
  source->in_playing = true;
  source->playing_previous = nullptr;
  source->playing_next = context->first_playing;
  if (context->first_playing) context->first_playing->playing_previous = source;
  context->first_playing = source;
  ++context->playing_count;
}

void Audio_ContextRemovePlaying(ALCcontext* context, ALsource* source) {
  if (!source->in_playing) return;
  source->in_playing = false;
  if (source->playing_previous)
    source->playing_previous->playing_next = source->playing_next;
  else
    context->first_playing = source->playing_next;
  if (source->playing_next) source->playing_next->playing_previous = source->playing_previous;
  source->playing_next = source->playing_previous = nullptr;
  --context->playing_count;
}
}  // namespace bw

ALCcontext* bw::Audio_VxalcCreateContext(ALCdevice_struct* device, const int*) {
  auto* context = new ALCcontext();
  context->mutex = bw::Audio_Hooks().mutex.create();
  context->device = device;
  context->stopped_ids.reserve(64);
  return context;
}

void bw::Audio_VxalcDestroyContext(ALCcontext* context) {
  if (!context) return;
  while (ALsource* s = context->free_sources) {
    context->free_sources = s->list_next;
    delete s;
  }
  // Records still listed belong to the context too; the library deletes them before.
  while (ALsource* s = context->first_source) {
    context->first_source = s->list_next;
    delete s;
  }
  ALCcontext* expected = context;
  bw::al_context::g_current.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
  bw::Audio_Hooks().mutex.destroy(context->mutex);
  delete context;
}

bool bw::Audio_VxalcMakeContextCurrent(ALCcontext* context) {
  bw::al_context::g_current.store(context, std::memory_order_release);
  return true;
}

ALCcontext* bw::Audio_VxalcGetCurrentContext() {
  return bw::al_context::g_current.load(std::memory_order_acquire);
}

ALCdevice_struct* bw::Audio_VxalcGetContextsDevice(ALCcontext* context) {
  return context ? context->device : nullptr;
}

void bw::Audio_VxalcSetListenerMask(int32_t mask) {
  if (ALCcontext* current = bw::al_context::g_current.load(std::memory_order_acquire))
    current->default_listener_mask = mask;
}

int bw::Audio_VxalGetError() { return bw::al_context::g_last_error.exchange(0); }

int bw::VxAL_CheckError(const char* action, const char* file, const char* function, int line) {
  const int err = Audio_VxalGetError();
  if (err != AL_NO_ERROR)
    bw::Audio_Hooks().logger(2,
                             "OpenAL Error: %d (%s)\n    After: %s\n    In file: %s\n    In "
                             "function: %s\n    On line: %d\n",
                             err, Audio_VxalGetErrorName(err), action, file, function, line);
  return err;
}

const char* bw::Audio_VxalGetErrorName(int code) {
  switch (code) {
    case AL_NO_ERROR: return "No error";
    case AL_INVALID_NAME: return "Invalid name";
    case AL_INVALID_ENUM: return "Invalid enum";
    case AL_INVALID_VALUE: return "Invalid value";
    case AL_INVALID_OPERATION: return "Invalid operation";
    case AL_OUT_OF_MEMORY: return "Out of memory";
    default: return "Unknown error";
  }
}

void ALCcontext::SetDevice(ALCdevice_struct* d) { device = d; }

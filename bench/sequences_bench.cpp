// The sequences phase of one frame: 1,000 sequence elements on a room layer, each playing its
// own looping sequence of 10 tracks (graphic tracks with position, rotation and colour tracks,
// group tracks with a scale track), advanced and evaluated into their node trees every frame.
// Reports milliseconds per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runner/sequence/track_key_kinds.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/base/keyframe_store.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/room/layer_hooks_fill.h"
#include "runner/sequence/record_hooks_fill.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_update.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/variable_names.h"
#include "runner/base/launch.h"

namespace sequences_bench {

constexpr int32_t kElements = 1000, kTracks = 10;

// A real parameter track of the kind's name with a keyframe at each (frame, values) given.
CSequenceBaseTrack* Parameter(const char* name, std::vector<std::pair<float, std::vector<float>>> keys) {
  auto* p = static_cast<CSequenceParameterTrack*>(bw::Sequence_TrackCreate(3));
  p->name = name;
  p->subType = bw::Sequence_TrackParameterKindOfName(name);
  p->interpolation = 1;
  for (const auto& [frame, values] : keys) {
    ChannelMap channels;
    for (size_t c = 0; c < values.size(); ++c) {
      auto* key = static_cast<CRealTrackKey*>(bw::Sequence_TrackKeyCreate(3));
      key->value = values[c];
      channels.Insert(static_cast<int32_t>(c), key);
    }
    bw::Sequence_AddKeyframe(p->store, frame, 1, false, false, &channels);
  }
  return p;
}

CSequence* MakeSequence(int32_t n) {
  CSequence* s = bw::Sequence_Create();
  s->length = 120;
  s->loopmode = 1;
  s->playbackSpeed = 1 + static_cast<float>(n % 3);
  s->playbackSpeedType = 1;
  for (int32_t t = 0; t < kTracks; ++t) {
    CSequenceBaseTrack* track = bw::Sequence_TrackCreate(t % 5 == 4 ? 11 : 1);
    if (track->type == 1) {
      auto* key = static_cast<CGraphicTrackKey*>(bw::Sequence_TrackKeyCreate(1));
      key->spriteIndex = 0;
      ChannelMap channels;
      channels.Insert(0, key);
      bw::Sequence_AddKeyframe(track->store, 0, 120, false, false, &channels);
      track->AddChild(Parameter("position", {{0, {0, 0}}, {60, {100, 50}}, {119, {0, 0}}}));
      track->AddChild(Parameter("rotation", {{0, {0}}, {119, {360}}}));
    } else {
      track->AddChild(Parameter("scale", {{0, {1, 1}}, {60, {2, 2}}}));
    }
    s->AddTrack(track);
  }
  return s;
}

struct SequenceRoom {
  std::unique_ptr<CRoom> room = std::make_unique<CRoom>();
  SequenceRoom() {
    bw::Main_RunnerRegisterVariables();
    bw::Variable_Global_Init();
    bw::Variable_InitNameTables(0, 0);
    // Instantiating an element makes its sequence instance: the rooms' part of the layers.
    bw::Room_RoomsFillLayerHooks();
    // The sequences' records reach their script classes, stores and curves through these.
    bw::Sequence_FillRecordHooks();
    bw::g_currentRoom = room.get();
    RoomLayer* layer = bw::RoomLayers_CreateLayer(room.get(), 0, "sequences");
    for (int32_t i = 0; i < kElements; ++i) {
      SequenceElement* e = bw::RoomLayers_NewSequenceElement();
      e->sequence = MakeSequence(i)->index;
      e->x = static_cast<float>(i % 40) * 30;
      bw::RoomLayers_AddElement(room.get(), layer, e, true);
    }
  }
  ~SequenceRoom() {
    bw::RoomLayers_DestroyAll(room.get());
    bw::g_currentRoom = nullptr;
  }
};

void BM_SequenceElementsPerFrame(benchmark::State& state) {
  SequenceRoom world;
  bw::Sequences_UpdateRoom(world.room.get());  // the first update makes the nodes and bakes the tracks
  for (auto _ : state) bw::Sequences_UpdateRoom(world.room.get());
  state.counters["elements"] = kElements;
  state.counters["tracks"] = kElements * kTracks;
}

}  // namespace sequences_bench

BENCHMARK(sequences_bench::BM_SequenceElementsPerFrame)->Unit(benchmark::kMillisecond);

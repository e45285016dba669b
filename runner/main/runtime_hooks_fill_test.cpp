// The hook tables that lower folders own for calls up to the instances, the shapes, the sequences,
// the rooms, the grid built-ins and the frame's steps: filled by Main_RunnerFillRuntimeHooks, which
// the process entry and every test program call, so that no entry is left at its null answer in
// the running program.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/base/sequence_record_hooks.h"
#include "runner/layers/layer_hooks.h"
#include "runner/sprite/sprite_hooks.h"

namespace bw::runtime_hooks_fill_test {

TEST(UpwardHookTables, EveryEntryIsFilledAtStartUp) {
  const SpriteHooks savedSprite = Sprite_Hooks();
  const LayerTargetHooks savedTarget = Base_LayerTargetHooks();
  const LayerHooks savedLayers = Layers_Hooks();
  const RoomHooks savedRoom = Base_RoomHooks();
  const SequenceRecordHooks savedSequenceRecords = Base_SequenceRecordHooks();
  Sprite_Hooks() = SpriteHooks{};
  Base_LayerTargetHooks() = LayerTargetHooks{};
  Layers_Hooks() = LayerHooks{};
  Base_RoomHooks() = RoomHooks{};
  Base_SequenceRecordHooks() = SequenceRecordHooks{};
  Main_RunnerFillRuntimeHooks();
  const SpriteHooks& s = Sprite_Hooks();
  const SequenceRecordHooks& q = Base_SequenceRecordHooks();
  const std::vector<std::pair<std::string, bool>> entries = {
      {"Sprite_Hooks().markInstancesDirty", s.markInstancesDirty != nullptr},
      {"Sprite_Hooks().otherEvent", s.otherEvent != nullptr},
      {"Sprite_Hooks().drawLine", s.drawLine != nullptr},
      {"Sprite_Hooks().readSequence", s.readSequence != nullptr},
      {"Layer_TargetHooks().roomOf", Base_LayerTargetHooks().roomOf != nullptr},
      {"Layers_Hooks().instantiateElement", Layers_Hooks().instantiateElement != nullptr},
      {"Layers_Hooks().releaseElement", Layers_Hooks().releaseElement != nullptr},
      {"Layers_Hooks().destroyInstance", Layers_Hooks().destroyInstance != nullptr},
      {"Room_Hooks().destroy", Base_RoomHooks().destroy != nullptr},
      {"Sequence_RecordHooks().bindSequence", q.bindSequence != nullptr},
      {"Sequence_RecordHooks().bindTrackKey", q.bindTrackKey != nullptr},
      {"Sequence_RecordHooks().newKeyframeStore", q.newKeyframeStore != nullptr},
      {"Sequence_RecordHooks().markOwnedCurve", q.markOwnedCurve != nullptr},
      {"Sequence_RecordHooks().unlistOwnedCurve", q.unlistOwnedCurve != nullptr},
  };
  for (const auto& [name, filled] : entries) EXPECT_TRUE(filled) << name << " is left empty";
  Sprite_Hooks() = savedSprite;
  Base_LayerTargetHooks() = savedTarget;
  Layers_Hooks() = savedLayers;
  Base_RoomHooks() = savedRoom;
  Base_SequenceRecordHooks() = savedSequenceRecords;
}

}  // namespace bw::runtime_hooks_fill_test

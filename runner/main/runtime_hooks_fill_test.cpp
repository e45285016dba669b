// The hook tables that lower folders own for calls up to the instances, the shapes, the sequences,
// the rooms, the grid built-ins and the frame's steps: filled by Runner_FillRuntimeHooks, which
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
  const LayerTargetHooks savedTarget = Layer_TargetHooks();
  const LayerHooks savedLayers = Layers_Hooks();
  const RoomHooks savedRoom = Room_Hooks();
  const SequenceRecordHooks savedSequenceRecords = Sequence_RecordHooks();
  Sprite_Hooks() = SpriteHooks{};
  Layer_TargetHooks() = LayerTargetHooks{};
  Layers_Hooks() = LayerHooks{};
  Room_Hooks() = RoomHooks{};
  Sequence_RecordHooks() = SequenceRecordHooks{};
  Runner_FillRuntimeHooks();
  const SpriteHooks& s = Sprite_Hooks();
  const SequenceRecordHooks& q = Sequence_RecordHooks();
  const std::vector<std::pair<std::string, bool>> entries = {
      {"Sprite_Hooks().markInstancesDirty", s.markInstancesDirty != nullptr},
      {"Sprite_Hooks().otherEvent", s.otherEvent != nullptr},
      {"Sprite_Hooks().drawLine", s.drawLine != nullptr},
      {"Sprite_Hooks().readSequence", s.readSequence != nullptr},
      {"Layer_TargetHooks().roomOf", Layer_TargetHooks().roomOf != nullptr},
      {"Layers_Hooks().instantiateElement", Layers_Hooks().instantiateElement != nullptr},
      {"Layers_Hooks().releaseElement", Layers_Hooks().releaseElement != nullptr},
      {"Layers_Hooks().destroyInstance", Layers_Hooks().destroyInstance != nullptr},
      {"Room_Hooks().destroy", Room_Hooks().destroy != nullptr},
      {"Sequence_RecordHooks().bindSequence", q.bindSequence != nullptr},
      {"Sequence_RecordHooks().bindTrackKey", q.bindTrackKey != nullptr},
      {"Sequence_RecordHooks().newKeyframeStore", q.newKeyframeStore != nullptr},
      {"Sequence_RecordHooks().markOwnedCurve", q.markOwnedCurve != nullptr},
      {"Sequence_RecordHooks().unlistOwnedCurve", q.unlistOwnedCurve != nullptr},
  };
  for (const auto& [name, filled] : entries) EXPECT_TRUE(filled) << name << " is left empty";
  Sprite_Hooks() = savedSprite;
  Layer_TargetHooks() = savedTarget;
  Layers_Hooks() = savedLayers;
  Room_Hooks() = savedRoom;
  Sequence_RecordHooks() = savedSequenceRecords;
}

}  // namespace bw::runtime_hooks_fill_test

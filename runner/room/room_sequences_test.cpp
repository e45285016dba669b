// A room record's list of sequences: the indices naming loaded sequences become elements on a
// "Sequence" layer; a list running past the image is refused with the loader's error.
#include "runner/room/room_sequences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/base/game_data_view.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_model.h"

namespace bw::room_sequences_test {

class RoomSequences : public layer_test::LayerWorld {
 protected:
  // An image holding the words from offset 0.
  static std::vector<uint8_t> Image(std::vector<int32_t> words) {
    std::vector<uint8_t> image(words.size() * 4);
    std::memcpy(image.data(), words.data(), image.size());
    return image;
  }
  void Add(const std::vector<uint8_t>& image) {
    const ChunkView c(image.data(), static_cast<uint32_t>(image.size()), 0, static_cast<uint32_t>(image.size()), "ROOM");
    Room_AddSequences(Room(), c, 0);
  }
};

TEST_F(RoomSequences, LoadedSequencesBecomeElementsOnTheSequenceLayer) {
  CSequence* s = Sequence_Create();
  Add(Image({3, s->index, 9999, -1}));
  RoomLayer* layer = RoomLayers_FindLayerByName(Room(), "Sequence");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->depth, 0);
  ASSERT_EQ(ElementIds(layer).size(), 1u);
  const auto* e = static_cast<const SequenceElement*>(layer->firstElement);
  EXPECT_EQ(e->kind, kElementSequence);
  EXPECT_EQ(e->sequence, s->index);
  EXPECT_EQ(e->instance, -1) << "instanced when the room starts";
  Sequence_Destroy(s);
}

TEST_F(RoomSequences, EmptyOrDamagedListsAddNothing) {
  Add(Image({0}));
  Add(Image({-4}));
  EXPECT_EQ(RoomLayers_FindLayerByName(Room(), "Sequence"), nullptr);
  EXPECT_THROW(Add(Image({2, 0})), GameDataError) << "a count past the image";
  EXPECT_THROW(Add(Image({0x40000000, 0})), GameDataError);
  EXPECT_EQ(RoomLayers_FindLayerByName(Room(), "Sequence"), nullptr);
}

}  // namespace bw::room_sequences_test

// The room record's small id lists (runner/base/room.h): its effect layers and its sequence
// elements, kept in no order; the layer effects and the sequence elements add and remove theirs.
#include "runner/base/room.h"

#include <cstddef>
#include <vector>

namespace bw {
namespace {
// Takes the first `id` out of a list kept in no order: the last entry fills its place.
template <typename T>
void RemoveUnordered(std::vector<T>& list, T id) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == id) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
}
}  // namespace
}  // namespace bw

void CRoom::AddEffectLayer(int32_t layerId) {
  for (int32_t id : effectLayers) {
    if (id == layerId) return;
  }
  effectLayers.push_back(layerId);
}

void CRoom::RemoveEffectLayer(int32_t layerId) {
  bw::RemoveUnordered(effectLayers, layerId);
}

void CRoom::ClearEffectLayers() { effectLayers.clear(); }

void CRoom::AddSequenceElementId(uint32_t elementId) { sequenceElementIds.push_back(elementId); }

void CRoom::RemoveSequenceElementId(uint32_t elementId) {
  bw::RemoveUnordered(sequenceElementIds, elementId);
}

// The room record's small id lists (runner/base/room.h): its effect layers and its sequence
// elements, kept in no order; the layer effects and the sequence elements add and remove theirs.
#include "runner/base/room.h"

#include <cstddef>

void CRoom::AddEffectLayer(int32_t layerId) {
  for (int32_t id : effectLayers) {
    if (id == layerId) return;
  }
  effectLayers.push_back(layerId);
}

void CRoom::RemoveEffectLayer(int32_t layerId) {
  for (size_t i = 0; i < effectLayers.size(); ++i) {
    if (effectLayers[i] == layerId) {
      effectLayers[i] = effectLayers.back();
      effectLayers.pop_back();
      return;
    }
  }
}

void CRoom::ClearEffectLayers() { effectLayers.clear(); }

void CRoom::AddSequenceElementId(uint32_t elementId) { sequenceElementIds.push_back(elementId); }

void CRoom::RemoveSequenceElementId(uint32_t elementId) {
  for (size_t i = 0; i < sequenceElementIds.size(); ++i) {
    if (sequenceElementIds[i] == elementId) {
      sequenceElementIds[i] = sequenceElementIds.back();
      sequenceElementIds.pop_back();
      return;
    }
  }
}

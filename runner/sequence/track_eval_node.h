#pragma once
// One node of a sequence instance's evaluated track tree (object kind 18, script class
// "SequenceEvalNode"): what one non-parameter track shows at the head. The parameter sub-tracks'
// values, the local transform built from them, the asset the track shows, and the links to its
// siblings, parent and children. Nodes are made on a track's first evaluation and reused by
// position afterwards; scripts may overwrite their values until the next evaluation.

#include <cstdint>

#include "runner/graphics/matrix4.h"
#include "runner/base/sequence_objects.h"

class CSequence;
class CSequenceBaseTrack;

// valueFlags bits.
constexpr uint8_t kNodeXOriginPinned = 0x1, kNodeYOriginPinned = 0x2, kNodeImageSpeedSet = 0x4,
                  kNodeImageIndexSet = 0x8;

// Text effects of a text track's node; colours hold red in the lowest byte, alphas apart.
struct TextEffectRecord {
  bool enabled = false;
  float thickness = 0;
  uint32_t coreColour = 0xFFFFFFFFu;
  float coreAlpha = 1;
  bool glowEnabled = false;
  float glowStart = 0, glowEnd = 32;
  uint32_t glowColour = 0xFFFFFFFFu;
  float glowAlpha = 1;
  bool outlineEnabled = false;
  float outlineDist = 1;
  uint32_t outlineColour = 0xFF000000u;
  float outlineAlpha = 1;
  bool dropShadowEnabled = false;
  float shadowSoftness = 0, shadowOffsetX = 0, shadowOffsetY = 0;
  uint32_t shadowColour = 0xFF000000u;
  float shadowAlpha = 1;
};

class TrackEvalNode : public CSequenceBaseClass {
 public:
  TrackEvalNode();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // The values a new node starts with.
  void ResetValues();
  // Red, green, blue and alpha factors: multiply part plus add part.
  float ColourFactor(int32_t channel) const { return colormultiply[channel] + coloradd[channel]; }

  CSequenceBaseTrack* track = nullptr;
  Matrix4 matrix{};
  float cachedHead = -1;
  uint8_t valueFlags = 0;
  uint64_t appliedOnceMask = 0;
  uint64_t setFlags = 0;  // bit 1 << parameter kind for the kinds the last evaluation set
  float posx = 0, posy = 0, rotation = 0, scalex = 1, scaley = 1;
  float colormultiply[4] = {1, 1, 1, 1};  // red, green, blue, alpha
  float coloradd[4] = {0, 0, 0, 0};
  float xorigin = 0, yorigin = 0;
  float gain = 1, pitch = 1;
  float falloffRef = 100, falloffMax = 10000, falloffFactor = 1;
  float imageindex = 0, imagespeed = 1;
  float imageTime = 0;  // image frames since the current key began, -1 when none
  TextEffectRecord textEffects;
  // The asset slots, by the track's type: graphic sprite index; audio emitter and sound; instance
  // id; nested sequence and its index; text frame size and character spacing.
  int32_t spriteIndex = 0;
  int32_t emitterIndex = -1, soundIndex = -1;
  int32_t instanceID = -4;
  CSequence* sequence = nullptr;
  int32_t sequenceID = -1;
  float frameSizeX = -1, frameSizeY = -1, characterSpacing = 0;
  float lineSpacing = 0, paragraphSpacing = 0;
  TrackEvalNode* next = nullptr;
  TrackEvalNode* parent = nullptr;
  TrackEvalNode* firstChild = nullptr;
};

namespace bw {
// matrix = matrix x Translate(-origin) x Scale x RotateZ(rotation) x Translate(pos); the origin
// step is skipped when both origins are 0.
void Sequence_TrackEvalNodeBuildLocalMatrix(Matrix4* matrix, float posx, float posy, float scalex, float scaley,
                                    float rotation, float xorigin, float yorigin);
}  // namespace bw

#pragma once
// Stand-in until runner/sequence builds the sequence evaluation: the evaluation nodes a sequence
// instance keeps for drawing, and the element update in drawing mode, which evaluates nothing
// yet (no instance gets a node tree; tests build trees themselves).

#include <cstdint>

#include "runner/graphics/matrix4.h"

class CSequence;
struct SequenceElement;

// Node override flags.
constexpr uint32_t kEvalOverrideTime = 0x4;
constexpr uint32_t kEvalOverrideImageIndex = 0x8;
constexpr uint32_t kEvalOverrideFrameSize = 0x100000;
constexpr uint32_t kEvalOverrideCharSpacing = 0x200000;
constexpr uint32_t kEvalOverrideLineSpacing = 0x400000;
constexpr uint32_t kEvalOverrideParagraphSpacing = 0x800000;

// What evaluating one track leaves for drawing. Every enabled track of a type that can draw has
// one; siblings come in drawing order (the track appended last first), and a node's children
// belong to the track's sub-tracks, or for a sequence track to the nested sequence's tracks.
struct SequenceEvalNode {
  Matrix4 matrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  // Red, green, blue and alpha; each factor is its multiply part plus its add part.
  float colourMultiply[4] = {1, 1, 1, 1};
  float colourAdd[4] = {0, 0, 0, 0};
  uint32_t overrideFlags = 0;
  float timeOverride = 0, imageIndexOverride = 0;
  float frameWidth = -1, frameHeight = -1;
  float characterSpacing = 0, lineSpacing = 0, paragraphSpacing = 0;
  float timeScale = 1;
  SequenceEvalNode* children = nullptr;
  SequenceEvalNode* next = nullptr;

  float ColourFactor(int32_t channel) const { return colourMultiply[channel] + colourAdd[channel]; }
};

// The head brought into the sequence's length by its loop mode: play once holds at the ends,
// loop wraps round, ping-pong turns back at the end.
float Sequence_ApplyPlaybackMode(const CSequence* sequence, float head);

// Evaluates a sequence element of the current room (drawing: from the draw, not the step).
void Sequences_UpdateElement(SequenceElement* element, bool drawing);

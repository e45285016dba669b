#pragma once
// How a signed-distance-field font's text is dressed: core, glow, outline and drop shadow.
// Colours are colour words with red in the low byte.

#include <cstdint>

struct FontEffectSettings {
  bool effectsEnabled = false;
  float thickness = 0.0f;
  uint32_t coreColour = 0xFFFFFFFFu;
  float coreAlpha = 1.0f;
  bool glowEnabled = false;
  float glowStart = 0.0f;
  float glowEnd = 32.0f;
  uint32_t glowColour = 0xFFFFFFFFu;
  float glowAlpha = 1.0f;
  bool outlineEnabled = false;
  float outlineDistance = 1.0f;
  uint32_t outlineColour = 0xFF000000u;
  float outlineAlpha = 1.0f;
  bool dropShadowEnabled = false;
  float dropShadowSoftness = 0.0f;
  float dropShadowOffsetX = 0.0f;
  float dropShadowOffsetY = 0.0f;
  uint32_t dropShadowColour = 0xFF000000u;
  float dropShadowAlpha = 1.0f;
};

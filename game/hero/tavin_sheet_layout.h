#pragma once
// The hero sheet layout: where each of the hero's eighty sprites takes its pictures from. One
// fixed layout serves every character's sheet, built in or custom. A sprite is a canvas size, an
// origin, a speed, a collision mask and its frames, made in order from runs; a run is one row of
// draws onto the cleared canvas, taken for one or more frames. The layout files hold the tables
// in build order (standing and walking first, the icons last); TavinSprites_Construct walks them.

#include <cstdint>

#include "game/core/names.h"

namespace bw::game::tavin_sheet {

// The frame a "frame i" row draws: the frame being made.
inline constexpr int16_t kThisFrame = -1;

// One draw onto the canvas, at canvas position x, y.
struct Draw {
  enum Kind : uint8_t {
    kNone,            // no draw (ends a row)
    kRegion,          // the sheet's region l, t, w, h, unscaled, its top-left corner at x, y
    kRegionMirrored,  // the same with x scale -1: it covers canvas columns x - w to x - 1
    kFrame,           // frame `frame` of the hero sprite `sprite`, whole, its origin at x, y
    kFrameMirrored,   // the same with x scale -1
    kAsset,           // frame `frame` of the data file's sprite `asset`, whole, unscaled
  };
  Kind kind = kNone;
  int16_t l = 0, t = 0, w = 0, h = 0;
  VariableName* sprite = nullptr;
  int16_t asset = -1;
  int16_t frame = 0;
  int16_t x = 0, y = 0;
};

constexpr Draw Region(int l, int t, int w, int h, int x, int y) {
  return {Draw::kRegion, int16_t(l), int16_t(t), int16_t(w), int16_t(h), nullptr, -1, 0, int16_t(x), int16_t(y)};
}
constexpr Draw RegionMirrored(int l, int t, int w, int h, int x, int y) {
  return {Draw::kRegionMirrored, int16_t(l), int16_t(t), int16_t(w), int16_t(h), nullptr, -1, 0, int16_t(x), int16_t(y)};
}
constexpr Draw Frame(VariableName& sprite, int frame, int x, int y) {
  return {Draw::kFrame, 0, 0, 0, 0, &sprite, -1, int16_t(frame), int16_t(x), int16_t(y)};
}
constexpr Draw FrameMirrored(VariableName& sprite, int frame, int x, int y) {
  return {Draw::kFrameMirrored, 0, 0, 0, 0, &sprite, -1, int16_t(frame), int16_t(x), int16_t(y)};
}
constexpr Draw AssetFrame(int asset, int frame, int x, int y) {
  return {Draw::kAsset, 0, 0, 0, 0, nullptr, int16_t(asset), int16_t(frame), int16_t(x), int16_t(y)};
}

// Frames first to last made from one row of draws.
struct Run {
  enum Kind : uint8_t {
    kEach,        // every frame cleared and drawn by itself
    kTakenAgain,  // cleared and drawn once, then taken once for every frame of the run
    kWhileSource, // every frame cleared and drawn by itself while the frame number is below the
                  // frame count of the sprite the row draws, asked before every frame after 0
  };
  int16_t first, last;
  Kind kind;
  Draw draws[3];
};

inline constexpr double kNoSpeed = -1;
inline constexpr int8_t kNoMask = -1;

struct Sprite {
  VariableName* global;  // the TavinSpr_ variable the sprite is stored in
  int16_t width, height;
  int16_t originX, originY;
  double speed;          // frames per second; kNoSpeed: no speed call
  int8_t maskMode;       // sprite_collision_mask's box mode; kNoMask: no mask call
  int16_t maskLeft, maskTop, maskRight, maskBottom;
  const Run* runs;
  int16_t runCount;
};

template <int N>
constexpr Sprite Make(VariableName& global, int width, int height, int originX, int originY, double speed,
                      int maskMode, int maskLeft, int maskTop, int maskRight, int maskBottom, const Run (&runs)[N]) {
  return {&global,        int16_t(width),    int16_t(height),  int16_t(originX),   int16_t(originY), speed,
          int8_t(maskMode), int16_t(maskLeft), int16_t(maskTop), int16_t(maskRight), int16_t(maskBottom), runs,
          int16_t(N)};
}

// A stretch of the build order.
struct Layout {
  const Sprite* sprites;
  int count;
};

// In build order.
extern const Layout kStandingAndWalking;             // build indexes 0-7
extern const Layout kSwordPokePushAndCarrying;       // 8-23
extern const Layout kThrowingToHookshot;             // 24-43
extern const Layout kRodToStandingSwordCharge;       // 44-63
extern const Layout kWalkingChargeSpinAndHolding;    // 64-73
extern const Layout kDescendingAndIcons;             // 74-79

inline const Layout* const kBuildOrder[] = {&kStandingAndWalking,       &kSwordPokePushAndCarrying,
                                            &kThrowingToHookshot,       &kRodToStandingSwordCharge,
                                            &kWalkingChargeSpinAndHolding, &kDescendingAndIcons};

// The hero's sprite set: every sprite the build makes.
inline constexpr int kSpriteCount = 80;

}  // namespace bw::game::tavin_sheet

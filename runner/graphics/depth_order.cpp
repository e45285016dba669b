#include "runner/graphics/depth_order.h"

#include <algorithm>

#include "platform/gl_device.h"
#include "runner/graphics/builtin_programs.h"
#include "runner/graphics/device_state.h"

namespace bw {
namespace {

enum class DepthOrderHeld : uint8_t {
  kUnknown,  // the script's own values, or nothing known
  kCleared,  // the cleared value throughout
  kOrdered,  // our quads' orders over the cleared value
};

struct FrameDepth {
  DepthOrderHeld held = DepthOrderHeld::kUnknown;
  float cleared = 1.0f;
  int32_t next = 0;  // the order of the next quad
};
FrameDepth g_depthOrderFrame;
bool g_depthBound = false;           // a depth buffer is bound
const void* g_boundDepth = nullptr;  // which
bool g_boundSeen = false;            // scripts can read it
bool g_depthOrderEnabled = true;
int32_t g_quadsDrawn = 0;

// Puts the cleared value back over the whole bound depth buffer.
void ClearBack() {
  const float none[4] = {0, 0, 0, 0};
  GlDevice_Clear(2, none, g_depthOrderFrame.cleared, 0);
  bw::Graphics_DirtyFlags() |= kDirtyDepthStencil;
  g_depthOrderFrame.held = DepthOrderHeld::kCleared;
  g_depthOrderFrame.next = 0;
}

}  // namespace

void Graphics_DepthOrderDepthBound(const void* depth, bool seen) {
  g_depthBound = depth != nullptr;
  g_boundSeen = seen;
  if (depth == g_boundDepth) return;
  g_boundDepth = depth;
  g_depthOrderFrame = FrameDepth{};
}

void Graphics_DepthOrderSettle() {
  if (g_depthBound && g_boundSeen &&
      g_depthOrderFrame.held == DepthOrderHeld::kOrdered)
    ClearBack();
}

void Graphics_DepthOrderBeforeBinding(const void* depth) {
  if (depth != g_boundDepth) Graphics_DepthOrderSettle();
}

void Graphics_DepthOrderDepthMade() {
  // The buffer still bound may be another one, left with orders in it.
  Graphics_DepthOrderSettle();
  g_depthOrderFrame = FrameDepth{};
  g_boundDepth = nullptr;
}

void Graphics_DepthOrderDepthCleared(float depth) {
  if (!g_depthBound) return;
  g_depthOrderFrame.held = DepthOrderHeld::kCleared;
  g_depthOrderFrame.cleared = depth;
  g_depthOrderFrame.next = 0;
}

void Graphics_DepthOrderBeforeDraw(bool depthTest, bool depthWrite) {
  // Without the depth test a draw neither reads nor writes depth.
  if (!depthTest || !g_depthBound) return;
  FrameDepth& f = g_depthOrderFrame;
  if (f.held == DepthOrderHeld::kOrdered) ClearBack();
  if (depthWrite) f.held = DepthOrderHeld::kUnknown;
}

int32_t Graphics_DepthOrderReserve(int32_t quads) {
  FrameDepth& f = g_depthOrderFrame;
  // Every ordered depth lies below 1, so only a buffer cleared to 1 lets them all pass.
  if (!g_depthOrderEnabled || !g_depthBound || quads <= 0 ||
      quads > kDepthOrderCapacity || f.held == DepthOrderHeld::kUnknown || f.cleared < 1.0f) {
    return -1;
  }
  // Out of distinct depths: start again from a cleared buffer (every quad drawn so far is
  // already in the picture and, drawn before what follows, is rightly under it).
  if (Graphics_DepthOrderRestarts(quads)) ClearBack();
  f.held = DepthOrderHeld::kOrdered;
  const int32_t first = f.next;
  f.next += quads;
  g_quadsDrawn += quads;
  return first;
}

bool Graphics_DepthOrderRestarts(int32_t quads) {
  const FrameDepth& f = g_depthOrderFrame;
  return f.held == DepthOrderHeld::kOrdered && f.next > kDepthOrderCapacity - quads;
}

void Graphics_DepthOrderReset() {
  g_depthOrderFrame = FrameDepth{};
  g_depthBound = false;
  g_boundDepth = nullptr;
}

bool& Graphics_DepthOrderEnabled() { return g_depthOrderEnabled; }
int32_t Graphics_DepthOrderQuadsDrawn() { return g_quadsDrawn; }
void Graphics_DepthOrderSkipOrders(int32_t n) {
  FrameDepth& f = g_depthOrderFrame;
  if (f.held == DepthOrderHeld::kOrdered) f.next = std::min(f.next + n, kDepthOrderCapacity);
}

}  // namespace bw

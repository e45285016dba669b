#include "runner/graphics/depth_order.h"

#include <algorithm>

#include "platform/gl_device.h"
#include "runner/graphics/builtin_programs.h"
#include "runner/graphics/device_state.h"

namespace bw::depth_order_detail {

enum class Held : uint8_t {
  kUnknown,  // the script's own values, or nothing known
  kCleared,  // the cleared value throughout
  kOrdered,  // our quads' orders over the cleared value
};

struct FrameDepth {
  Held held = Held::kUnknown;
  float cleared = 1.0f;
  int32_t next = 0;  // the order of the next quad
};
FrameDepth g_frame;
bool g_depthBound = false;           // a depth buffer is bound
const void* g_boundDepth = nullptr;  // which
bool g_boundSeen = false;            // scripts can read it
bool g_enabled = true;
int32_t g_quadsDrawn = 0;

// Puts the cleared value back over the whole bound depth buffer.
void ClearBack() {
  const float none[4] = {0, 0, 0, 0};
  GlDevice_Clear(2, none, g_frame.cleared, 0);
  bw::Graphics_DirtyFlags() |= kDirtyDepthStencil;
  g_frame.held = Held::kCleared;
  g_frame.next = 0;
}

}  // namespace bw::depth_order_detail

namespace bw {

namespace DepthOrderDetail = depth_order_detail;

void Graphics_DepthOrderDepthBound(const void* depth, bool seen) {
  DepthOrderDetail::g_depthBound = depth != nullptr;
  DepthOrderDetail::g_boundSeen = seen;
  if (depth == DepthOrderDetail::g_boundDepth) return;
  DepthOrderDetail::g_boundDepth = depth;
  DepthOrderDetail::g_frame = DepthOrderDetail::FrameDepth{};
}

void Graphics_DepthOrderSettle() {
  if (DepthOrderDetail::g_depthBound && DepthOrderDetail::g_boundSeen &&
      DepthOrderDetail::g_frame.held == DepthOrderDetail::Held::kOrdered)
    DepthOrderDetail::ClearBack();
}

void Graphics_DepthOrderBeforeBinding(const void* depth) {
  if (depth != DepthOrderDetail::g_boundDepth) Graphics_DepthOrderSettle();
}

void Graphics_DepthOrderDepthMade() {
  // The buffer still bound may be another one, left with orders in it.
  Graphics_DepthOrderSettle();
  DepthOrderDetail::g_frame = DepthOrderDetail::FrameDepth{};
  DepthOrderDetail::g_boundDepth = nullptr;
}

void Graphics_DepthOrderDepthCleared(float depth) {
  if (!DepthOrderDetail::g_depthBound) return;
  DepthOrderDetail::g_frame.held = DepthOrderDetail::Held::kCleared;
  DepthOrderDetail::g_frame.cleared = depth;
  DepthOrderDetail::g_frame.next = 0;
}

void Graphics_DepthOrderBeforeDraw(bool depthTest, bool depthWrite) {
  // Without the depth test a draw neither reads nor writes depth.
  if (!depthTest || !DepthOrderDetail::g_depthBound) return;
  DepthOrderDetail::FrameDepth& f = DepthOrderDetail::g_frame;
  if (f.held == DepthOrderDetail::Held::kOrdered) DepthOrderDetail::ClearBack();
  if (depthWrite) f.held = DepthOrderDetail::Held::kUnknown;
}

int32_t Graphics_DepthOrderReserve(int32_t quads) {
  DepthOrderDetail::FrameDepth& f = DepthOrderDetail::g_frame;
  // Every ordered depth lies below 1, so only a buffer cleared to 1 lets them all pass.
  if (!DepthOrderDetail::g_enabled || !DepthOrderDetail::g_depthBound || quads <= 0 ||
      quads > kDepthOrderCapacity || f.held == DepthOrderDetail::Held::kUnknown || f.cleared < 1.0f) {
    return -1;
  }
  // Out of distinct depths: start again from a cleared buffer (every quad drawn so far is
  // already in the picture and, drawn before what follows, is rightly under it).
  if (Graphics_DepthOrderRestarts(quads)) DepthOrderDetail::ClearBack();
  f.held = DepthOrderDetail::Held::kOrdered;
  const int32_t first = f.next;
  f.next += quads;
  DepthOrderDetail::g_quadsDrawn += quads;
  return first;
}

bool Graphics_DepthOrderRestarts(int32_t quads) {
  const DepthOrderDetail::FrameDepth& f = DepthOrderDetail::g_frame;
  return f.held == DepthOrderDetail::Held::kOrdered && f.next > kDepthOrderCapacity - quads;
}

void Graphics_DepthOrderReset() {
  DepthOrderDetail::g_frame = DepthOrderDetail::FrameDepth{};
  DepthOrderDetail::g_depthBound = false;
  DepthOrderDetail::g_boundDepth = nullptr;
}

bool& Graphics_DepthOrderEnabled() { return DepthOrderDetail::g_enabled; }
int32_t Graphics_DepthOrderQuadsDrawn() { return DepthOrderDetail::g_quadsDrawn; }
void Graphics_DepthOrderSkipOrders(int32_t n) {
  DepthOrderDetail::FrameDepth& f = DepthOrderDetail::g_frame;
  if (f.held == DepthOrderDetail::Held::kOrdered) f.next = std::min(f.next + n, kDepthOrderCapacity);
}

}  // namespace bw

#pragma once
// Opaque quads drawn front to back. A batch of opaque quads whose pixels simply replace the
// target's (no depth test, stencil, alpha test or fog; blending off or source-over) is sent in
// reverse order, each quad carrying a depth that grows nearer with every quad drawn since the
// depth buffer was last cleared, and drawn with the depth test on: a pixel that a later quad
// covers is dropped before it is shaded, and the picture is the one drawing in order gives.
//
// Only the bound target's depth buffer is used (the frame's own, or a surface's such as the
// application surface), and only while the depth it holds is ours to replace: after it was
// cleared to 1 in full while bound, and until a draw that tests depth. Before such a draw the
// buffer is cleared back to the value the script cleared it to, which is what it would hold had
// the quads been drawn without depth. Binding another depth buffer forgets what was known.

#include <cstdint>

namespace bw {

// The depth buffer now bound, named by any address that stays its own while it lives; null when
// the target has none. `seen`: scripts can read it (a surface's depth texture), so it must hold
// what they drew whenever it is left or read.
void Graphics_DepthOrderDepthBound(const void* depth, bool seen);
// The bound depth buffer is about to be read: one that scripts can see and that holds orders
// gets the cleared value back.
void Graphics_DepthOrderSettle();
// The same before another depth buffer (or none) is bound in its place.
void Graphics_DepthOrderBeforeBinding(const void* depth);
// A depth buffer is being made anew or written outside drawing (the one bound is settled
// first): what the bound buffer's contents are is unknown.
void Graphics_DepthOrderDepthMade();
// The bound target's depth was cleared in full to `depth`.
void Graphics_DepthOrderDepthCleared(float depth);
// Before a draw outside the ordered path: one that tests depth (and writes it when asked) gets
// the depth buffer the script expects.
void Graphics_DepthOrderBeforeDraw(bool depthTest, bool depthWrite);
// The order of the first of `quads` ordered quads about to be drawn on the bound target, or -1
// when the bound target's depth cannot take them.
int32_t Graphics_DepthOrderReserve(int32_t quads);
// Whether reserving `quads` orders would first clear the depth buffer (the orders are used up).
bool Graphics_DepthOrderRestarts(int32_t quads);
// Forgets everything (a new device).
void Graphics_DepthOrderReset();
// Whether ordered draws are allowed at all (drawing ahead holds them off for a draw of the states
// an unordered one has; test support: drawing with them off gives the reference picture).
bool& Graphics_DepthOrderEnabled();
// Ordered quads drawn so far (test support).
int32_t Graphics_DepthOrderQuadsDrawn();
// Moves the next order on by n while orders are being handed out (test support: the depths
// near the end of the range).
void Graphics_DepthOrderSkipOrders(int32_t n);

}  // namespace bw

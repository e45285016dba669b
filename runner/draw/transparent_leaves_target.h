#pragma once
// Whether a fully transparent fragment (every channel zero) leaves the bound target as it is
// under the state the next draw will use: the built-in programs, blending that adds nothing for
// a zero source and keeps the destination, and no depth or stencil writes, fog or lighting.
// Only then may a draw cover more pixels than its shape and leave the rest transparent.

namespace bw {
bool Draw_TransparentLeavesTarget();
}  // namespace bw

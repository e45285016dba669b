#pragma once
// Drawing handed to the device's workers while the frame is still being built. A software
// device gathers every draw until it is told to start, and until then its rasteriser threads sit
// idle while the calling thread transforms and sorts the primitives; left to the present, the
// whole frame's rasterising only starts once all of it is gathered, and the calling thread then
// waits for it. Told to start after every few thousand primitives, the workers rasterise one
// share while the next is gathered. A start only hands over what was asked; the picture is the
// same.

#include <cstdint>

namespace bw {

// Counts primitives handed to the device by a draw call, and tells the device to start on what
// it holds once they reach GlWorkHandoff_Share() since it last was.
void GlWorkHandoff_Drawn(int64_t primitives);

// Tells the device to start on what it holds now, whatever the count: for drawing that the frame
// will wait for whole before it draws anything else (a target about to be sampled), handed over
// as each part of it is complete.
void GlWorkHandoff_StartNow();

// The primitives gathered before the device is told to start (0: never told).
int64_t& GlWorkHandoff_Share();
// Test support: how many times the device was told to start.
int64_t GlWorkHandoff_Starts();

}  // namespace bw

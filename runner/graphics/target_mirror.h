#pragma once
// A copy on the processor of the render target being drawn, kept while everything drawn on it
// since a whole clear is a plain copy of texels whose pixels the processor holds: a quad of a
// texture's own pixels one to one (mirrored or not), white, fully opaque or fully clear texels,
// blended normally or not at all. A read of the target's pixels then comes from the copy, with
// no wait for the device: a canvas a sprite is cut from frame by frame (clear, draw pieces, take
// the frame) costs no read-back per frame. The batches are kept as drawn and worked out on the
// processor only when the target is read, so a target never read costs only their bytes, and one
// drawn with many quads is not followed at all. The device is drawn on as always; the copy is dropped
// the moment anything else may have changed the target (any other draw, clear, upload or blit
// anywhere, counted by the device layer), so a read from it always equals the device's own.

#include <cstdint>

struct GPUTexture;
struct Matrix4;

namespace bw {

// After a clear of the whole bound target (flags: 1 colour, 2 depth, 4 stencil) to `colour`
// (0xAABBGGRR).
void Graphics_TargetMirrorCleared(uint32_t colour, uint32_t flags);

// Before a batch of `count` vertices of `format` and primitive `type` drawn with `texture` is
// sent: keeps it for the copy when the copy holds the bound target and the batch is a plain
// copy, else drops the copy. `worldViewProjection` is null when the batch is placed in a way
// the copy does not follow. True when the batch was drawn on the copy; Graphics_TargetMirrorDrawn()
// follows once the device has been given it.
bool Graphics_TargetMirrorDraw(int32_t type, uint32_t format, const GPUTexture* texture, const uint8_t* vertices,
                       int32_t count, const Matrix4* worldViewProjection, bool flipped);
void Graphics_TargetMirrorDrawn();

// Reads the rectangle of `texture` from the copy into `out` (rows as the device gives them,
// four bytes a pixel); false when the copy does not hold that texture as the device has it.
bool Graphics_TargetMirrorRead(const GPUTexture* texture, int32_t x, int32_t y, int32_t w, int32_t h, void* out);

// Lets go of the texture pages read for the frame's copies.
void Graphics_TargetMirrorFrameEnded();

// Test support: whether copies are kept at all (on by default), and the reads served by one.
bool& Graphics_TargetMirrorEnabled();
int64_t& Graphics_TargetMirrorReadsServed();

}  // namespace bw

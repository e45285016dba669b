#pragma once
// What the files below the vertex batch ask of it. A draw's vertices wait in the batch and go out
// under the state they were batched with, so a file that changes that state (the device's
// rectangles and bound target, the bound textures, the render states) sends them first, and the
// batch learns when the bound target is turned over. The batch (vertex_batch.cpp) draws through
// those files, so it stands above them and fills these entries as soon as it is linked in; with
// no batch linked nothing waits, and a null entry does nothing.

#include <cstdint>

struct GPUTexture;

namespace bw {

struct BatchHooks {
  void (*flush)() = nullptr;
  // Sends the batch only when it draws with the texture.
  void (*flushTexture)(const GPUTexture* texture) = nullptr;
  // frameRowsOnWindow: the rows of the back buffer when it is drawn as the frame, else 0.
  void (*targetFlipped)(bool flipped, int32_t frameRowsOnWindow) = nullptr;
};
// Constant-initialised storage (all entries null before any code runs), read inline: the flushes
// below stand on the draw path.
extern BatchHooks g_batchHooks;
inline BatchHooks& Graphics_BatchHooks() { return g_batchHooks; }

inline void Graphics_BatchFlush() {
  if (Graphics_BatchHooks().flush != nullptr) Graphics_BatchHooks().flush();
}
inline void Graphics_BatchFlushTexture(const GPUTexture* texture) {
  if (Graphics_BatchHooks().flushTexture != nullptr) Graphics_BatchHooks().flushTexture(texture);
}

}  // namespace bw

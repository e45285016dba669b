#pragma once
// Texture pages decoded ahead, on threads of their own, while start-up goes on (the window and
// its device are made, the rest of the game data is read, scripts are prepared). A page is
// otherwise decoded when something first draws with it, which the first frame then waits for.
//
// Each decode works on its own copy of the file bytes, so the game data may move or go away
// meanwhile. A page is taken only by a texture whose source bytes are the same, and then gives
// exactly the pixels decoding them there and then would.

#include <cstdint>

class CBitmap32;

namespace bw {

// Starts decoding a PNG page (other data is left to the first draw). Pages beyond a budget of
// bytes held (96 MiB) or of pages (16) are left to the first draw too, so a game of many pages
// holds no more memory and threads ahead than a few would.
void Graphics_TextureDecodeAheadStart(const uint8_t* data, uint32_t size);

// When a decode of these very bytes was started: waits for it, moves its pixels into *out and
// returns true with *ok telling whether the data decoded. False (nothing started for them): the
// caller decodes.
bool Graphics_TextureDecodeAheadTake(const uint8_t* data, uint32_t size, CBitmap32* out, bool* ok);

// Waits for the decodes not taken and forgets them.
void Graphics_TextureDecodeAheadDropAll();

}  // namespace bw

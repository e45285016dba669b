#pragma once
// The one line that names a texture whose picture cannot be decoded (damaged or unknown image
// data): which page of which file it is, and that it is drawn blank. The texture layer tries such
// data once (gpu_texture.h) and tells this file through its hook table; the line goes to the
// error console, which the player's console and the "-output" file keep.

#include <string>

struct GPUTexture;

namespace bw {

// "Texture page 3 of the game data file /games/data.win cannot be decoded ...", or for a
// texture made at run time from image data, its texture number and the data's size.
std::string Graphics_UndecodableTextureLine(const GPUTexture& texture);

}  // namespace bw

// Vector sprite files (".vxs"): the whole file is timeline data, read from the save area when it
// is there, else from the game's own files.

#include <cstdlib>

#include "runner/io/file_sandbox.h"
#include "runner/sprite/sprite.h"

bool CSprite::LoadVectorFile(const char* path, int32_t xOrigin, int32_t yOrigin) {
  if (path == nullptr) return false;
  int32_t size = 0;
  uint8_t* block = bw::Io_LoadSaveReadFile(path, &size);
  if (block == nullptr) return false;
  const bool ok = LoadVectorData(block, size > 0 ? static_cast<size_t>(size) : 0, xOrigin, yOrigin);
  if (ok) kind = SpriteKind::Vector;
  std::free(block);
  return ok;
}

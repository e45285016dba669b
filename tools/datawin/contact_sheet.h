#pragma once
// Contact sheets of the generated art, for a person to look over: every sprite's frames in a row
// with its name beneath, and the tileset with each level band's number beside it, written as PNG
// files (the build puts them in build/art/).

#include <cstdint>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

class ContactSheet {
 public:
  // Adds a sprite: its frames (up to the first twelve are shown) and the label beneath them.
  void Add(const std::string& label, const CBitmap32& frame);
  void StartSprite(const std::string& label);
  void AddFrame(const CBitmap32& frame);

  // The sheet: cells in rows of at most `width` pixels, each cell its frames side by side on a
  // checked backdrop (so clear pixels show) with the label under them. False with *error when
  // the label font does not load.
  bool Compose(int32_t width, CBitmap32* out, std::string* error) const;

 private:
  struct Entry {
    std::string label;
    std::vector<CBitmap32> frames;
  };
  std::vector<Entry> entries_;
};

// The tileset picture with a margin that numbers the level band of every sixth row.
bool TilesetSheet(const CBitmap32& tileset, int32_t tileH, CBitmap32* out, std::string* error);

// Writes a picture as a PNG file; false with *error when it cannot.
bool WritePng(const std::string& path, const CBitmap32& picture, std::string* error);

}  // namespace bw::datawin

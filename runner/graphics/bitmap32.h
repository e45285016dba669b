#pragma once
// CBitmap32: a 32-bit image held in memory, one word per pixel, rows top to bottom. A word is the
// colour word with alpha on top (0xAABBGGRR), so its bytes in memory run R, G, B, A.
// Sprites keep their editable frames in these.

#include <cstddef>
#include <cstdint>
#include <vector>

class TBitmap;

class CBitmap32 {
 public:
  CBitmap32() = default;
  CBitmap32(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  CBitmap32(const CBitmap32&) = default;
  CBitmap32(CBitmap32&&) noexcept = default;
  CBitmap32& operator=(const CBitmap32&) = default;
  CBitmap32& operator=(CBitmap32&&) noexcept = default;
  ~CBitmap32();

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  uint32_t* Row(int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const uint32_t* Row(int32_t y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  bool Empty() const { return pixels.empty(); }

  // The region (x, y, w, h) clipped to the image; pixels outside it read as transparent black.
  CBitmap32 Crop(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // Nearest-neighbour resize.
  CBitmap32 Resized(int32_t w, int32_t h) const;

  // An opaque w x h bitmap (sides below 1 become 1) of a script colour 0xBBGGRR.
  static CBitmap32 CreateFilled(int32_t w, int32_t h, uint32_t colour);
  // The region (x, y, w, h); empty unless it lies wholly inside the source.
  static CBitmap32 CreateSubRect(const CBitmap32& source, int32_t x, int32_t y, int32_t w,
                                 int32_t h);
  // Left, top, right, bottom of the pixels with non-zero alpha; all 0 when there are none.
  static void GetOpaqueBounds(const CBitmap32& bitmap, float rect[4]);
  // Each pixel's alpha becomes at most the brightness of the source's pixel (over the overlap).
  void SetAlphaFromBitmap(const CBitmap32* source);
  // Resizes in place, nearest neighbour; nothing for an empty bitmap or the same size.
  void Resize(int32_t w, int32_t h);
  // The loaders' clean-up: pixels of the bottom-left pixel's colour become transparent, every
  // transparent pixel takes the colour of an opaque neighbour, and with smooth the edges next to
  // transparent pixels fade.
  void RemoveBackground(bool smooth);

  // From a general bitmap of 24 or 32 bits (anything else, or none, gives an empty bitmap): the
  // opaque forms force alpha 255, the 32-bit form keeps it; then the clean-up passes.
  static CBitmap32 CreateOpaqueFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);
  static CBitmap32 CreateFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);
  static CBitmap32 CreateFrom32BitBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);
  static CBitmap32 CreateFromBitmapWithAlpha(TBitmap* bitmap, bool removeBackground, bool smooth,
                                             bool keepAlpha);
  // The same size and pixels; an empty source gives an empty bitmap.
  static CBitmap32 CreateCopy(const CBitmap32& other);
  int32_t GetWidth() const;
  int32_t GetHeight() const { return height; }
  // A new 32-bit general bitmap with these pixels; none for an empty bitmap.
  TBitmap* ToTBitmap() const;
};

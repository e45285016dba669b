/*
 * Keeps a pixel image as one heap block with its pixel offset and size inside, and makes such
 * images from raw 32-bit pixels. A loader owns a master block, and GetFrame gives the caller a new
 * bitmap with its own copy. A bitmap can also start empty, take its size and format from the
 * setters, and allocate at the first Lock. Each block comes from malloc or calloc, because its
 * holder releases it with free.
 */
#include "runner/graphics/general_bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bw {
namespace {
// The rows start after 12 leading bytes and the 40-byte header: 12 + 40 = 52.
constexpr uint32_t kPixelOffset = 52;
uint32_t GeneralBitmapWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutWord(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void PutHalf(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
// The header's bits per pixel as a format code.
int32_t FormatOfBits(uint32_t bits) {
  switch (bits) {
    case 1: return 1;
    case 4: return 2;
    case 8: return 3;
    case 15: return 4;
    case 16: return 5;
    case 24: return 6;
    default: return 7;
  }
}
}  // namespace
}  // namespace bw

TBitmap::~TBitmap() {
  std::free(block_);
  ++changes_;
}

// Rows are packed without padding: width 10 in format 6 gives 30 bytes, not 32.
void TBitmap::UpdateStride() {
  switch (format_) {
    case 1: stride_ = width_ / 8; break;
    case 2: stride_ = width_ / 2; break;
    case 3: stride_ = width_; break;
    case 4:
    case 5: stride_ = width_ * 2; break;
    case 6: stride_ = width_ * 3; break;
    default: stride_ = width_ * 4; break;
  }
}

void TBitmap::SetWidth(int32_t width) {
  width_ = width;
  ++changes_;
  UpdateStride();
}
void TBitmap::SetHeight(int32_t height) {
  height_ = height;
  ++changes_;
  UpdateStride();
}
void TBitmap::SetFormat(int32_t format) {
  format_ = format;
  ++changes_;
  UpdateStride();
}

// Allocates a zeroed block on the first call and reuses it afterwards, so width, height and format
// have to be set before it.
uint8_t* TBitmap::Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) {
  if (block_ == nullptr) {
    // Computed in 64 bits so that the range test sees the true size: 100 x 50 at 32 bits is 400 *
    // 50 + 52 = 20052.
    const int64_t bytes = int64_t{stride_} * height_ + bw::kPixelOffset;
    if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
    block_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    // The size is kept, so that a copy of this bitmap copies its pixels.
    size_ = static_cast<uint32_t>(bytes);
    bw::PutWord(block_ + 8, bw::kPixelOffset);
    pixels_ = block_ + bw::kPixelOffset;
  }
  if (stride != nullptr) *stride = stride_;
  if (rowPointer != nullptr) *rowPointer = pixels_ + static_cast<int64_t>(row) * stride_;
  return pixels_;
}

void TBitmap::CopyFrom(IBitmap* other) {
  FreePixels();
  width_ = other->GetWidth();
  height_ = other->GetHeight();
  auto* t = dynamic_cast<TBitmap*>(other);
  // With no block to copy, only the size is taken over and the format stays.
  if (t == nullptr || t->block_ == nullptr) {
    UpdateStride();
    ++changes_;
    return;
  }
  block_ = static_cast<uint8_t*>(std::calloc(t->size_ ? t->size_ : 1, 1));
  std::memcpy(block_, t->block_, t->size_);
  size_ = t->size_;
  // An offset beyond the block is pulled back to its end, so pixels_ never points outside it.
  const uint32_t offset = size_ >= bw::kPixelOffset ? bw::GeneralBitmapWord(block_ + 8) : size_;
  pixels_ = block_ + (offset <= size_ ? offset : size_);
  // Blocks made by Lock carry no header: their size and format are the other bitmap's.
  if (size_ >= bw::kPixelOffset && bw::GeneralBitmapWord(block_ + 12) != 0) {
    width_ = static_cast<int32_t>(bw::GeneralBitmapWord(block_ + 16));
    height_ = static_cast<int32_t>(bw::GeneralBitmapWord(block_ + 20));
    uint16_t bits;
    std::memcpy(&bits, block_ + 26, 2);
    format_ = bw::FormatOfBits(bits);
  } else {
    format_ = other->GetFormat();
  }
  UpdateStride();
  ++changes_;
}

void TBitmap::FreePixels() {
  std::free(block_);
  block_ = nullptr;
  pixels_ = nullptr;
  ++changes_;
}

// Takes ownership of the block and assumes 32-bit pixels whatever the header says.
void TBitmap::Attach(uint8_t* block, uint32_t size) {
  block_ = block;
  size_ = size;
  pixels_ = block + bw::GeneralBitmapWord(block + 8);
  width_ = static_cast<int32_t>(bw::GeneralBitmapWord(block + 16));
  height_ = static_cast<int32_t>(bw::GeneralBitmapWord(block + 20));
  format_ = 7;
  stride_ = width_ * 4;
}

BitmapLoader::~BitmapLoader() { std::free(block); }

TBitmap* BitmapLoader::GetFrame(int32_t index) {
  if (index < 0 || index >= frameCount_ || block == nullptr) return nullptr;
  auto* copy = static_cast<uint8_t*>(std::malloc(blockSize));
  std::memcpy(copy, block, blockSize);
  auto* bitmap = new TBitmap();
  bitmap->Attach(copy, blockSize);
  return bitmap;
}

// Copies the pixels, so the caller keeps its array but has to delete the loader. A 2 x 2 image
// takes 16 + 52 = 68 bytes.
BitmapLoader* bw::BitmapLoader_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return nullptr;
  auto* loader = new BitmapLoader();
  loader->blockSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4 + bw::kPixelOffset;
  loader->block = static_cast<uint8_t*>(std::calloc(loader->blockSize, 1));
  uint8_t* b = loader->block;
  bw::PutWord(b + 8, bw::kPixelOffset);
  // This non-zero header size also tells CopyFrom that a header is present.
  bw::PutWord(b + 12, 40);
  bw::PutWord(b + 16, static_cast<uint32_t>(width));
  bw::PutWord(b + 20, static_cast<uint32_t>(height));
  bw::PutHalf(b + 24, 1);
  bw::PutHalf(b + 26, 32);
  bw::PutWord(b + 28, 0);
  std::memcpy(b + bw::kPixelOffset, pixels, static_cast<size_t>(width) * height * 4);
  return loader;
}

#pragma once
// The general bitmap: a block laid out as a device-independent bitmap (the pixel offset at 8, a
// 40-byte header from 12, the rows from the offset, top row first) behind the IBitmap interface,
// and the loader that hands out one bitmap per frame.

#include <cstdint>

class IBitmap {
 public:
  virtual ~IBitmap() = default;
  virtual void SetWidth(int32_t width) = 0;
  virtual int32_t GetWidth() = 0;
  virtual void SetHeight(int32_t height) = 0;
  virtual int32_t GetHeight() = 0;
  virtual void SetFormat(int32_t format) = 0;
  virtual int32_t GetFormat() = 0;
  // The pixel base; the row pointer and stride go to the out-parameters that are given.
  virtual uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) = 0;
  virtual void Unlock(int32_t token) = 0;
  virtual void CopyFrom(IBitmap* other) = 0;
  virtual void FreePixels() = 0;
  virtual void* GetPalette() = 0;
  virtual void Attach(uint8_t* block, uint32_t size) = 0;
};

// Formats: 1 1-bit, 2 4-bit, 3 8-bit, 4 15-bit, 5 16-bit, 6 24-bit, 7 32-bit.
class TBitmap : public IBitmap {
 public:
  TBitmap() = default;
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  void SetWidth(int32_t width) override;
  int32_t GetWidth() override { return width_; }
  void SetHeight(int32_t height) override;
  int32_t GetHeight() override { return height_; }
  void SetFormat(int32_t format) override;
  int32_t GetFormat() override { return format_; }
  uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) override;
  void Unlock(int32_t) override {}
  void CopyFrom(IBitmap* other) override;
  void FreePixels() override;
  void* GetPalette() override { return palette_; }
  void Attach(uint8_t* block, uint32_t size) override;

  int32_t Stride() const { return stride_; }
  int32_t Changes() const { return changes_; }
  uint8_t* Block() const { return block_; }
  uint32_t BlockSize() const { return size_; }

 private:
  void UpdateStride();

  uint8_t* block_ = nullptr;  // std::malloc block
  void* palette_ = nullptr;
  uint8_t* pixels_ = nullptr;
  uint32_t size_ = 0;
  int32_t format_ = 7;
  int32_t width_ = 0, height_ = 0;
  int32_t stride_ = 0;
  int32_t changes_ = -1;
};

class IBitmapLoader {
 public:
  virtual ~IBitmapLoader() = default;
  virtual bool HasSeparateFrames() = 0;
  virtual int32_t GetFrameCount() = 0;
  virtual TBitmap* GetFrame(int32_t index) = 0;
};

class BitmapLoader : public IBitmapLoader {
 public:
  ~BitmapLoader() override;
  bool HasSeparateFrames() override { return false; }
  int32_t GetFrameCount() override { return frameCount_; }
  // A new bitmap holding a copy of the block, none past the frame count.
  TBitmap* GetFrame(int32_t index) override;

  uint8_t* block = nullptr;
  uint32_t blockSize = 0;
  int32_t frameCount_ = 1;
  int32_t reserved_ = 1;
};

namespace bw {
// A loader over a copy of width x height 32-bit pixels.
BitmapLoader* BitmapLoader_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height);
}  // namespace bw

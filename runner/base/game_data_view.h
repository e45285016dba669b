#pragma once
// Bounds-checked reads of the game data image. The image is outside input: every offset, count
// and string that a chunk holds is checked against the image before it is followed, and a bad
// one throws GameDataError naming the chunk, which ends the load with that message instead of a
// read outside the image. Reads go straight to the image; nothing is copied.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bw {

class GameDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One chunk: its tag, its body's offset and length, and the whole image around it.
class ChunkView {
 public:
  // A view of an image the loader may patch (bytecode operands, texture page numbers).
  ChunkView(uint8_t* image, uint32_t imageSize, uint32_t bodyOffset, uint32_t length,
            const char* tag)
      : ChunkView(static_cast<const uint8_t*>(image), imageSize, bodyOffset, length, tag) {
    writable_ = image;
  }
  // A read-only view: WritableImage fails.
  ChunkView(const uint8_t* image, uint32_t imageSize, uint32_t bodyOffset, uint32_t length,
            const char* tag)
      : image_(image), imageSize_(imageSize), body_(bodyOffset), length_(length) {
    std::memcpy(tag_, tag, 4);
    tag_[4] = 0;
  }

  const uint8_t* Image() const { return image_; }
  // The image for the readers that patch it in place; throws for a read-only view.
  uint8_t* WritableImage() const {
    if (writable_ == nullptr) Fail("its reader patches the image, which is read-only here");
    return writable_;
  }
  uint32_t ImageSize() const { return imageSize_; }
  const uint8_t* Body() const { return image_ + body_; }
  uint32_t BodyOffset() const { return body_; }
  uint32_t Length() const { return length_; }
  const char* Tag() const { return tag_; }

  // Throws unless [offset, offset + n) lies inside the image. Every field read makes this
  // check, so the test is inline and only the failure is not.
  void Need(uint64_t offset, uint64_t n, const char* what) const {
    if (offset > imageSize_ || n > imageSize_ - offset) FailOutsideImage(offset, what);
  }
  // Throws unless [offset, offset + n) of the body lies inside the body.
  void NeedInBody(uint64_t offset, uint64_t n, const char* what) const {
    if (offset > length_ || n > length_ - offset) FailOutsideBody(offset, what);
  }

  // Image reads at an absolute offset.
  uint32_t U32(uint64_t offset) const {
    Need(offset, 4, "a field");
    uint32_t v;
    std::memcpy(&v, image_ + offset, 4);
    return v;
  }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
  uint16_t U16(uint64_t offset) const {
    Need(offset, 2, "a field");
    uint16_t v;
    std::memcpy(&v, image_ + offset, 2);
    return v;
  }
  uint64_t U64(uint64_t offset) const {
    Need(offset, 8, "a field");
    uint64_t v;
    std::memcpy(&v, image_ + offset, 8);
    return v;
  }
  float F32(uint64_t offset) const {
    uint32_t bits = U32(offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }

  // Body reads (offset from the body start), checked against the body.
  uint32_t BodyU32(uint32_t offset) const {
    NeedInBody(offset, 4, "a field");
    return U32(uint64_t{body_} + offset);
  }
  int32_t BodyI32(uint32_t offset) const { return static_cast<int32_t>(BodyU32(offset)); }

  // The NUL-terminated text a string offset names; null for offset 0. Throws when the text
  // has no terminator inside the image.
  const char* String(uint32_t offset) const;
  // A record reference: 0 stays 0; anything else must leave room for `size` bytes.
  uint32_t Record(uint32_t offset, uint32_t size) const {
    if (offset != 0) Need(offset, size, "a record");
    return offset;
  }

  // Throws unless [offset, offset + n) (image offsets) lies inside this chunk's body: a list a
  // record of the chunk names must be the chunk's own, so its count is bounded by the bytes the
  // body holds for that many entries, not by the file. The bytes of every list checked are
  // charged to a budget of a few times the body's size, so lists that records share cannot
  // multiply what a reader makes past it.
  void NeedList(uint64_t offset, uint64_t n, const char* what) const;

  // The body as a list: count at body offset `at`, reference i after it. The count is checked
  // against the body length once, so ListEntry needs no further check.
  uint32_t ListCount(uint32_t at = 0) const;
  uint32_t ListEntry(uint32_t i, uint32_t at = 0) const { return BodyU32(at + 4 + 4 * i); }

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  [[noreturn]] void FailOutsideImage(uint64_t offset, const char* what) const;
  [[noreturn]] void FailOutsideBody(uint64_t offset, const char* what) const;

  const uint8_t* image_;
  uint8_t* writable_ = nullptr;
  uint32_t imageSize_;
  uint32_t body_;
  uint32_t length_;
  char tag_[5];
  mutable uint64_t listBudget_ = 0;
  mutable bool listBudgetSet_ = false;
};

}  // namespace bw

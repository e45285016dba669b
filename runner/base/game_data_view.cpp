/*
 * Keeps the string and list checks out of line, along with the failures, which all end in the one
 * throw in Fail.
 */
#include "runner/base/game_data_view.h"

namespace bw {

void ChunkView::Fail(const std::string& what) const {
  throw GameDataError("Game data chunk " + std::string(tag_) + " is damaged: " + what);
}

void ChunkView::FailOutsideImage(uint64_t offset, const char* what) const {
  Fail(std::string(what) + " at offset " + std::to_string(offset) + " lies outside the file");
}

void ChunkView::FailOutsideBody(uint64_t offset, const char* what) const {
  Fail(std::string(what) + " at body offset " + std::to_string(offset) +
       " lies past the chunk's end");
}

void ChunkView::NeedList(uint64_t offset, uint64_t n, const char* what) const {
  // The subtraction comes last, when offset is known not to pass the body's end, so it cannot
  // wrap.
  if (offset < body_ || offset > uint64_t{body_} + length_ || n > uint64_t{body_} + length_ - offset) {
    Fail(std::string(what) + " at offset " + std::to_string(offset) + " of " + std::to_string(n) +
         " bytes lies outside the chunk");
  }
  // An undamaged chunk reads each of its lists once, all of them within its body.
  constexpr uint64_t kBudgetFloor = 1u << 16;
  constexpr uint64_t kBudgetPerByte = 4;
  if (!listBudgetSet_) {
    // A 100-byte body gets 65536 + 400 = 65936 bytes, which later calls on this view draw down.
    listBudget_ = kBudgetFloor + kBudgetPerByte * length_;
    listBudgetSet_ = true;
  }
  if (n > listBudget_) Fail(std::string("its lists name more records than the chunk holds (at ") + what + ")");
  listBudget_ -= n;
}

const char* ChunkView::String(uint32_t offset) const {
  if (offset == 0) return nullptr;
  Need(offset, 1, "a string");
  // Need has shown that at least one byte remains, and the search stops at the image's end, not
  // the chunk's.
  const void* end = std::memchr(image_ + offset, 0, imageSize_ - offset);
  if (end == nullptr) Fail("the string at offset " + std::to_string(offset) + " has no end");
  return reinterpret_cast<const char*>(image_ + offset);
}

uint32_t ChunkView::ListCount(uint32_t at) const {
  uint32_t n = BodyU32(at);
  // Widened before multiplying: a count of 0x40000000 would otherwise wrap to 0 bytes and pass.
  NeedInBody(uint64_t{at} + 4, uint64_t{n} * 4, "a list");
  return n;
}

}  // namespace bw

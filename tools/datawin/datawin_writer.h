#pragma once
// Writes game data files: a "FORM" container of chunks whose bodies refer to each other and to
// a shared string table by absolute file offset. Chunks are laid out in the order they are
// added; references are recorded as fixups and patched when the file is finished, so a record
// may point at one written later or in another chunk.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::datawin {

// A place in a chunk body: chunk index and offset inside its body.
struct Label {
  int32_t chunk = -1;
  uint32_t offset = 0;
};

class Writer;

class ChunkWriter {
 public:
  ChunkWriter(Writer& owner, std::string tag, int32_t index);

  const std::string& Tag() const { return tag_; }
  uint32_t Size() const { return static_cast<uint32_t>(body_.size()); }
  Label Here() const { return {index_, Size()}; }
  const std::vector<uint8_t>& Body() const { return body_; }

  void U8(uint8_t v);
  void U16(uint16_t v);
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  void F32(float v);
  void F64(double v);
  void Bool(bool v) { U32(v ? 1 : 0); }
  void Bytes(const void* data, size_t n);
  void Zeros(size_t n);
  // Pads with zeros to a multiple of n. Bodies start 4-aligned in the file, so n <= 4 aligns
  // file offsets too.
  void Align(uint32_t n = 4);

  // A u32 offset of the text's first character in the string table.
  void String(std::string_view text);
  // A u32 offset of a target place, or 0.
  void Ref(Label target);
  void NullRef() { U32(0); }

  // Reserves a u32 and returns its body offset, to be filled by PatchRef or PatchU32.
  uint32_t Reserve();
  void PatchRef(uint32_t slot, Label target);
  void PatchU32(uint32_t slot, uint32_t value);

  // A list: a u32 count, then one reserved reference slot per record (slot i at the returned
  // offset + 4 * i). Slots left unfilled stay 0, which marks an empty slot.
  uint32_t List(uint32_t count);
  // Aligns, then points list slot i at the current place: call before writing record i.
  void BeginRecord(uint32_t listOffset, uint32_t i);

 private:
  friend class Writer;
  struct Fixup {
    uint32_t at;
    bool isString;
    uint32_t stringIndex;
    Label target;
  };
  Writer& owner_;
  std::string tag_;
  int32_t index_;
  std::vector<uint8_t> body_;
  std::vector<Fixup> fixups_;
};

// Whether record i of a list is left as an empty slot: the writers of list chunks take a mask
// of empty slots, which may be shorter than the list.
inline bool EmptySlot(const std::vector<bool>& emptySlots, size_t i) {
  return i < emptySlots.size() && emptySlots[i];
}

class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Starts a new chunk at the end of the file. The tag is four ASCII characters.
  ChunkWriter& Chunk(std::string_view tag);
  // Places the string table ("STRG") here instead of at the end of the file.
  void StringTableHere();

  // Index of a text in the string table; equal texts share one entry.
  uint32_t InternString(std::string_view text);

  // Lays out every chunk, patches every reference and returns the whole file. Once only.
  std::vector<uint8_t> Finish();
  // Finish, then write to path (through a temporary name and a rename). False on failure.
  bool WriteFile(const std::string& path);

 private:
  std::vector<std::unique_ptr<ChunkWriter>> chunks_;
  std::vector<std::string> strings_;
  int32_t stringTableChunk_ = -1;
  bool finished_ = false;
  struct StringIndex;
  std::unique_ptr<StringIndex> index_;
};

}  // namespace bw::datawin

/*
 * Builds the whole file in memory. Each ChunkWriter appends to its own body and records references
 * as fixups, and its strings go to the owning Writer, which hands back a shared index. Finish then
 * works in a fixed order: fill the string table, place the chunks, patch the fixups, emit the
 * bytes. No body may grow once the chunks are placed, since every absolute offset depends on the
 * sizes before it.
 */
#include "tools/datawin/datawin_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace bw::datawin {

// Maps a text to its position in strings_, so a repeated text is found without a search.
struct Writer::StringIndex {
  std::unordered_map<std::string, uint32_t> byText;
};

ChunkWriter::ChunkWriter(Writer& owner, std::string tag, int32_t index)
    : owner_(owner), tag_(std::move(tag)), index_(index) {}

void ChunkWriter::U8(uint8_t v) { body_.push_back(v); }
// Numbers are copied in the host's byte order, with no swapping.
void ChunkWriter::U16(uint16_t v) { Bytes(&v, 2); }
void ChunkWriter::U32(uint32_t v) { Bytes(&v, 4); }
void ChunkWriter::U64(uint64_t v) { Bytes(&v, 8); }
void ChunkWriter::F32(float v) { Bytes(&v, 4); }
void ChunkWriter::F64(double v) { Bytes(&v, 8); }

void ChunkWriter::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  body_.insert(body_.end(), p, p + n);
}

void ChunkWriter::Zeros(size_t n) { body_.resize(body_.size() + n, 0); }

void ChunkWriter::Align(uint32_t n) {
  while (body_.size() % n != 0) body_.push_back(0);
}

void ChunkWriter::String(std::string_view text) {
  // The fixup takes Size() before the placeholder is written, so it names the placeholder's own
  // offset.
  fixups_.push_back({Size(), true, owner_.InternString(text), {}});
  U32(0);
}

void ChunkWriter::Ref(Label target) {
  fixups_.push_back({Size(), false, 0, target});
  U32(0);
}

uint32_t ChunkWriter::Reserve() {
  uint32_t at = Size();
  U32(0);
  return at;
}

void ChunkWriter::PatchRef(uint32_t slot, Label target) {
  fixups_.push_back({slot, false, 0, target});
}

void ChunkWriter::PatchU32(uint32_t slot, uint32_t value) {
  std::memcpy(body_.data() + slot, &value, 4);
}

// On an empty body List(3) puts the count at 0 and slots at 4, 8 and 12, and returns 4.
uint32_t ChunkWriter::List(uint32_t count) {
  U32(count);
  uint32_t first = Size();
  Zeros(4 * size_t{count});
  return first;
}

void ChunkWriter::BeginRecord(uint32_t listOffset, uint32_t i) {
  // Aligning comes first, or the slot would point at the padding.
  Align(4);
  PatchRef(listOffset + 4 * i, Here());
}

Writer::Writer() : index_(std::make_unique<StringIndex>()) {}
Writer::~Writer() = default;

ChunkWriter& Writer::Chunk(std::string_view tag) {
  if (tag.size() != 4) throw std::invalid_argument("chunk tags have four characters");
  // Chunks are held by pointer, so a returned reference stays valid while more chunks are added.
  chunks_.push_back(std::make_unique<ChunkWriter>(*this, std::string(tag),
                                                  static_cast<int32_t>(chunks_.size())));
  return *chunks_.back();
}

void Writer::StringTableHere() {
  // The chunk stays empty until Finish, so texts interned after this call are still listed.
  stringTableChunk_ = Chunk("STRG").index_;
}

uint32_t Writer::InternString(std::string_view text) {
  auto [it, added] = index_->byText.try_emplace(std::string(text),
                                                static_cast<uint32_t>(strings_.size()));
  if (added) strings_.emplace_back(text);
  return it->second;
}

std::vector<uint8_t> Writer::Finish() {
  if (finished_) throw std::logic_error("a game data file is finished once");
  finished_ = true;
  // This may add a chunk, so it must precede the sizing of bodyAt.
  if (stringTableChunk_ < 0 && !strings_.empty()) StringTableHere();

  // The string table: count, one offset per entry, then {u32 length, bytes, NUL} entries.
  // References elsewhere point at an entry's first character.
  std::vector<uint32_t> entryAt(strings_.size());
  if (stringTableChunk_ >= 0) {
    ChunkWriter& strg = *chunks_[stringTableChunk_];
    uint32_t list = strg.List(static_cast<uint32_t>(strings_.size()));
    for (uint32_t i = 0; i < strings_.size(); ++i) {
      strg.BeginRecord(list, i);
      // Holds the offset of the length word; string references add 4 to skip it.
      entryAt[i] = strg.Size();
      strg.U32(static_cast<uint32_t>(strings_[i].size()));
      strg.Bytes(strings_[i].data(), strings_[i].size());
      strg.U8(0);
    }
  }

  std::vector<uint32_t> bodyAt(chunks_.size());
  // Two chunks with 4-byte bodies get bodyAt 16 and 28, and pos ends at 32.
  size_t pos = 8;
  for (auto& c : chunks_) {
    c->Align(4);
    bodyAt[c->index_] = static_cast<uint32_t>(pos + 8);
    pos += 8 + c->Size();
  }
  if (pos > UINT32_MAX) throw std::length_error("game data file larger than 4 GiB");

  for (auto& c : chunks_) {
    for (const ChunkWriter::Fixup& f : c->fixups_) {
      uint32_t value;
      if (f.isString) {
        value = bodyAt[stringTableChunk_] + entryAt[f.stringIndex] + 4;
      } else {
        // A default Label has chunk -1 and throws here; NullRef writes a deliberate 0.
        if (f.target.chunk < 0 || f.target.chunk >= static_cast<int32_t>(chunks_.size()))
          throw std::logic_error("reference to a label of no chunk");
        value = bodyAt[f.target.chunk] + f.target.offset;
      }
      c->PatchU32(f.at, value);
    }
  }

  std::vector<uint8_t> out;
  out.reserve(pos);
  auto put32 = [&out](uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  };
  out.insert(out.end(), {'F', 'O', 'R', 'M'});
  put32(static_cast<uint32_t>(pos - 8));
  for (auto& c : chunks_) {
    out.insert(out.end(), c->tag_.begin(), c->tag_.end());
    put32(c->Size());
    out.insert(out.end(), c->body_.begin(), c->body_.end());
  }
  return out;
}

bool Writer::WriteFile(const std::string& path) {
  std::vector<uint8_t> bytes = Finish();
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, and its own failure counts because buffered bytes may
  // only reach the disk then.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace bw::datawin

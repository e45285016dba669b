/*
 * Writes the extension packages as nested lists: packages, then each package's files and options,
 * then each file's functions. Records point at their children through slots that are reserved
 * first and patched with Here() just before the child is written. Every field is a 4-byte word, so
 * the inner records stay aligned without padding.
 */
#include "tools/datawin/extension_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace {

// A list at the current place: its count, then one slot per entry; returns the first slot.
uint32_t InlineList(ChunkWriter& c, size_t count) {
  c.U32(static_cast<uint32_t>(count));
  uint32_t first = c.Size();
  for (size_t i = 0; i < count; ++i) c.Reserve();
  return first;
}

void WriteFunction(ChunkWriter& c, const ExtensionFunction& f) {
  c.String(f.name);
  c.I32(f.id);
  c.I32(f.kind);
  c.I32(f.returnKind);
  c.String(f.externalName);
  c.U32(static_cast<uint32_t>(f.argKinds.size()));
  // The kinds follow their count directly, so a function's length varies and the next one is found
  // only through its slot.
  for (int32_t k : f.argKinds) c.I32(k);
}

void WriteFile(ChunkWriter& c, const ExtensionFile& f) {
  c.String(f.fileName);
  c.String(f.finalName);
  c.String(f.initName);
  c.I32(f.kind);
  const uint32_t slots = InlineList(c, f.functions.size());
  for (size_t i = 0; i < f.functions.size(); ++i) {
    c.PatchRef(slots + 4 * static_cast<uint32_t>(i), c.Here());
    WriteFunction(c, f.functions[i]);
  }
}

}  // namespace

void WriteExtensionChunk(Writer& w, const ExtensionChunk& e) {
  ChunkWriter& c = w.Chunk("EXTN");
  const uint32_t list = c.List(static_cast<uint32_t>(e.packages.size()));
  for (size_t i = 0; i < e.packages.size(); ++i) {
    // Skipping leaves the slot at 0 and keeps the index of every later package.
    if (EmptySlot(e.emptySlots, i)) continue;
    const ExtensionPackage& p = e.packages[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(p.folder);
    c.String(p.name);
    c.String(p.version);
    c.String(p.className);
    // Both references are reserved together so the package's fixed part is six words in a row,
    // with files at 16 and options at 20.
    const uint32_t filesRef = c.Reserve();
    const uint32_t optionsRef = c.Reserve();
    c.PatchRef(filesRef, c.Here());
    const uint32_t fileSlots = InlineList(c, p.files.size());
    for (size_t f = 0; f < p.files.size(); ++f) {
      c.PatchRef(fileSlots + 4 * static_cast<uint32_t>(f), c.Here());
      WriteFile(c, p.files[f]);
    }
    c.PatchRef(optionsRef, c.Here());
    const uint32_t optionSlots = InlineList(c, p.options.size());
    for (size_t o = 0; o < p.options.size(); ++o) {
      c.PatchRef(optionSlots + 4 * static_cast<uint32_t>(o), c.Here());
      c.String(p.options[o].name);
      c.String(p.options[o].value);
      c.I32(p.options[o].type);
    }
  }
}

}  // namespace bw::datawin

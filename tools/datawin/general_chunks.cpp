/*
 * Turns plain record structs into the bytes of their chunks, one function per chunk, through the
 * ChunkWriter that the Writer hands out for a tag. Where a record must point at data written
 * later, a slot is reserved first and patched once the data's place is known. Code has to be
 * written before the names that refer to it, because WriteCodeChunk returns the labels from which
 * callers can fill NameUse::first.
 */
#include "tools/datawin/general_chunks.h"


namespace bw::datawin {

namespace general_chunks_detail {
// A vector shorter than the records marks the rest as filled, so the default empty one leaves no
// slot out.
bool Empty(const std::vector<bool>& empty, size_t i) { return i < empty.size() && empty[i]; }
}  // namespace general_chunks_detail

void WriteOptionsChunk(Writer& w, const OptionsChunk& o) {
  ChunkWriter& c = w.Chunk("OPTN");
  c.I32(o.marker);
  c.I32(o.version);
  c.U64(o.flags);
  c.U32(0);
  c.U32(o.windowColour);
  c.Zeros(36);
  c.U32(static_cast<uint32_t>(o.constants.size()));
  for (const auto& [name, value] : o.constants) {
    c.String(name);
    c.String(value);
  }
}

void WriteRoomChunk(Writer& w, const std::vector<RoomRecord>& rooms,
                    const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("ROOM");
  const uint32_t list = c.List(static_cast<uint32_t>(rooms.size()));
  for (size_t i = 0; i < rooms.size(); ++i) {
    // The slot is skipped but still counted, so later records keep their index.
    if (general_chunks_detail::Empty(emptySlots, i)) continue;
    const RoomRecord& r = rooms[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(r.name);
    c.String(r.caption);
    c.I32(r.width);
    c.I32(r.height);
    c.I32(r.speed);
    c.Bool(r.persistent);
    c.U32(r.colour);
    c.Bool(r.showColour);
    c.I32(r.creationCode);
    c.U16(r.flags);
    c.I16(r.recordVersion);
    // The order of these Reserve calls fixes the order of the references in the record. The lists
    // themselves follow in another order, which is fine because each slot is patched with its own
    // place.
    const uint32_t backgrounds = c.Reserve(), views = c.Reserve(), instances = c.Reserve(),
                   tiles = c.Reserve();
    c.Bool(r.physics);
    c.Zeros(16);
    c.F32(r.gravityX);
    c.F32(r.gravityY);
    c.F32(r.pixelsToMetres);
    const uint32_t layers = c.Reserve(), sequences = c.Reserve();
    // Empty lists for layers and sequences; the old lists with null entries when asked for.
    c.PatchRef(backgrounds, c.Here());
    // No BeginRecord follows, so the list is a count and that many null entries; with the default
    // 0 it is just the count.
    c.List(r.oldBackgrounds);
    c.PatchRef(tiles, c.Here());
    c.List(r.oldTiles);
    for (uint32_t slot : {layers, sequences}) {
      c.PatchRef(slot, c.Here());
      c.U32(0);
    }
    c.PatchRef(views, c.Here());
    const uint32_t viewList = c.List(static_cast<uint32_t>(r.views.size()));
    for (size_t v = 0; v < r.views.size(); ++v) {
      const RoomView& view = r.views[v];
      c.BeginRecord(viewList, static_cast<uint32_t>(v));
      c.Bool(view.visible);
      for (int32_t x : {view.viewX, view.viewY, view.viewW, view.viewH, view.portX, view.portY,
                        view.portW, view.portH, view.borderH, view.borderV}) {
        c.I32(x);
      }
      c.I32(view.speedH);
      c.I32(view.speedV);
      c.I32(view.follow);
    }
    c.PatchRef(instances, c.Here());
    const uint32_t instanceList = c.List(static_cast<uint32_t>(r.instances.size()));
    for (size_t k = 0; k < r.instances.size(); ++k) {
      c.BeginRecord(instanceList, static_cast<uint32_t>(k));
      const RoomInstance& in = r.instances[k];
      // Raw bytes replace the whole record at whatever length they have, so a test can store one
      // the fields could not express.
      if (!in.bytes.empty()) {
        c.Bytes(in.bytes.data(), in.bytes.size());
        continue;
      }
      for (int32_t v : {in.x, in.y, in.object, in.id, in.creationCode}) c.I32(v);
      for (float v : {in.xscale, in.yscale, in.imageSpeed}) c.F32(v);
      c.I32(in.imageIndex);
      c.I32(in.colour);
      c.F32(in.angle);
      // The twelfth 4-byte value, which brings the record to 48 bytes.
      c.I32(in.preCreationCode);
    }
  }
}

void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("TMLN");
  const uint32_t list = c.List(static_cast<uint32_t>(timelines.size()));
  for (size_t i = 0; i < timelines.size(); ++i) {
    if (general_chunks_detail::Empty(emptySlots, i)) continue;
    const TimelineRecord& t = timelines[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(t.name);
    c.U32(static_cast<uint32_t>(t.moments.size()));
    std::vector<uint32_t> actionSlots;
    // Two passes: the times and references of all moments must lie side by side, so the action
    // lists they point to are written only afterwards.
    for (const TimelineMoment& m : t.moments) {
      c.I32(m.time);
      const bool hasList = m.code.has_value() || !m.action.empty();
      // 0 stands for a moment without a list, and the second pass skips it. A code number counts
      // as a list even when action is empty, and wins when both are given.
      actionSlots.push_back(hasList ? c.Reserve() : 0);
      if (!hasList) c.U32(0);
    }
    for (size_t m = 0; m < t.moments.size(); ++m) {
      if (actionSlots[m] == 0) continue;
      const TimelineMoment& moment = t.moments[m];
      c.PatchRef(actionSlots[m], c.Here());
      if (moment.code.has_value()) {
        // One action; only the action record's ninth word (its code number) is read.
        c.U32(1);
        // The list's single entry points just past itself: an entry at offset 100 refers to 104,
        // where the action record starts. The 32 zero bytes are its first eight words, which puts
        // the code number ninth.
        c.Ref({c.Here().chunk, c.Here().offset + 4});
        c.Zeros(32);
        c.I32(*moment.code);
      } else {
        c.Bytes(moment.action.data(), moment.action.size());
      }
      // Raw action bytes may have any length, so the next list is brought back to an aligned
      // place.
      c.Align();
    }
  }
}

void WriteBackgroundChunk(Writer& w, const std::vector<BackgroundRecord>& backgrounds,
                          const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("BGND");
  const uint32_t list = c.List(static_cast<uint32_t>(backgrounds.size()));
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    if (general_chunks_detail::Empty(emptySlots, i)) continue;
    const BackgroundRecord& b = backgrounds[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(b.name);
    c.Bool(b.flag4);
    c.Bool(b.flag8);
    c.Bool(b.preload);
    const uint32_t page = c.Reserve();
    c.U32(b.tileVersion);
    // Below version 2 the record ends with the version number, and the tile fields and frames are
    // left out.
    if (b.tileVersion >= 2) {
      // Keeps the division below from dividing by zero; the stored field still gets framesPerTile
      // as it was set. Twelve frames at 3 per tile make 4 tiles.
      const int32_t perTile = b.framesPerTile > 0 ? b.framesPerTile : 1;
      for (int32_t x : {b.tileWidth, b.tileHeight, b.sepX, b.sepY, b.columns, b.framesPerTile,
                        static_cast<int32_t>(b.frames.size() / perTile)}) {
        c.I32(x);
      }
      c.U32(0);
      c.U64(b.frameLengthMicros);
      for (uint32_t f : b.frames) c.U32(f);
    }
    if (b.hasPage) {
      // A texture page entry of its own: only its bounding width and height are read here.
      c.PatchRef(page, c.Here());
      c.Zeros(16);
      c.I16(b.width);
      c.I16(b.height);
      c.Zeros(4);
    }
  }
}

void WriteLanguageChunk(Writer& w, const LanguageChunk& l) {
  ChunkWriter& c = w.Chunk("LANG");
  c.U32(1);
  c.U32(static_cast<uint32_t>(l.languages.size()));
  c.U32(static_cast<uint32_t>(l.keys.size()));
  for (const std::string& k : l.keys) c.String(k);
  for (const auto& lang : l.languages) {
    c.String(lang.name);
    c.String(lang.second);
    for (size_t k = 0; k < l.keys.size(); ++k) {
      // Every language gets exactly one string per key, since no count is stored for it. With
      // three keys, a language with two values gets an empty third, and a fourth value would be
      // dropped.
      c.String(k < lang.values.size() ? lang.values[k] : std::string());
    }
  }
}

void WriteTagsChunk(Writer& w, const TagsChunk& t) {
  ChunkWriter& c = w.Chunk("TAGS");
  c.I32(t.version);
  c.U32(static_cast<uint32_t>(t.tags.size()));
  for (const std::string& s : t.tags) c.String(s);
  const uint32_t list = c.List(static_cast<uint32_t>(t.assets.size()));
  for (size_t i = 0; i < t.assets.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.I32(t.assets[i].first);
    c.U32(static_cast<uint32_t>(t.assets[i].second.size()));
    for (const std::string& s : t.assets[i].second) c.String(s);
  }
}

void WriteFunctionChunk(Writer& w, bool newer, const std::vector<NameUse>& functions) {
  ChunkWriter& c = w.Chunk("FUNC");
  if (newer) c.U32(static_cast<uint32_t>(functions.size()));
  for (const NameUse& f : functions) {
    c.String(f.name);
    c.U32(f.count);
    // A negative chunk number marks a name with no first occurrence to point at.
    if (f.first.chunk < 0) c.NullRef(); else c.Ref(f.first);
  }
}

void WriteVariableChunk(Writer& w, bool newer, uint32_t globals, uint32_t instances,
                        uint32_t locals, const std::vector<NameUse>& variables) {
  ChunkWriter& c = w.Chunk("VARI");
  if (newer) {
    c.U32(globals);
    c.U32(instances);
    c.U32(locals);
  }
  // No entry count is written in either layout, unlike FUNC, where the newer one has it.
  for (const NameUse& v : variables) {
    c.String(v.name);
    if (newer) {
      c.I32(v.instanceType);
      c.I32(v.id);
    }
    c.U32(v.count);
    if (v.first.chunk < 0) c.NullRef(); else c.Ref(v.first);
  }
}

std::vector<Label> WriteCodeChunk(Writer& w, bool newer, const std::vector<CodeEntry>& code) {
  ChunkWriter& c = w.Chunk("CODE");
  std::vector<Label> starts;
  const uint32_t list = c.List(static_cast<uint32_t>(code.size()));
  for (size_t i = 0; i < code.size(); ++i) {
    const CodeEntry& e = code[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(e.name);
    // The length is in bytes, four to a word.
    c.U32(static_cast<uint32_t>(4 * e.words.size()));
    if (newer) {
      c.U16(e.locals);
      c.U16(e.arguments);
      c.I32(8);  // the bytecode follows this entry: 12 + 8 = 20
      c.U32(0);
    }
    // Taken after the entry's header, so in both layouts the label is the first bytecode word;
    // word 3 of the entry lies 12 bytes further.
    starts.push_back(c.Here());
    for (uint32_t word : e.words) c.U32(word);
  }
  return starts;
}

void WriteWordChunk(Writer& w, const char* tag, const std::vector<uint32_t>& words) {
  ChunkWriter& c = w.Chunk(tag);
  c.U32(static_cast<uint32_t>(words.size()));
  for (uint32_t x : words) c.U32(x);
}

void WriteFeatureChunk(Writer& w, const std::vector<std::string>& features) {
  ChunkWriter& c = w.Chunk("FEAT");
  c.U32(static_cast<uint32_t>(features.size()));
  for (const std::string& f : features) c.String(f);
}

void WriteRawChunk(Writer& w, const char* tag, const std::vector<uint8_t>& bytes) {
  // Adds no count or padding of its own.
  w.Chunk(tag).Bytes(bytes.data(), bytes.size());
}

}  // namespace bw::datawin

/*
 * Serialises rooms with their layers, views and instances, and packs tile cells into runs. A room
 * record starts with fixed fields among which offset slots are reserved; the lists they name are
 * written after it, and each slot is patched with the position where its list begins. Layers nest
 * the same scheme, as an asset layer holds five lists of its own. A reserved slot must be patched
 * just before its list is written, since the current position is what it receives.
 */
#include "tools/datawin/room_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace {

// A list of element records: the slot names the list, each record follows its entry table.
template <typename T, typename Fn>
void WriteList(ChunkWriter& c, uint32_t slot, const std::vector<T>& items, Fn writeOne) {
  // Patched even for an empty list, so the slot then leads to a 0 count instead of staying unset.
  c.PatchRef(slot, c.Here());
  const uint32_t list = c.List(static_cast<uint32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    writeOne(items[i]);
  }
}

// Writes the fields common to all layers, then a tail chosen by the type; a type without a case
// gets no tail.
void WriteLayer(ChunkWriter& c, const RoomLayer& l) {
  c.String(l.name);
  c.I32(l.id);
  c.I32(l.type);
  c.I32(l.depth);
  for (float f : {l.x, l.y, l.hspeed, l.vspeed}) c.F32(f);
  c.Bool(l.visible);
  c.Bool(l.effectEnabled);
  if (l.effectType.empty())
    c.NullRef();
  else
    c.String(l.effectType);
  c.U32(static_cast<uint32_t>(l.effectParams.size()));
  for (const RoomLayerEffectParam& p : l.effectParams) {
    c.I32(p.kind);
    c.String(p.name);
    c.String(p.value);
  }
  switch (l.type) {
    case 1:
      for (bool b : {l.bgVisible, l.bgForeground}) c.Bool(b);
      c.I32(l.bgSprite);
      for (bool b : {l.bgHtiled, l.bgVtiled, l.bgStretch}) c.Bool(b);
      c.U32(l.bgColour);
      c.F32(l.bgFirstFrame);
      c.F32(l.bgSpeed);
      c.I32(l.bgSpeedType);
      break;
    case 2:
      c.U32(static_cast<uint32_t>(l.instanceIds.size()));
      for (int32_t id : l.instanceIds) c.I32(id);
      break;
    case 3: {
      uint32_t slots[5];
      // All five slots come first, side by side, because the lists vary in length and can't stand
      // between them.
      for (uint32_t& slot : slots) slot = c.Reserve();
      WriteList(c, slots[0], l.tiles, [&](const RoomLayerTile& e) {
        for (int32_t v : {e.x, e.y, e.sprite, e.sourceX, e.sourceY, e.width, e.height}) c.I32(v);
        // Eight zero bytes keep the scale at byte 36 of the element, behind the seven integers.
        c.Zeros(8);
        c.F32(e.xscale);
        c.F32(e.yscale);
        c.U32(e.colour);
      });
      WriteList(c, slots[1], l.sprites, [&](const RoomLayerSprite& e) {
        c.String(e.name);
        for (int32_t v : {e.sprite, e.x, e.y}) c.I32(v);
        c.F32(e.xscale);
        c.F32(e.yscale);
        c.U32(e.colour);
        c.F32(e.animationSpeed);
        c.I32(e.speedType);
        c.F32(e.frameIndex);
        c.F32(e.angle);
      });
      WriteList(c, slots[2], l.sequences, [&](const RoomLayerSequence& e) {
        c.String(e.name);
        for (int32_t v : {e.sequence, e.x, e.y}) c.I32(v);
        c.F32(e.xscale);
        c.F32(e.yscale);
        c.U32(e.colour);
        c.F32(e.speed);
        c.I32(e.speedType);
        c.F32(e.headPosition);
        c.F32(e.angle);
      });
      WriteList(c, slots[3], l.particleSystems, [&](const RoomLayerParticleSystem& e) {
        c.String(e.name);
        for (int32_t v : {e.system, e.x, e.y}) c.I32(v);
        c.F32(e.xscale);
        c.F32(e.yscale);
        c.U32(e.colour);
        c.F32(e.angle);
      });
      WriteList(c, slots[4], l.texts, [&](const RoomLayerText& e) {
        c.String(e.name);
        for (int32_t v : {e.x, e.y, e.font}) c.I32(v);
        for (float f : {e.xscale, e.yscale, e.angle}) c.F32(f);
        c.U32(e.colour);
        c.F32(e.xorigin);
        c.F32(e.yorigin);
        c.String(e.text);
        c.I32(e.alignment);
        for (float f : {e.charSpacing, e.lineSpacing, e.frameWidth, e.frameHeight}) c.F32(f);
        c.Bool(e.wrap);
      });
      break;
    }
    case 4:
      for (int32_t v : {l.tileset, l.tilesWide, l.tilesHigh}) c.I32(v);
      // The bytes go out as given, without a length. Packed runs can end off a word boundary (a
      // single run is 5 bytes), hence the alignment after them.
      c.Bytes(l.tileData.data(), l.tileData.size());
      c.Align();
      break;
    default:
      break;
  }
}

void WriteLayers(ChunkWriter& c, const std::vector<RoomLayer>& layers) {
  const uint32_t list = c.List(static_cast<uint32_t>(layers.size()));
  for (size_t i = 0; i < layers.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    WriteLayer(c, layers[i]);
  }
}

}  // namespace

// Each packet is a control byte and little-endian 32-bit cells. With the top bit set, one cell
// follows, repeated by the low seven bits plus one; otherwise the byte counts the literal cells
// that follow. Cells 5 5 5 9 7 give 0x82 and 5, then 0x02, 9 and 7: 14 bytes for 20. No cells give
// no bytes.
std::vector<uint8_t> EncodeTileRuns(const std::vector<uint32_t>& cells) {
  std::vector<uint8_t> out;
  auto word = [&](uint32_t w) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
  };
  size_t i = 0;
  while (i < cells.size()) {
    size_t run = 1;
    while (i + run < cells.size() && run < 128 && cells[i + run] == cells[i]) ++run;
    if (run >= 2) {
      // Run less one fits seven bits because runs stop at 128: 200 equal cells become 0xFF for 128
      // and 0xC7 for 72.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      word(cells[i]);
      i += run;
      continue;
    }
    // Literals until the next run of two or more.
    size_t n = 0;
    // Stops in front of a cell that equals its successor, leaving the pair to the run branch: 1 2
    // 2 is one literal and a run. The limit of 127 keeps the control byte's top bit clear.
    while (i + n < cells.size() && n < 127 &&
           !(i + n + 1 < cells.size() && cells[i + n + 1] == cells[i + n]))
      ++n;
    if (n == 0) n = 1;
    out.push_back(static_cast<uint8_t>(n));
    for (size_t k = 0; k < n; ++k) word(cells[i + k]);
    i += n;
  }
  return out;
}

void WriteRoomChunk(Writer& w, const std::vector<RoomRecord>& rooms,
                    const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("ROOM");
  const uint32_t list = c.List(static_cast<uint32_t>(rooms.size()));
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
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
    // Two 16-bit fields share one word, so the slots after them stay on 4-byte steps.
    c.U16(r.flags);
    c.I16(r.recordVersion);
    // The order of these reservations is the record's layout; the lists themselves follow in
    // another order, which the offsets allow.
    const uint32_t backgrounds = c.Reserve(), views = c.Reserve(), instances = c.Reserve(),
                   tiles = c.Reserve();
    c.Bool(r.physics);
    c.Zeros(16);
    c.F32(r.gravityX);
    c.F32(r.gravityY);
    c.F32(r.pixelsToMetres);
    const uint32_t layers = c.Reserve(), sequences = c.Reserve();
    // The old lists with null entries when asked for; an empty sequences list.
    c.PatchRef(backgrounds, c.Here());
    // No record is begun for these entries, which is what leaves them null; a count of 0 gives an
    // empty list.
    c.List(r.oldBackgrounds);
    c.PatchRef(tiles, c.Here());
    c.List(r.oldTiles);
    c.PatchRef(sequences, c.Here());
    c.U32(0);
    c.PatchRef(layers, c.Here());
    WriteLayers(c, r.layers);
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
      // Bytes of its own replace the whole instance record: the other fields are then ignored, so
      // they must hold everything the reader expects. Otherwise the fields below make 12 words, 48
      // bytes.
      if (!in.bytes.empty()) {
        c.Bytes(in.bytes.data(), in.bytes.size());
        continue;
      }
      for (int32_t v : {in.x, in.y, in.object, in.id, in.creationCode}) c.I32(v);
      for (float v : {in.xscale, in.yscale, in.imageSpeed}) c.F32(v);
      c.I32(in.imageIndex);
      c.I32(in.colour);
      c.F32(in.angle);
      c.I32(in.preCreationCode);
    }
  }
}

}  // namespace bw::datawin

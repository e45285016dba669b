#include "tools/datawin/room_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace room_chunk_detail {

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
      const uint32_t legacy = c.Reserve(), sprites = c.Reserve(), sequences = c.Reserve(),
                     particles = c.Reserve(), texts = c.Reserve();
      for (uint32_t slot : {legacy, sequences, particles, texts}) {
        c.PatchRef(slot, c.Here());
        c.U32(0);
      }
      c.PatchRef(sprites, c.Here());
      const uint32_t list = c.List(static_cast<uint32_t>(l.sprites.size()));
      for (size_t i = 0; i < l.sprites.size(); ++i) {
        const RoomLayerSprite& e = l.sprites[i];
        c.BeginRecord(list, static_cast<uint32_t>(i));
        c.String(e.name);
        for (int32_t v : {e.sprite, e.x, e.y}) c.I32(v);
        c.F32(e.xscale);
        c.F32(e.yscale);
        c.U32(e.colour);
        c.F32(e.animationSpeed);
        c.I32(e.speedType);
        c.F32(e.frameIndex);
        c.F32(e.angle);
      }
      break;
    }
    case 4:
      for (int32_t v : {l.tileset, l.tilesWide, l.tilesHigh}) c.I32(v);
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

}  // namespace room_chunk_detail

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
    c.U16(r.flags);
    c.I16(r.recordVersion);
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
    c.List(r.oldBackgrounds);
    c.PatchRef(tiles, c.Here());
    c.List(r.oldTiles);
    c.PatchRef(sequences, c.Here());
    c.U32(0);
    c.PatchRef(layers, c.Here());
    room_chunk_detail::WriteLayers(c, r.layers);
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

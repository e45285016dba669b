#include "tools/datawin/room_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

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
    // Empty lists for layers and sequences; the old lists with null entries when asked for.
    c.PatchRef(backgrounds, c.Here());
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

// Writes vector sprite data word by word, in the order the runner reads it.

#include "tools/datawin/vector_sprite_block.h"

#include <cstring>

namespace bw::datawin::vector_sprite_block {

// Collects the output in one growing buffer, which the two public writers move out at the end.
class Out {
 public:
  void U32(uint32_t v) {
    // Low byte first whatever the host's byte order: 0x11223344 goes out as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t v;
    // Copies the float's bits rather than converting its value, so 1.0f goes out as 0x3F800000.
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Bytes(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  // Alignment is counted from the start of this buffer: 10 bytes gain two zeros, 12 gain none.
  void Pad() {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
  void Matrix(const VectorMatrixDesc& m) {
    for (float v : m.m) F32(v);
    F32(0), F32(0), F32(1);
  }
  std::vector<uint8_t> bytes;
};

// Chooses the optional fields of fills and meshes. With shapeData set, both take their fullest
// layout whatever the version number says.
struct Version {
  bool shapeData = false;
  int32_t version = 4;
};

// The type decides which fields follow; a type other than 1, 2 or 3 writes its type word alone.
void WriteFill(Out& o, const Version& v, const VectorFillDesc& f) {
  o.I32(f.type);
  if (f.type == 1) {
    o.U32(f.colour);
  } else if (f.type == 2) {
    o.I32(f.gradientKind);
    if (v.shapeData || v.version >= 8) o.I32(f.frameEntry);
    o.Matrix(f.matrix);
    o.U32(static_cast<uint32_t>(f.stops.size()));
    for (const auto& [ratio, colour] : f.stops) o.I32(ratio), o.U32(colour);
  } else if (f.type == 3) {
    o.I32(f.flags);
    o.I32(f.bitmapId);
    o.Matrix(f.matrix);
  }
}

void WriteMesh(Out& o, const Version& v, const VectorMeshDesc& m) {
  o.I32(m.s0);
  o.I32(m.fillStyle);
  o.I32(m.outlineStyle);
  // These count whole elements, not array entries: six floats in fillPoints make three points. The
  // division drops an incomplete last element, and the loops below write from the same counts, so
  // the counts and the data agree.
  const uint32_t c[9] = {
      static_cast<uint32_t>(m.fillPoints.size() / 2),    static_cast<uint32_t>(m.fillPairs.size() / 2),
      static_cast<uint32_t>(m.fillTriangles.size() / 3), static_cast<uint32_t>(m.outlinePoints.size() / 2),
      static_cast<uint32_t>(m.outlineTriangles.size() / 3), static_cast<uint32_t>(m.fillEdges.size() / 2),
      static_cast<uint32_t>(m.fillOffsets.size() / 2),   static_cast<uint32_t>(m.outlineEdges.size() / 2),
      static_cast<uint32_t>(m.outlineOffsets.size() / 2)};
  // Version 4 writes five counts, version 5 seven, version 6 and later nine. Arrays whose counts
  // are left out are not written either, so their contents are lost in older versions.
  const int32_t counts = v.shapeData || v.version >= 6 ? 9 : v.version >= 5 ? 7 : 5;
  for (int i = 0; i < counts; ++i) o.U32(c[i]);
  auto floats = [&](const std::vector<float>& a, uint32_t n) {
    for (uint32_t i = 0; i < n * 2; ++i) o.F32(a[i]);
  };
  auto shorts = [&](const std::vector<uint16_t>& a, uint32_t n, int each) {
    // Each 16-bit value is widened to a full word, so an odd number of them needs no padding.
    for (uint32_t i = 0; i < n * each; ++i) o.U32(a[i]);
  };
  floats(m.fillPoints, c[0]);
  shorts(m.fillPairs, c[1], 2);
  shorts(m.fillTriangles, c[2], 3);
  floats(m.outlinePoints, c[3]);
  shorts(m.outlineTriangles, c[4], 3);
  if (counts > 5) shorts(m.fillEdges, c[5], 2), floats(m.fillOffsets, c[6]);
  if (counts > 7) shorts(m.outlineEdges, c[7], 2), floats(m.outlineOffsets, c[8]);
}

// All three counts come before the first fill, and the contents follow in the same order as the
// counts.
void WriteSubShapes(Out& o, const Version& v, const std::vector<VectorSubShapeDesc>& subs) {
  o.U32(static_cast<uint32_t>(subs.size()));
  for (const VectorSubShapeDesc& s : subs) {
    o.U32(static_cast<uint32_t>(s.fills.size()));
    o.U32(static_cast<uint32_t>(s.lineColours.size()));
    o.U32(static_cast<uint32_t>(s.meshes.size()));
    for (const VectorFillDesc& f : s.fills) WriteFill(o, v, f);
    for (uint32_t c : s.lineColours) o.U32(c);
    for (const VectorMeshDesc& m : s.meshes) WriteMesh(o, v, m);
  }
}

void WriteMasks(Out& o, const VectorMasksDesc& m) {
  o.U32(static_cast<uint32_t>(m.streams.size()));
  o.I32(m.width);
  o.I32(m.height);
  for (const std::vector<uint8_t>& s : m.streams) {
    // The stored length leaves out the padding, so a 5-byte stream records 5 but takes up 8 bytes.
    o.U32(static_cast<uint32_t>(s.size()));
    o.Bytes(s);
    o.Pad();
  }
}

}  // namespace bw::datawin::vector_sprite_block

namespace bw::datawin {

// Lays out the tables, the items, a header for the frames and masks, the frames, and last the mask
// streams. The mask count and size sit in that header, apart from their streams, so WriteMasks
// does not fit here.
std::vector<uint8_t> VectorData_Write(const VectorDataDesc& data) {
  namespace b = vector_sprite_block;
  b::Out o;
  b::Version v;
  v.version = data.version;
  const uint32_t tables = static_cast<uint32_t>(data.tables.size());
  if (data.version == 4) {
    o.U32(tables);
  } else {
    // The top bit says that a version word follows: 16 table bytes at version 6 give 0x80000010,
    // then 6. The table size must therefore stay below 2^31.
    o.U32(0x80000000u | tables);
    o.I32(data.version);
  }
  o.Bytes(data.tables);
  o.Pad();
  o.U32(static_cast<uint32_t>(data.items.size()));
  for (const VectorItemDesc& item : data.items) {
    o.I32(item.type);
    o.I32(item.id);
    if (item.type == 1) {
      for (float f : item.bounds) o.F32(f);
      b::WriteSubShapes(o, v, item.subShapes);
    } else if (item.type == 2) {
      o.I32(item.format);
      o.I32(item.width);
      o.I32(item.height);
      // From version 8 on, the item stores a frame entry in place of its pixel data, and image,
      // alpha and palette are ignored.
      if (data.version >= 8) {
        o.I32(item.frameEntry);
      } else {
        o.U32(static_cast<uint32_t>(item.image.size()));
        o.U32(static_cast<uint32_t>(item.alpha.size()));
        o.U32(static_cast<uint32_t>(item.palette.size()));
        o.Bytes(item.image);
        o.Bytes(item.alpha);
        o.Bytes(item.palette);
        // One padding closes the three arrays together: lengths 5, 3 and 2 make 10 bytes, then two
        // zeros.
        o.Pad();
      }
    }
  }
  o.I32(data.t0);
  o.U32(static_cast<uint32_t>(data.frames.size()));
  o.I32(data.left), o.I32(data.right), o.I32(data.top), o.I32(data.bottom);
  o.U32(static_cast<uint32_t>(data.masks.streams.size()));
  o.I32(data.masks.width);
  o.I32(data.masks.height);
  for (const VectorFrameDesc& f : data.frames) {
    o.U32(static_cast<uint32_t>(f.placements.size()));
    o.I32(f.left), o.I32(f.right), o.I32(f.top), o.I32(f.bottom);
    for (const VectorPlacementDesc& p : f.placements) {
      o.I32(p.w0), o.I32(p.item), o.I32(p.depth), o.I32(p.clipDepth);
      // Colour lanes are stored blue, green, red, alpha.
      o.I32(p.multiply[2]), o.I32(p.multiply[1]), o.I32(p.multiply[0]), o.I32(p.multiply[3]);
      o.I32(p.add[2]), o.I32(p.add[1]), o.I32(p.add[0]), o.I32(p.add[3]);
      for (int32_t e : p.extra) o.I32(e);
      o.Matrix(p.matrix);
    }
  }
  for (const std::vector<uint8_t>& s : data.masks.streams) {
    o.U32(static_cast<uint32_t>(s.size()));
    o.Bytes(s);
    o.Pad();
  }
  // A member of a local is not moved implicitly on return, so without std::move the whole buffer
  // would be copied.
  return std::move(o.bytes);
}

std::vector<uint8_t> VectorShape_Write(const VectorShapeDesc& shape) {
  namespace b = vector_sprite_block;
  b::Out o;
  b::Version v;
  // The version stays at its default of 4; this flag alone brings in the frame entry of gradient
  // fills and all nine mesh counts.
  v.shapeData = true;
  o.U32(0);
  o.F32(shape.left), o.F32(shape.right), o.F32(shape.top), o.F32(shape.bottom);
  b::WriteSubShapes(o, v, shape.subShapes);
  b::WriteMasks(o, shape.masks);
  return std::move(o.bytes);
}

}  // namespace bw::datawin

// Buffer built-ins that move bytes between buffers and surfaces or vertex buffers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/value/memory/handle_type.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_builtins.h"
#include "runner/graphics/buffer_surface_builtins.h"
#include "runner/graphics/surface_pixels.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "platform/sdl_window.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/vertex_format.h"
#include "runner/graphics/surface_table.h"

namespace bw {
namespace {

using bw::testing_io::Call;
using bw::testing_io::CallResult;
using bw::testing_io::Num;

// Handle types as they stand in the upper half of a reference value.
constexpr uint32_t kSurfaceType = 0x8000004;
constexpr uint32_t kVertexBufferType = 0x8000002;

// Packs the type into the upper 32 bits and the index into the lower, so Vb(0) is
// 0x0800000200000000. The index goes through uint32_t because a negative one would otherwise be
// sign-extended over the type.
RValue Handle(uint32_t type, int32_t index) {
  RValue v;
  v.i64 = static_cast<int64_t>((uint64_t(type) << 32) | uint32_t(index));
  v.flags = 0;
  v.kind = KIND_REF;
  return v;
}
RValue Surf(int32_t id) { return Handle(kSurfaceType, id); }
RValue Vb(int32_t id) { return Handle(kVertexBufferType, id); }

// Byte i is seed + 7 * i, modulo 256, so Pattern(12, 100) runs from 100 to 177. As 7 is odd, no
// value returns within 256 bytes, and a copy taken from a wrong offset shows.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

// Reads the memory directly, so the buffer's position does not move and the tests can still check
// it afterwards. The buffer must exist and the range must lie inside it, since nothing here checks
// that.
std::vector<uint8_t> Bytes(int32_t buffer, int32_t offset, int32_t count) {
  const IBuffer* b = Buffer_Get(buffer);
  return std::vector<uint8_t>(b->m_pData + offset, b->m_pData + offset + count);
}

// The reverse of Handle. The kind and type checks do not stop the test, so the low 32 bits are
// returned even after one fails.
int32_t BufferIndexOf(const RValue& v) {
  EXPECT_EQ(v.Kind(), KIND_REF);
  EXPECT_EQ(static_cast<uint32_t>(uint64_t(v.i64) >> 32), bw::kHandleBuffer);
  return static_cast<int32_t>(v.i64 & 0xffffffff);
}

// The next vertex buffer, holding the bytes: stride 0 leaves it without a format, any other
// stride gives it a format of stride / 4 one-float elements.
void AddVertexBuffer(std::vector<uint8_t> bytes, int32_t vertexCount, int32_t stride, bool frozen) {
  const int32_t size = static_cast<int32_t>(bytes.size());
  // An empty source still asks for one byte, so that an entry is made for it; its write position
  // stays 0.
  VertexBuffer* vb = VertexBuffer_Get(VertexBuffer_Create(size > 0 ? size : 1));
  if (size > 0) std::memcpy(vb->data, bytes.data(), bytes.size());
  // Taken as given, not worked out from the bytes, so a test can pair any count with any data.
  vb->vertexCount = vertexCount;
  vb->writePosition = size;
  if (stride > 0) {
    // The stride should be a multiple of 4, because the division drops the rest. A stride of 4
    // makes one element, 8 makes two.
    std::vector<int32_t> types(static_cast<size_t>(stride / 4), 1), usages(types.size(), 4);
    vb->format = static_cast<int32_t>(Graphics_VertexFormatMake(types.data(), usages.data(), stride / 4));
  }
  // Only the flag is set and the bytes stay in place, so a refusal can come from nothing but the
  // flag.
  vb->frozen = frozen;
}

// The buffer, surface and vertex-buffer tables outlive a test, so they are emptied on both sides
// of each one. The tests count on that: the first vertex buffer they add has index 0.
class BufferGraphics : public ::testing::Test {
 protected:
  void SetUp() override { ClearTables(); }
  void TearDown() override { ClearTables(); }
  static void ClearTables() {
    Buffer_DeleteAll();
    Surface_FreeAll();
    Graphics_VertexBuffersFree();
  }
  // A buffer whose every byte is `fill`.
  int32_t Filled(int32_t size, int32_t kind, uint8_t fill) {
    const int32_t index = Buffer_Create(size, kind, 1);
    // Filled through the pointer and not by a write, so the position is still 0 when the test
    // begins.
    std::memset(Buffer_Get(index)->m_pData, fill, static_cast<size_t>(size));
    return index;
  }
};

// Surfaces live on the device: these run on a real context.
class BufferSurfaces : public BufferGraphics {
 protected:
  void SetUp() override {
    BufferGraphics::SetUp();
    std::string error;
    // A failed assertion here makes googletest skip the test's body, but TearDown still runs.
    ASSERT_TRUE(Window_Create(16, 16, "buffers", &error)) << error;
  }
  void TearDown() override {
    // The surfaces have to go while the context they were made on is still there, so the window is
    // destroyed last.
    BufferGraphics::TearDown();
    Window_Destroy();
  }
  // Asks the device directly, not the built-in, so an upload can be checked without relying on
  // buffer_get_surface.
  static std::vector<uint8_t> Pixels(int32_t id) {
    SurfacePixels info;
    Graphics_SurfaceDescribe(id, info);
    std::vector<uint8_t> out(static_cast<size_t>(info.width * info.height * Surface_FormatBytesPerPixel(info.format)));
    EXPECT_TRUE(Graphics_SurfaceReadPixels(id, false, out.data(), static_cast<int32_t>(out.size())));
    return out;
  }
  static void SetPixels(int32_t id, const std::vector<uint8_t>& bytes) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Graphics_SurfaceWritePixels(id, false, bytes.data(), static_cast<int32_t>(bytes.size())));
  }
  // The vector holds one float per pixel, and its size times 4 is the byte count the device is
  // asked for.
  static std::vector<float> Depths(int32_t id) {
    const SurfaceEntry* e = Surface_Get(id);
    std::vector<float> out(static_cast<size_t>(e->width * e->height));
    EXPECT_TRUE(Graphics_SurfaceReadPixels(id, true, reinterpret_cast<uint8_t*>(out.data()),
                                   static_cast<int32_t>(out.size() * 4)));
    return out;
  }
};

// Bytes that every format keeps as they are (finite floats for the float formats).
std::vector<uint8_t> FormatPattern(int32_t format, size_t n, uint8_t seed) {
  std::vector<uint8_t> v = Pattern(n, seed);
  // Each pair of bytes reads as a 16-bit float whose high byte comes second. The mask clears the
  // sign, the top exponent bit and the lowest one, so the largest value is 0x3BFF, just under 1,
  // and no infinity or NaN can occur.
  if (format == 9 || format == 14)
    for (size_t i = 1; i < n; i += 2) v[i] &= 0x3B;
  // The same for 32-bit floats, whose high byte is the fourth: without the sign and the top
  // exponent bit each value stays below 2.
  if (format == 10 || format == 15)
    for (size_t i = 3; i < n; i += 4) v[i] &= 0x3F;
  return v;
}

// Every format moves width × height × its bytes per pixel, in both directions, at an offset.
TEST_F(BufferSurfaces, SurfaceColourBytesMoveBothWaysAtAnOffset) {
  const struct { int32_t format, bytesPerPixel; } formats[] = {
      {6, 4}, {9, 2}, {10, 4}, {11, 2}, {12, 1}, {13, 2}, {14, 8}, {15, 16}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    // Six pixels: 24 bytes for format 6 and 96 for format 15.
    const int32_t total = 3 * 2 * f.bytesPerPixel;
    // Each round asks for id 1 again, so the new surface takes the place of the last one with its
    // own format.
    ASSERT_EQ(Surface_Create(3, 2, 1, f.format), 1);
    SetPixels(1, FormatPattern(f.format, static_cast<size_t>(total), 1));

    // Four bytes are fewer than the offset of 5, so the transfer has to enlarge the buffer before
    // the first row can land.
    const int32_t grow = Filled(4, buffer_grow, 0xEE);
    EXPECT_EQ(Call(Graphics_Builtin_buffer_get_surface, {Num(grow), Surf(1), Num(5)}).error, "");
    EXPECT_EQ(Bytes(grow, 5, total), FormatPattern(f.format, static_cast<size_t>(total), 1));
    EXPECT_EQ(Buffer_Get(grow)->m_Position, 5 + total);  // rows written at the position

    // The size is exactly the offset plus the picture, the tightest buffer an upload from 3 can
    // have.
    const int32_t src = Filled(3 + total, buffer_fixed, 0);
    // Another seed than the one the surface was filled with, so an upload that did nothing would
    // be noticed.
    const std::vector<uint8_t> upload = FormatPattern(f.format, static_cast<size_t>(total), 50);
    std::memcpy(Buffer_Get(src)->m_pData + 3, upload.data(), upload.size());
    EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface, {Num(src), Surf(1), Num(3)}).error, "");
    EXPECT_EQ(Pixels(1), upload);
    EXPECT_EQ(Buffer_Get(src)->m_Position, 0);  // uploads do not seek
  }
  EXPECT_EQ(Surface_Create(3, 2, 2, 99), -1) << "no such format";
}

// A buffer that is too small takes the rows that fit and no more; an upload that does not fit
// leaves the surface alone.
TEST_F(BufferSurfaces, SurfaceTransfersStayInsideTheBuffer) {
  ASSERT_EQ(Surface_Create(2, 3, 2, 6), 2);  // rows of 8 bytes
  SetPixels(2, Pattern(24, 9));
  const int32_t small = Filled(20, buffer_fixed, 0xAB);
  // The rows end at bytes 8, 16 and 24 of a 20-byte buffer. The third is dropped whole, not cut to
  // the 4 bytes left.
  Call(Graphics_Builtin_buffer_get_surface, {Num(small), Surf(2), Num(0)});
  EXPECT_EQ(Bytes(small, 0, 16), Pattern(16, 9));
  EXPECT_EQ(Bytes(small, 16, 4), std::vector<uint8_t>(4, 0xAB));  // the third row is skipped

  Call(Graphics_Builtin_buffer_get_surface, {Num(small), Surf(2), Num(100)});  // past the end
  Call(Graphics_Builtin_buffer_get_surface, {Num(small), Surf(2), Num(-5)});   // counts as the start
  EXPECT_EQ(Bytes(small, 16, 4), std::vector<uint8_t>(4, 0xAB));

  // Kept for comparison: after each refused upload the surface must still hold exactly this.
  const std::vector<uint8_t> before = Pixels(2);
  const int32_t src = Filled(30, buffer_fixed, 0x11);
  // The picture has 24 bytes and the buffer 30, so 6 is the last offset that fits. 7 is one too
  // far, 30 starts at the end, 1000 lies beyond it and -1 before the start.
  for (int32_t offset : {7, 30, 1000, -1}) {
    Call(Graphics_Builtin_buffer_set_surface, {Num(src), Surf(2), Num(offset)});
    EXPECT_EQ(Pixels(2), before) << offset;
  }
  Call(Graphics_Builtin_buffer_set_surface, {Num(src), Surf(2), Num(6)});  // ends exactly at the size
  EXPECT_EQ(Pixels(2), std::vector<uint8_t>(24, 0x11));

  // Depth: one 32-bit value per pixel; a block that does not fit is refused.
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(src), Surf(2), Num(7)}).real(), 0.0);
}

// Depth moves as one float (0 to 1) per pixel, whatever the colour format; a surface made
// without a depth texture moves none.
TEST_F(BufferSurfaces, DepthIsOneFloatPerPixelAndMissingDepthIsFalse) {
  ASSERT_EQ(Surface_Create(2, 2, 3, 12), 3);  // one colour byte per pixel
  const float depths[4] = {0.0f, 0.25f, 0.5f, 1.0f};
  const int32_t b = Filled(32, buffer_fixed, 0);
  // The depths go into the upper half of the buffer, so the lower half is free to receive them
  // when they are read back.
  std::memcpy(Buffer_Get(b)->m_pData + 16, depths, 16);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(b), Surf(3), Num(16)}).real(), 1.0);
  const std::vector<float> back = Depths(3);
  // Compared with a tolerance, as the depth texture may round a value to its own precision.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[static_cast<size_t>(i)], depths[i], 1e-6) << i;
  CallResult got = Call(Graphics_Builtin_buffer_get_surface_depth, {Num(b), Surf(3), Num(0)});
  EXPECT_EQ(got.value.Kind(), KIND_BOOL);
  EXPECT_EQ(got.real(), 1.0);
  // Four pixels of 4 bytes, written from offset 0.
  EXPECT_EQ(Buffer_Get(b)->m_Position, 16);
  EXPECT_EQ(Pixels(3), std::vector<uint8_t>(4, 0));  // colour untouched
  // 16 bytes from offset 17 would end at 33, one past the size.
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(b), Surf(3), Num(17)}).real(), 0.0);

  // The switch counts when a surface is made, so it is off only for this one creation and the
  // surface stays without depth after it is on again.
  Graphics_SurfaceDepthEnabled() = false;
  ASSERT_EQ(Surface_Create(2, 2, 4, 6), 4);
  Graphics_SurfaceDepthEnabled() = true;
  // Taken before the two refused calls, to show that the read leaves the buffer's bytes alone as
  // well.
  const std::vector<uint8_t> held = Bytes(b, 0, 32);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_get_surface_depth, {Num(b), Surf(4), Num(0)}).real(), 0.0);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(b), Surf(4), Num(0)}).real(), 0.0);
  EXPECT_EQ(Bytes(b, 0, 32), held);
}

// Without a device a surface exists (no error) but moves nothing; a freed one is reported.
TEST_F(BufferGraphics, SurfaceWithoutADeviceMovesNothing) {
  // This fixture opens no window, yet the surface still gets its id: existing and having a texture
  // are separate things.
  ASSERT_EQ(Surface_Create(1, 1, 5, 6), 5);
  const int32_t b = Filled(8, buffer_fixed, 9);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_get_surface, {Num(b), Surf(5), Num(0)}).error, "");
  EXPECT_EQ(Call(Graphics_Builtin_buffer_get_surface_depth, {Num(b), Surf(5), Num(0)}).real(), 0.0);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface, {Num(b), Surf(5), Num(0)}).error, "");
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(b), Surf(5), Num(0)}).real(), 0.0);
  // Neither read may have touched the 9s the buffer was filled with.
  EXPECT_EQ(Bytes(b, 0, 8), std::vector<uint8_t>(8, 9));

  // Once the id is freed the same call reports an error. Its result would be false in both cases,
  // so the text is what tells a missing surface from one that is not ready.
  Surface_Free(5, false);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_set_surface_depth, {Num(b), Surf(5), Num(0)}).error,
            "surface does not exist 5");
}

// A surface or vertex buffer never made is reported by each transfer.
TEST_F(BufferGraphics, SurfacesAndVertexBuffersThatDoNotExistAreReported) {
  // A valid buffer, so the surface or vertex buffer is the only thing wrong in these calls.
  const int32_t b = Filled(8, buffer_fixed, 0);
  EXPECT_EQ(Call(Graphics_Builtin_buffer_get_surface, {Num(b), Surf(3), Num(0)}).error, "surface does not exist 3");
  // The table is empty, so even index 0 is missing. Creating and copying word this fault
  // differently.
  EXPECT_EQ(Call(Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(0), Num(0), Num(1)}).error,
            "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
  EXPECT_EQ(Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(0), Num(1), Num(b), Num(0)}).error,
            "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index");
}

// Vertex buffer 0: 3 vertices of 4 bytes with a format.
class VertexBuffers : public BufferGraphics {
 protected:
  void SetUp() override {
    BufferGraphics::SetUp();
    // Added right after the tables are cleared, which gives it the index 0 that Vb(0) stands for
    // below.
    AddVertexBuffer(Pattern(12, 100), 3, 4, false);
  }
};

TEST_F(VertexBuffers, CreateCopiesTheVerticesIntoANewBuffer) {
  CallResult whole = Call(Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(0), Num(buffer_fixed), Num(4)});
  const int32_t all = BufferIndexOf(whole.value);
  const IBuffer* a = Buffer_Get(all);
  EXPECT_EQ(a->m_Size, 12);
  // The copied bytes count as used, so the new buffer is full and not merely allocated.
  EXPECT_EQ(a->m_UsedSize, 12);
  EXPECT_EQ(a->m_Alignment, 4);
  EXPECT_EQ(Bytes(all, 0, 12), Pattern(12, 100));

  // Start 1 and a count past the end: cut to the two vertices after the start.
  CallResult part = Call(Graphics_Builtin_buffer_create_from_vertex_buffer_ext,
                         {Vb(0), Num(buffer_grow), Num(1), Num(1), Num(5)});
  const int32_t tail = BufferIndexOf(part.value);
  // Two vertices of 4 bytes, although five were asked for.
  EXPECT_EQ(Buffer_Get(tail)->m_Size, 8);
  EXPECT_EQ(Buffer_Get(tail)->m_Kind, buffer_grow);
  // The part begins at vertex 1, which lies at byte 4 of the whole copy.
  EXPECT_EQ(Bytes(tail, 0, 8), Bytes(all, 4, 8));
}

TEST_F(VertexBuffers, CopyWritesAtTheDestinationOffsetByItsKind) {
  const int32_t fixed = Filled(10, buffer_fixed, 0);
  // Vertices 1 and 2 are 8 bytes and land at 1 to 8, so byte 9 has to keep its 0.
  Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(1), Num(2), Num(fixed), Num(1)});
  const std::vector<uint8_t> verts = Pattern(12, 100);
  EXPECT_EQ(Bytes(fixed, 1, 8), std::vector<uint8_t>(verts.begin() + 4, verts.end()));
  EXPECT_EQ(Buffer_Get(fixed)->m_pData[9], 0);
  // A fixed destination cuts the copy at its end; an offset past its end copies nothing.
  Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(0), Num(3), Num(fixed), Num(6)});
  // Twelve bytes are asked for at offset 6 of 10, and the first 4 fit.
  EXPECT_EQ(Bytes(fixed, 6, 4), std::vector<uint8_t>(verts.begin(), verts.begin() + 4));
  const std::vector<uint8_t> held = Bytes(fixed, 0, 10);
  Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(0), Num(3), Num(fixed), Num(10)});
  EXPECT_EQ(Bytes(fixed, 0, 10), held);
  EXPECT_EQ(Buffer_Get(fixed)->m_Size, 10);

  // A grow destination grows to exactly offset + bytes; a wrap destination goes round its end.
  const int32_t grow = Filled(2, buffer_grow, 0);
  Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(0), Num(3), Num(grow), Num(5)});
  EXPECT_EQ(Buffer_Get(grow)->m_Size, 17);
  EXPECT_EQ(Bytes(grow, 5, 12), verts);
  const int32_t wrap = Filled(6, buffer_wrap, 0);
  Call(Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(2), Num(1), Num(wrap), Num(4)});
  // Vertex 2 is bytes 8 to 11 of the source. Two of them fill the places 4 and 5, and the other
  // two go on at 0.
  EXPECT_EQ(Bytes(wrap, 4, 2), std::vector<uint8_t>(verts.begin() + 8, verts.begin() + 10));
  EXPECT_EQ(Bytes(wrap, 0, 2), std::vector<uint8_t>(verts.begin() + 10, verts.end()));
}

// Frozen, format-less, empty and out-of-range sources are refused with each built-in's text.
TEST_F(VertexBuffers, RefusalsNameTheBuiltinAndTheFault) {
  // These three get the indexes 1, 2 and 3 after the fixture's 0. The cases below name them by
  // number, so their order matters.
  AddVertexBuffer(Pattern(8, 0), 2, 4, true);  // frozen
  AddVertexBuffer(Pattern(8, 0), 2, 0, false);  // no vertex format
  AddVertexBuffer({}, 0, 4, false);             // no vertices
  const int32_t dst = Filled(16, buffer_fixed, 0);
  const std::string create = "buffer_create_from_vertex_buffer: ";
  const std::string ext = "buffer_create_from_vertex_buffer_ext: ";
  const std::string copy = "buffer_copy_from_vertex_buffer: ";
  // Vertex buffer 2 shows where the forms differ: the plain create calls a missing format an empty
  // vertex buffer, while the ext form and the copy name the format.
  const struct {
    BuiltinRoutine routine;
    std::vector<RValue> args;
    std::string error;
  } cases[] = {
      {Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(1), Num(0), Num(1)},
       create + "Can't create buffer from frozen vertex buffer."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(2), Num(0), Num(1)},
       create + "Can't create buffer from empty vertex buffer."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(3), Num(0), Num(1)},
       create + "Can't create buffer from empty vertex buffer."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer, {Vb(0), Num(0), Num(0)},
       create + "Illegal alignment size"},
      {Graphics_Builtin_buffer_create_from_vertex_buffer_ext, {Vb(1), Num(0), Num(1), Num(0), Num(1)},
       ext + "Can't create buffer from frozen vertex buffer."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer_ext, {Vb(2), Num(0), Num(1), Num(0), Num(1)},
       ext + "vertex format is invalid."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer_ext, {Vb(0), Num(0), Num(1025), Num(0), Num(1)},
       ext + "Illegal alignment size"},
      {Graphics_Builtin_buffer_create_from_vertex_buffer_ext, {Vb(0), Num(0), Num(1), Num(0), Num(0)},
       ext + "Specified number of verts invalid."},
      {Graphics_Builtin_buffer_create_from_vertex_buffer_ext, {Vb(0), Num(0), Num(1), Num(3), Num(1)},
       ext + "Specified start vertex out of range."},
      {Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(1), Num(0), Num(1), Num(dst), Num(0)},
       copy + "Can't copy from frozen vertex buffer."},
      {Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(3), Num(0), Num(1), Num(dst), Num(0)},
       copy + "Can't copy from empty vertex buffer."},
      {Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(2), Num(0), Num(1), Num(dst), Num(0)},
       copy + "vertex format is invalid."},
      {Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(-1), Num(1), Num(dst), Num(0)},
       copy + "Specified start vertex out of range."},
      {Graphics_Builtin_buffer_copy_from_vertex_buffer, {Vb(0), Num(0), Num(-2), Num(dst), Num(0)},
       copy + "Specified number of verts invalid."},
  };
  int32_t n = 0;
  for (const auto& c : cases) {
    // Adds the row's place in the table to a failure message, counted from 0, since the loop's
    // checks share one line.
    SCOPED_TRACE(n++);
    EXPECT_EQ(Call(c.routine, c.args).error, c.error);
  }
  int32_t highest = 0;
  // The destination is the one buffer in use, which shows that the checks come before any
  // creation.
  EXPECT_EQ(Buffer_CountUsed(&highest, nullptr), 1);  // no refused call made a buffer
  // A refused copy has to leave the destination's zeros in place.
  EXPECT_EQ(Bytes(dst, 0, 16), std::vector<uint8_t>(16, 0));
}

}  // namespace
}  // namespace bw

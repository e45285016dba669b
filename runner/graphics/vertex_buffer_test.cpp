// Vertex formats and vertex buffers through their built-ins, drawn on a real context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/vertex_format.h"
#include "runner/graphics/view_area.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::CallResult;
using testing_io::Num;

// Collects what the code under test writes to the debug console. It lives at namespace scope
// because the hook is a plain function pointer, so the lambda installed in SetUp can't capture a
// fixture member. SetUp empties it, which keeps one test's output out of the next.
std::string g_debug;

// Builds a handle value directly from a type and index. Tests use it to name a buffer made through
// the C++ API, or one already deleted, where no built-in has returned a reference.
RValue Ref(uint32_t type, int64_t index) {
  RValue v;
  v.flags = 0;
  Value_InitRef(&v, type, static_cast<int32_t>(index));
  return v;
}
// The index sits in the low 32 bits of the payload, so the mask drops whatever the upper half
// holds.
int32_t VertexBufferRefIndex(const RValue& v) { return static_cast<int32_t>(v.i64 & 0xffffffff); }

// Runs the built-ins by name against one 64x64 device shared by the whole suite, with a fresh
// frame for each test. Formats and vertex buffers outlive the test that made them, because only
// TearDownTestSuite frees them. Tests therefore compare ids with ones they obtained themselves and
// not with fixed numbers.
class ScriptVertexBuffers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A fatal failure inside OpenDevice would end only that helper. The wrapper makes this
    // function return too, so nothing is registered without a device.
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64));
    Function_Clear();
    Graphics_VertexFormatBuiltinsRegister();
    Graphics_VertexBufferBuiltinsRegister();
  }
  static void TearDownTestSuite() {
    // Buffers and formats are released while the device still exists; the shutdown and the
    // window's destruction come last.
    Graphics_VertexBuffersFree();
    VertexFormats_Free();
    Function_Clear();
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    saved_ = Value_RuntimeHooks().debugConsoleWrite;
    Value_RuntimeHooks().debugConsoleWrite = [](const char* t) { g_debug += t; };
    g_debug.clear();
    // State, view, viewport and scissor are set and flushed before the frame begins, so settings
    // left by an earlier test don't affect the drawing. The clear then gives the opaque black that
    // pixel checks expect wherever nothing was drawn.
    Graphics_RenderStates().Reset();
    GR_SetViewArea(0, 0, 64, 64, 0);
    Graphics_DeviceSetViewport(0, 0, 64, 64, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, 64, 64);
    Graphics_RenderStates().Flush();
    GR_BeginFrame();
    Graphics::Clear(0xff000000u, 1, 0, 7);
  }
  void TearDown() override {
    GR_EndFrame(false);
    Value_RuntimeHooks().debugConsoleWrite = saved_;
  }
  // Turns the name into an id, the id into a routine, and calls it directly. The name must be one
  // registered in SetUpTestSuite. The result carries both the return value and the error text,
  // which is empty when the call reported nothing.
  static CallResult Run(const char* name, std::vector<RValue> args) {
    int id = -1;
    Function_Find(name, &id);
    BuiltinRoutine routine = nullptr;
    const char* n = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    return Call(routine, std::move(args));
  }
  // A format of 2D position then colour.
  static RValue PositionColour() {
    // The add calls take no format argument: they append to the single format opened by begin, and
    // end closes it and returns its reference. Two formats can't be built in an interleaved way.
    Run("vertex_format_begin", {});
    Run("vertex_format_add_position", {});
    Run("vertex_format_add_colour", {});
    return Run("vertex_format_end", {}).value;
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y);
  }
  // A triangle list of one rectangle in the position-colour format.
  static RValue Rectangle(const RValue& format, float x0, float y0, float x1, float y1, uint32_t colour) {
    RValue vb = Run("vertex_create_buffer", {}).value;
    Run("vertex_begin", {vb, format});
    // Two triangles share the diagonal from (x1, y0) to (x0, y1). Vertices 0 to 2 cover the (x0,
    // y0) corner and 3 to 5 the (x1, y1) corner, an order the partial submit test depends on.
    const float pts[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& p : pts) {
      Run("vertex_position", {vb, Num(p[0]), Num(p[1])});
      Run("vertex_colour", {vb, Num(colour & 0xffffff), Num(1)});
    }
    Run("vertex_end", {vb});
    return vb;
  }
  void (*saved_)(const char*) = nullptr;
};

TEST_F(ScriptVertexBuffers, FormatsLayOutTheirElements) {
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(VertexBufferRefIndex(PositionColour())));
  ASSERT_NE(f, nullptr);
  // The 2D position takes two 4-byte floats, so colour starts at byte 8 and its 4 bytes bring the
  // stride to 12.
  EXPECT_EQ(f->elements[1].offset, 8);
  EXPECT_EQ(f->stride, 12);
  EXPECT_EQ(f->elementMask, 3u);
  EXPECT_EQ(f->usageMask, 6u);
  // Two texture coordinates get semantic indices 0 and 1; custom usage 5 is stored as 4.
  Run("vertex_format_begin", {});
  Run("vertex_format_add_texcoord", {});
  Run("vertex_format_add_custom", {Num(4), Num(5)});
  const VertexFormat* g = VertexFormat_Get(static_cast<uint32_t>(VertexBufferRefIndex(Run("vertex_format_end", {}).value)));
  EXPECT_EQ(g->elements[1].usage, 4);
  EXPECT_EQ(g->inputs[1].semanticIndex, 1);
  // The texture coordinate takes 8 bytes, which leaves 16 for the custom element.
  EXPECT_EQ(g->stride, 24);
  // The 33rd add reports and adds nothing; ids keep counting after a deletion.
  Run("vertex_format_begin", {});
  for (int i = 0; i < 32; ++i) EXPECT_EQ(Run("vertex_format_add_normal", {}).error, "");
  EXPECT_EQ(Run("vertex_format_add_normal", {}).error, "vertex_format_add_normal(): Too many elements");
  const int32_t big = VertexBufferRefIndex(Run("vertex_format_end", {}).value);
  EXPECT_EQ(VertexFormat_Get(static_cast<uint32_t>(big))->elementCount, 32);
  Run("vertex_format_delete", {Ref(kHandleVertexFormat, big)});
  // The repeated delete is deliberate: an id that is already gone must be tolerated.
  Run("vertex_format_delete", {Ref(kHandleVertexFormat, big)});
  EXPECT_EQ(VertexFormat_Get(static_cast<uint32_t>(big)), nullptr);
  EXPECT_GT(VertexBufferRefIndex(PositionColour()), big);
  // PositionColour has just closed its own format, so no format is open for either of these calls.
  EXPECT_EQ(Run("vertex_format_end", {}).error, "vertex_format_end(): Can't end format, you haven't started one yet.");
  EXPECT_EQ(Run("vertex_format_add_position", {}).error, "vertex_format_add_position(): haven't started a new format.");
}

TEST_F(ScriptVertexBuffers, WritersStoreTheSameBytesInAnyOrderWithOneWarning) {
  const RValue format = PositionColour();
  RValue a = Run("vertex_create_buffer", {}).value, b = Run("vertex_create_buffer", {}).value;
  Run("vertex_begin", {a, format});
  Run("vertex_position", {a, Num(1.5), Num(2)});
  // The low 24 bits give 0x345678 and alpha 1.5 clamps to 255, so the stored word is 0xff345678.
  Run("vertex_colour", {a, Num(0x12345678), Num(1.5)});  // top byte ignored, alpha clamped
  Run("vertex_begin", {b, format});
  Run("vertex_colour", {b, Num(0x12345678), Num(1.5)});
  Run("vertex_position", {b, Num(1.5), Num(2)});
  // The first vertex of b is complete, so this colour opens a second one. It lands at byte 12 + 8
  // = 20, and the vertex still lacks its position when the next colour and the end call are
  // refused.
  Run("vertex_colour", {b, Num(0), Num(-0.2)});
  EXPECT_EQ(Run("vertex_colour", {b, Num(0), Num(0)}).error,
            "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
  EXPECT_EQ(Run("vertex_end", {b}).error, "Must finish writing vertex before end.");
  // Offset 0 means the warning is the first text captured. It comes from b, which writes colour
  // ahead of position.
  EXPECT_EQ(g_debug.find("warning - vertex_colour - vertex buffer is being filled out of order"), 0u);
  const VertexBuffer* va = VertexBuffer_Get(VertexBufferRefIndex(a));
  const VertexBuffer* vb = VertexBuffer_Get(VertexBufferRefIndex(b));
  EXPECT_EQ(std::memcmp(va->data, vb->data, 12), 0);
  uint32_t word;
  std::memcpy(&word, va->data + 8, 4);
  EXPECT_EQ(word, 0xff345678u);
  std::memcpy(&word, vb->data + 20, 4);
  EXPECT_EQ(word, 0x00000000u);  // alpha -0.2 stores 0
  // The half-written second vertex is not counted.
  EXPECT_EQ(vb->vertexCount, 1);
  EXPECT_EQ(Run("vertex_texcoord", {a, Num(0), Num(0)}).error,
            "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
}

TEST_F(ScriptVertexBuffers, SubmittedAndFrozenBuffersDrawTheirPixels) {
  const RValue format = PositionColour();
  RValue plain = Rectangle(format, 4, 4, 20, 20, 0x0000ff);
  RValue frozen = Rectangle(format, 30, 30, 50, 50, 0x00ff00);
  // Freezing returns 0 on success and works once per buffer. Afterwards the buffer still draws as
  // a triangle list, but primitive 6 is refused.
  EXPECT_EQ(Run("vertex_freeze", {frozen}).real(), 0);
  EXPECT_EQ(Run("vertex_freeze", {frozen}).error, "vertex_freeze: Illegal vertex buffer specified.");
  EXPECT_EQ(Run("vertex_submit", {frozen, Num(6), Num(-1)}).error, "vertex_submit: Primitive type error.");
  Run("vertex_submit", {plain, Num(4), Num(-1)});
  Run("vertex_submit", {frozen, Num(4), Num(-1)});
  EXPECT_EQ(Pixel(10, 10), 0xff0000ffu);
  EXPECT_EQ(Pixel(40, 40), 0xff00ff00u);
  // This point lies in the gap between the rectangles, which end at 20 and start at 30.
  EXPECT_EQ(Pixel(25, 25), 0xff000000u);
  // First 3, count 10 of 6 vertices: only the second triangle (the top-right half).
  Graphics::Clear(0xff000000u, 1, 0, 1);
  // Only 6 - 3 = 3 vertices remain after the offset, so the count of 10 is cut to 3.
  Run("vertex_submit_ext", {plain, Num(4), Num(-1), Num(3), Num(10)});
  // The shared diagonal is x + y = 24. The point (18, 16) sums to 34 and falls in the second
  // triangle, while (6, 6) sums to 12 and falls in the first, which was not submitted.
  EXPECT_EQ(Pixel(18, 16), 0xff0000ffu);
  EXPECT_EQ(Pixel(6, 6), 0xff000000u);
  EXPECT_EQ(Run("vertex_submit_ext", {plain, Num(4), Num(-1), Num(-1), Num(1)}).error,
            "vertex_submit_ext: offset cannot be a negative number!");
}

TEST_F(ScriptVertexBuffers, LargeListsAreSplitAndLargeStripsRefused) {
  const RValue format = PositionColour();
  // Divisible by three, so the list holds 6667 whole triangles.
  const int32_t n = 20001;
  const int32_t index = VertexBuffer_Create(n * 12);
  VertexBuffer* vb = VertexBuffer_Get(index);
  // The buffer is filled by hand, so count, write position and format must be set to agree with
  // the data. Zeroed vertices form triangles of no area at the origin, leaving the final triangle
  // as the only visible one.
  std::memset(vb->data, 0, static_cast<size_t>(n) * 12);
  vb->vertexCount = n;
  vb->writePosition = n * 12;
  vb->format = VertexBufferRefIndex(format);
  const float tri[3][2] = {{40, 40}, {60, 40}, {40, 60}};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(vb->data + (n - 3 + i) * 12, tri[i], 8);
    const uint32_t white = 0xffffffffu;
    std::memcpy(vb->data + (n - 3 + i) * 12 + 8, &white, 4);
  }
  Run("vertex_submit", {Ref(kHandleVertexBuffer, index), Num(4), Num(-1)});
  EXPECT_EQ(Pixel(44, 44), 0xffffffffu);  // the last triangle, in the second request
  std::string console;
  auto savedMain = Value_RuntimeHooks().mainConsoleWrite;
  // The hook can't capture the local string, so it reaches it through a static pointer. The old
  // hook is put back before the string goes out of scope.
  static std::string* sink = nullptr;
  sink = &console;
  Value_RuntimeHooks().mainConsoleWrite = [](const char* t) { *sink += t; };
  Run("vertex_submit", {Ref(kHandleVertexBuffer, index), Num(5), Num(-1)});
  Value_RuntimeHooks().mainConsoleWrite = savedMain;
  EXPECT_EQ(console, "vertex_submit()::size exceeds maximum allowable size\n");
}

TEST_F(ScriptVertexBuffers, UpdatesCheckAlignmentAndGrowTheDestination) {
  const RValue format = PositionColour();
  RValue dst = Rectangle(format, 0, 0, 1, 1, 0);
  const int32_t bytes = Buffer_Create(64, buffer_fixed, 1);
  // Marks 12 bytes, one whole vertex, as used without writing them. The offset of 2 and size of 6
  // tried below both cut through a 12-byte vertex.
  Buffer_Get(bytes)->m_UsedSize = 12;
  const RValue byteRef = Ref(kHandleBuffer, bytes);
  EXPECT_EQ(Run("vertex_update_buffer_from_buffer", {dst, Num(2), byteRef}).error,
            "vertex_update_buffer_from_buffer: destination offset must be aligned to a vertex element");
  EXPECT_EQ(Run("vertex_update_buffer_from_buffer", {dst, Num(0), byteRef, Num(0), Num(6)}).error,
            "vertex_update_buffer_from_buffer: destination size must be aligned to a vertex element");
  RValue src = Rectangle(format, 0, 0, 1, 1, 0);
  const int32_t before = VertexBuffer_Get(VertexBufferRefIndex(dst))->vertexCount;
  // Writing starts right after the last of 6 vertices, so four more bring the count to 10.
  Run("vertex_update_buffer_from_vertex", {dst, Num(before), src, Num(0), Num(4)});
  EXPECT_EQ(VertexBuffer_Get(VertexBufferRefIndex(dst))->vertexCount, before + 4);
  EXPECT_EQ(Run("vertex_create_buffer_ext", {Num(10)}).error, "");
  // A request for 10 bytes still yields a 256-byte buffer.
  EXPECT_EQ(Run("vertex_get_buffer_size", {Run("vertex_create_buffer_ext", {Num(10)}).value}).real(), 256);
  // A deleted buffer's index is handed out again.
  const int32_t gone = VertexBufferRefIndex(src);
  Run("vertex_delete_buffer", {src});
  // Unlike format ids, which keep rising, buffer indices are reused, so an old reference may come
  // to name a new buffer.
  EXPECT_EQ(VertexBufferRefIndex(Run("vertex_create_buffer", {}).value), gone);
  // The suite teardown frees vertex buffers and formats but not byte buffers, so the test clears
  // those itself.
  Buffer_DeleteAll();
}

// Calls that break the built-ins' rules stay inside the buffers and report what they can.
TEST_F(ScriptVertexBuffers, MisuseNeverReachesOutsideTheData) {
  EXPECT_EQ(Run("vertex_format_add_custom", {Num(1), Num(1)}).error,
            "vertex_format_add_custom(): haven't started a new format.");
  // A format of no elements is accepted but draws nothing.
  Run("vertex_format_begin", {});
  const RValue empty = Run("vertex_format_end", {}).value;
  RValue vb = Run("vertex_create_buffer", {}).value;
  Run("vertex_begin", {vb, empty});
  Run("vertex_end", {vb});
  // A count set by hand makes the buffer look non-empty, so the submit can't be skipped merely for
  // having no vertices.
  VertexBuffer_Get(VertexBufferRefIndex(vb))->vertexCount = 5;
  // Pending batches are flushed before the baseline is read, and again after the submit, so
  // anything it queued would show in the count.
  Graphics::FlushBatch();
  const int32_t start = bw::Graphics_FrameBatchCount();
  EXPECT_EQ(Run("vertex_submit", {vb, Num(4), Num(-1)}).error, "");
  Graphics::FlushBatch();
  EXPECT_EQ(bw::Graphics_FrameBatchCount(), start);
  // The fast writers on a deleted buffer write nothing.
  Vertex_SelectWriters(false);
  const int32_t gone = VertexBufferRefIndex(vb);
  Run("vertex_delete_buffer", {vb});
  EXPECT_EQ(Run("vertex_position", {Ref(kHandleVertexBuffer, gone), Num(1), Num(2)}).error, "");
  // The writer selection is global and would carry over into later tests, so it is switched back
  // here.
  Vertex_SelectWriters(true);
  // A source offset past the byte buffer's used size copies nothing.
  const RValue format = PositionColour();
  RValue dst = Rectangle(format, 0, 0, 1, 1, 0x123456);
  const int32_t bytes = Buffer_Create(16, buffer_fixed, 1);
  Buffer_Get(bytes)->m_UsedSize = 12;
  // A copy of all 72 bytes, 6 vertices of 12, taken so the data can be compared after the call.
  const std::vector<uint8_t> before(VertexBuffer_Get(VertexBufferRefIndex(dst))->data, VertexBuffer_Get(VertexBufferRefIndex(dst))->data + 72);
  EXPECT_EQ(Run("vertex_update_buffer_from_buffer", {dst, Num(0), Ref(kHandleBuffer, bytes), Num(40)}).error, "");
  EXPECT_EQ(std::vector<uint8_t>(VertexBuffer_Get(VertexBufferRefIndex(dst))->data, VertexBuffer_Get(VertexBufferRefIndex(dst))->data + 72), before);
  Buffer_DeleteAll();
}

}  // namespace
}  // namespace bw

// The vertex buffer built-ins: creation, the builder and its writers in checked and fast forms,
// freezing, submission and the copies from byte buffers and other vertex buffers.

#include <algorithm>
#include <cstring>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/vertex_format.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

using VertexBufferArgs = RValue*;

int32_t BufferArg(const RValue* args, int i) { return Arg_GetHandle(args, i, kHandleVertexBuffer, true); }
uint32_t FormatArg(const RValue* args, int i) {
  return static_cast<uint32_t>(Arg_GetHandle(args, i, kHandleVertexFormat, true));
}
// Releases what the result held before storing a number, so it can be called twice: many built-ins
// store their failure value first and replace it on success.
void Result(RValue& r, double v) {
  RValue_ReleaseIfRef(&r);
  RValue_InitReal(&r, v);
}

// Grows the data by half its capacity plus one vertex when the next vertex would not fit.
void EnsureVertexRoom(VertexBuffer* vb, int32_t stride) {
  // With capacity 256, stride 24 and writePosition 240, the end would be 264, so the capacity
  // becomes 256 + 24 + 128 = 408.
  if (vb->writePosition + stride > vb->capacity) {
    VertexBuffer_Resize(vb, vb->capacity + stride + vb->capacity / 2);
  }
}

// The checked prologue: the buffer being built, or null with the report made.
VertexBuffer* CheckedTarget(int argc, int expected, const RValue* args) {
  // Tested before any argument is read, since the writers go on to read argc - 1 values after the
  // buffer.
  if (argc != expected) {
    Runtime_ReportError("VERTEX BUILDER: Illegal argument count");
    return nullptr;
  }
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr || vb->frozen) {
    Runtime_ReportError("VERTEX BUILDER: Illegal vertex buffer specified.");
    return nullptr;
  }
  if (vb->buildingFormat == -1) {
    Runtime_ReportError("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    return nullptr;
  }
  // An empty mask means a new vertex is starting. Room for the whole stride is made here, so the
  // vertex's later elements can be stored without another capacity test.
  if (vb->writtenMask == 0 && vb->buildingRecord != nullptr) EnsureVertexRoom(vb, vb->buildingRecord->stride);
  return vb;
}

// Finds the element the writer fills (usage 0: any usage), marks it written and answers where its
// bytes go; null with the message made.
uint8_t* CheckedElement(VertexBuffer* vb, int32_t type, int32_t usage, const char* name) {
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(vb->buildingFormat));
  if (f == nullptr) {
    Runtime_ReportError("VERTEX BUILDER: vertex format invalid\n\n");
    return nullptr;
  }
  bool exists = false;
  for (int32_t i = 0; i < f->elementCount; ++i) {
    const VertexFormatElement& e = f->elements[i];
    if (e.type != type || (usage != 0 && e.usage != usage)) continue;
    exists = true;
    // An element already filled is passed over, so a format with two elements of the same type and
    // usage is filled by two successive calls, first one then the other. If none is left, the
    // report says the vertex must be completed first.
    if (vb->writtenMask & e.bit) continue;
    vb->writtenMask |= e.bit;
    if (usage != 0) {
      // Walks the bits below this element's: for bit 4 it looks at 1 and 2, and one missing bit is
      // enough for a warning. The write still goes ahead, because the element's own offset places
      // it correctly in any order. The generic writers (usage 0) skip this test.
      for (uint32_t lower = 1; lower < e.bit; lower <<= 1) {
        if (!(vb->writtenMask & lower)) {
          Console_DebugPrintf("warning - %s - vertex buffer is being filled out of order, should be filled in same order as format declaration\n", name);
          break;
        }
      }
    }
    // writePosition stays at the start of the vertex until CheckedDone moves it, so the element's
    // offset is added to it.
    return vb->data + vb->writePosition + e.offset;
  }
  Runtime_ReportError(exists ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                             : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
  return nullptr;
}

// Runs after the bytes are stored. The vertex counts once the mask holds the format's full set of
// elements; then the mask is emptied for the next vertex and writePosition moves on by one stride.
// Until then the partial vertex is not in vertexCount.
void CheckedDone(VertexBuffer* vb) {
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(vb->buildingFormat));
  if (f != nullptr && vb->writtenMask == f->elementMask) {
    vb->writtenMask = 0;
    ++vb->vertexCount;
    vb->writePosition += f->stride;
  }
}

// Fast form: the bytes appended in call order.
void FastAppend(const RValue* args, const void* bytes, int32_t size) {
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr || vb->frozen) return;  // outside the fast forms' contract; never write
  // Without a format being built there is no stride, so room is made for this write alone.
  const int32_t stride = vb->buildingRecord != nullptr ? vb->buildingRecord->stride : size;
  EnsureVertexRoom(vb, std::max(stride, size));
  // A second guard before the copy: if the buffer still cannot hold the bytes, nothing is written
  // and the counters stay as they were.
  if (vb->writePosition + size > vb->capacity) return;
  std::memcpy(vb->data + vb->writePosition, bytes, static_cast<size_t>(size));
  vb->writePosition += size;
  if (++vb->elementCounter >= vb->elementsPerVertex) {
    ++vb->vertexCount;
    vb->elementCounter = 0;
  }
}

// Replaces the colour's top byte with the alpha, clamped to 0..255 and cut to a whole number:
// colour 0x0000ff with alpha 0.5 gives 127.5, then 127, and the word 0x7f0000ff.
uint32_t ColourWord(const RValue* args) {
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  double a = Arg_GetReal(args, 2) * 255.0;
  int32_t alpha = a >= 255.0 ? 255 : a <= 0.0 ? 0 : static_cast<int32_t>(a);
  return (colour & 0xffffffu) | static_cast<uint32_t>(alpha) << 24;
}

// One writer: its element, name, argument count and the bytes it stores.
struct Writer {
  // Used in the out-of-order warning, which is why vertex_colour and vertex_color have separate
  // records with otherwise equal values.
  const char* name;
  // Types 1 to 4 are that many floats, 5 is a colour word and 6 is four bytes. Usage 0 lets the
  // writer fill an element of any usage. argc counts the buffer argument too, so a two-float
  // writer has 3.
  int32_t type, usage, argc;
};

template <int Floats>
void StoreFloats(const RValue* args, float* out) {
  for (int i = 0; i < Floats; ++i) out[i] = Arg_GetFloat(args, 1 + i);
}

// The writer is a template parameter, so every record yields a plain function that fits the
// built-in signature. The values are converted into a local array first and the element is claimed
// afterwards, so the mask changes only when there are bytes ready to store.
template <const Writer& W>
void Checked(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  Result(r, 0);
  VertexBuffer* vb = CheckedTarget(argc, W.argc, args);
  if (vb == nullptr) return;
  // Sixteen bytes hold the largest case, four floats.
  uint8_t bytes[16];
  int32_t size = 0;
  if (W.type == 5) {
    // Three arguments mean a colour and an alpha to combine; two mean a finished word, stored as
    // it is with its own alpha.
    const uint32_t word = W.argc == 3 ? ColourWord(args) : Arg_GetUInt32(args, 1);
    std::memcpy(bytes, &word, 4);
    size = 4;
  } else if (W.type == 6) {
    // Each value keeps its low 8 bits: 256 is stored as 0 and -1 as 255.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(Arg_GetInt32(args, 1 + i));
    size = 4;
  } else {
    float f[4];
    for (int i = 0; i < W.type; ++i) f[i] = Arg_GetFloat(args, 1 + i);
    size = W.type * 4;
    std::memcpy(bytes, f, static_cast<size_t>(size));
  }
  uint8_t* at = CheckedElement(vb, W.type, W.usage, W.name);
  // The element was not found or was already written, and that has been reported; the vertex stays
  // as it was.
  if (at == nullptr) return;
  std::memcpy(at, bytes, static_cast<size_t>(size));
  CheckedDone(vb);
}

// Converts the values as the checked form does, then appends them without comparing the argument
// count or the element's type and usage. Here vertex_normal and vertex_float3 do the same thing:
// both append three floats.
template <const Writer& W>
void Fast(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  Result(r, 0);
  uint8_t bytes[16];
  int32_t size;
  if (W.type == 5) {
    const uint32_t word = W.argc == 3 ? ColourWord(args) : Arg_GetUInt32(args, 1);
    std::memcpy(bytes, &word, 4);
    size = 4;
  } else if (W.type == 6) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(Arg_GetInt32(args, 1 + i));
    size = 4;
  } else {
    float f[4];
    for (int i = 0; i < W.type; ++i) f[i] = Arg_GetFloat(args, 1 + i);
    size = W.type * 4;
    std::memcpy(bytes, f, static_cast<size_t>(size));
  }
  FastAppend(args, bytes, size);
}

// Two floats, usage 1, three arguments with the buffer. The position, colour, texcoord and normal
// writers name a usage, so in checked form they skip elements that have the right type but another
// usage.
constexpr Writer kPosition{"vertex_position", 2, 1, 3};
constexpr Writer kPosition3D{"vertex_position_3d", 3, 1, 4};
constexpr Writer kColour{"vertex_colour", 5, 2, 3};
constexpr Writer kColor{"vertex_color", 5, 2, 3};
constexpr Writer kArgb{"vertex_argb", 5, 2, 2};
constexpr Writer kTexcoord{"vertex_texcoord", 2, 4, 3};
constexpr Writer kNormal{"vertex_normal", 3, 3, 4};
// From here on the usage is 0, so the checked form takes the first unwritten element of the right
// type: vertex_float2 can fill a two-float position or a two-float texcoord.
constexpr Writer kFloat1{"vertex_float1", 1, 0, 2};
constexpr Writer kFloat2{"vertex_float2", 2, 0, 3};
constexpr Writer kFloat3{"vertex_float3", 3, 0, 4};
constexpr Writer kFloat4{"vertex_float4", 4, 0, 5};
constexpr Writer kUbyte4{"vertex_ubyte4", 6, 0, 5};

// Pairs the two forms of a writer under its script name. Registration installs the checked one
// with argc, and Vertex_SelectWriters swaps between them by name.
struct WriterEntry {
  const char* name;
  BuiltinRoutine checked, fast;
  int argc;
};
const WriterEntry kWriters[] = {
    {"vertex_position", &Checked<kPosition>, &Fast<kPosition>, 3},
    {"vertex_position_3d", &Checked<kPosition3D>, &Fast<kPosition3D>, 4},
    {"vertex_colour", &Checked<kColour>, &Fast<kColour>, 3},
    {"vertex_color", &Checked<kColor>, &Fast<kColor>, 3},
    {"vertex_argb", &Checked<kArgb>, &Fast<kArgb>, 2},
    {"vertex_texcoord", &Checked<kTexcoord>, &Fast<kTexcoord>, 3},
    {"vertex_normal", &Checked<kNormal>, &Fast<kNormal>, 4},
    {"vertex_float1", &Checked<kFloat1>, &Fast<kFloat1>, 2},
    {"vertex_float2", &Checked<kFloat2>, &Fast<kFloat2>, 3},
    {"vertex_float3", &Checked<kFloat3>, &Fast<kFloat3>, 4},
    {"vertex_float4", &Checked<kFloat4>, &Fast<kFloat4>, 5},
    {"vertex_ubyte4", &Checked<kUbyte4>, &Fast<kUbyte4>, 5},
};

// Validates what VertexBuffer_Submit does not report in the same terms, then hands over. The
// result stays -1 on success as well as on failure.
void SubmitChecked(RValue& r, int argc, VertexBufferArgs args, bool ext) {
  Result(r, -1);
  const char* name = ext ? "vertex_submit_ext" : "vertex_submit";
  if (argc != (ext ? 5 : 3)) {
    Runtime_ReportError("%s: Illegal argument count", name);
    return;
  }
  const int32_t index = BufferArg(args, 0);
  const VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) {
    Runtime_ReportError("%s: Illegal vertex buffer specified.", name);
    return;
  }
  // The format is set by vertex_end or by creation from a byte buffer; -1 means neither has
  // happened yet.
  if (vb->format == -1) {
    Runtime_ReportError("%s: Must finish with vertex_end() before submitting.", name);
    return;
  }
  const int32_t type = Arg_GetInt32(args, 1);
  // A frozen buffer accepts types 1 to 5, because fans (6) are drawn from the heap bytes, which
  // freezing frees.
  if (type < 1 || type > (vb->frozen ? 5 : 6)) {
    Runtime_ReportError("%s: Primitive type error.", name);
    return;
  }
  // These defaults mean the whole buffer; a negative count from the extended form means everything
  // from first to the end.
  int32_t first = 0, count = -1;
  if (ext) {
    first = Arg_GetInt32(args, 3);
    count = Arg_GetInt32(args, 4);
    // VertexBuffer_Submit clips the range at its far end only, so a negative start would reach
    // before the first vertex.
    if (first < 0) {
      Runtime_ReportError("vertex_submit_ext: offset cannot be a negative number!");
      return;
    }
  }
  VertexBuffer_Submit(index, type, args[2], first, count);
}

void F_SubmitChecked(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) { SubmitChecked(r, argc, args, false); }
void F_SubmitExtChecked(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) { SubmitChecked(r, argc, args, true); }
void F_SubmitFast(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  Result(r, -1);
  VertexBuffer_Submit(BufferArg(args, 0), Arg_GetInt32(args, 1), args[2], 0, -1);
}
void F_SubmitExtFast(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  Result(r, -1);
  const int32_t first = Arg_GetInt32(args, 3);
  // Kept in the fast form too, because nothing further down tests the lower bound of first.
  if (first < 0) {
    Runtime_ReportError("vertex_submit_ext: offset cannot be a negative number!");
    return;
  }
  VertexBuffer_Submit(BufferArg(args, 0), Arg_GetInt32(args, 1), args[2], first, Arg_GetInt32(args, 4));
}

void F_FreezeChecked(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  Result(r, -1);
  if (argc != 1) {
    Runtime_ReportError("vertex_freeze: Illegal argument count");
    return;
  }
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr || vb->frozen) {
    Runtime_ReportError("vertex_freeze: Illegal vertex buffer specified.");
    return;
  }
  // vertex_begin resets vertexCount and writePosition, so a freeze before vertex_end would upload
  // an unfinished set of vertices.
  if (vb->buildingFormat != -1) {
    Runtime_ReportError("vertex_freeze: must end the vertex builder first");
    return;
  }
  // Replaces the -1 stored above: 0 when frozen, -1 again when the device buffer could not be
  // created.
  Result(r, VertexBuffer_Freeze(vb));
}
void F_FreezeFast(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  Result(r, -1);
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  // The same conditions as in the checked form, answered with -1 and no report.
  if (vb == nullptr || vb->frozen || vb->buildingFormat != -1) return;  // never touch a bad buffer
  Result(r, VertexBuffer_Freeze(vb));
}

void F_CreateBuffer(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs) {
  Result(r, -1);
  if (argc != 0) {
    Runtime_ReportError("vertex_create_buffer: Illegal argument count");
    return;
  }
  // The result becomes a vertex buffer handle around the table index. The 32768 bytes are a
  // starting size; the writers enlarge the buffer when needed.
  Value_InitRef(&r, kHandleVertexBuffer, VertexBuffer_Create(32768));
}

void F_CreateBufferExt(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  const int32_t size = Arg_GetInt32(args, 0);
  // Sizes below 256, including zero and negative ones, become 256.
  Value_InitRef(&r, kHandleVertexBuffer, VertexBuffer_Create(std::max(size, 256)));
}

// Fills a new buffer with raw bytes and leaves it as if vertex_end had run. The bytes are not
// checked against the format; only the stride is used, to turn bytes into vertices.
void InitFromBuffer(VertexBuffer* vb, const IBuffer* src, const VertexFormat* f, int32_t offset, int32_t count) {
  int32_t size;
  // The whole-source case: it copies the used bytes and derives the count from them. With 100
  // bytes and stride 24 that is 4 vertices, and the last 4 bytes belong to none.
  if (offset == 0 && count < 0) {
    size = src->m_UsedSize;
    VertexBuffer_Resize(vb, size);
    if (size > 0) std::memcpy(vb->data, src->m_pData, static_cast<size_t>(size));
    vb->vertexCount = f->stride > 0 ? size / f->stride : 0;
  } else {
    // A negative count with a nonzero offset ends here with size 0, which makes an empty buffer.
    size = std::max(0, f->stride * count);
    VertexBuffer_Resize(vb, size);
    const int32_t srcSize = src->m_Size;
    if (src->m_Kind == buffer_wrap && srcSize > 0) {
      // Brings the offset into 0..srcSize-1, negative ones included: with 16 bytes, -4 becomes (-4
      // + 16) % 16 = 12. The copy then runs byte by byte and returns to 0 at the end, so a short
      // source repeats until the vertices are filled.
      int32_t at = ((offset % srcSize) + srcSize) % srcSize;
      for (int32_t i = 0; i < size; ++i) {
        vb->data[i] = src->m_pData[at];
        at = at + 1 == srcSize ? 0 : at + 1;
      }
    } else {
      const int32_t at = std::clamp(offset, 0, srcSize);
      // Other kinds of buffer stop at their end: from offset 90 of 100 bytes, a request for 48
      // copies 10. The other 38 stay zero from the buffer's creation, and the vertex count still
      // includes them.
      const int32_t n = std::min(size, srcSize - at);
      if (n > 0) std::memcpy(vb->data, src->m_pData + at, static_cast<size_t>(n));
    }
    vb->vertexCount = std::max(count, 0);
  }
  vb->writtenMask = 0;
  // No building is in progress and the format is known, so the buffer can be submitted or frozen
  // at once.
  vb->buildingFormat = -1;
  vb->format = static_cast<int32_t>(f->id);
  // Freezing uploads this many bytes, so it has to cover all that was filled in.
  vb->writePosition = size;
  vb->elementCounter = 0;
  vb->elementsPerVertex = f->elementCount;
  vb->buildingRecord = nullptr;
}

// Shared by the plain and extended built-ins. Both sources are looked up before the buffer is
// created, so an error in either leaves no unused entry in the table.
void CreateFromBuffer(RValue& r, int argc, VertexBufferArgs args, bool ext) {
  Result(r, -1);
  const char* name = ext ? "vertex_create_buffer_from_buffer_ext" : "vertex_create_buffer_from_buffer";
  if (argc != (ext ? 4 : 2)) {
    Runtime_ReportError("%s: Illegal argument count", name);
    return;
  }
  const IBuffer* src = Buffer_Get(Arg_GetHandle(args, 0, kHandleBuffer, true));
  if (src == nullptr) {
    Runtime_ReportError("%s: specified buffer doesn't exists", name);
    return;
  }
  const VertexFormat* f = VertexFormat_Get(FormatArg(args, 1));
  if (f == nullptr) {
    Runtime_ReportError("%s: specified vertex format doesn't exist", name);
    return;
  }
  const int32_t offset = ext ? Arg_GetInt32(args, 2) : 0;
  const int32_t count = ext ? Arg_GetInt32(args, 3) : -1;
  // InitFromBuffer resizes to the exact size it needs. The extended form with offset 0 and a
  // negative count starts from 0 here and grows there to the source's used size.
  const int32_t capacity = ext ? std::max(0, f->stride * count) : std::max(src->m_UsedSize, 256);
  const int32_t index = VertexBuffer_Create(capacity);
  VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) {
    Runtime_ReportError("%s: could not create vertex buffer", name);
    return;
  }
  InitFromBuffer(vb, src, f, offset, count);
  Value_InitRef(&r, kHandleVertexBuffer, index);
}
void F_CreateFromBuffer(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) { CreateFromBuffer(r, argc, args, false); }
void F_CreateFromBufferExt(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) { CreateFromBuffer(r, argc, args, true); }

void F_DeleteBuffer(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  Result(r, -1);
  if (argc != 1) {
    Runtime_ReportError("vertex_delete_buffer: Illegal argument count");
    return;
  }
  const int32_t index = BufferArg(args, 0);
  if (VertexBuffer_Get(index) == nullptr) {
    Runtime_ReportError("vertex_delete_buffer: Invalid vertex buffer specified");
    return;
  }
  // Frees the heap bytes and the device record, and opens the slot for a later buffer. The result
  // stays -1 on success too.
  Graphics_VertexBufferDelete(index);
}

// Starts the vertices over from the first byte. Capacity and old bytes are kept, so refilling a
// buffer with the same number of vertices needs no new storage. Vertex_end is what makes the new
// format the one used for drawing.
void F_Begin(RValue&, CInstance*, CInstance*, int, VertexBufferArgs args) {
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr || vb->frozen) {
    Runtime_ReportError("Illegal vertex buffer specified");
    return;
  }
  VertexFormat* f = VertexFormat_Get(FormatArg(args, 1));
  if (f == nullptr) {
    Runtime_ReportError("Illegal vertex format specified");
    return;
  }
  vb->writtenMask = 0;
  vb->buildingFormat = static_cast<int32_t>(f->id);
  // Kept next to the id so the writers can read the stride without a lookup; vertex_end clears it.
  vb->buildingRecord = f;
  vb->writePosition = 0;
  vb->vertexCount = 0;
  vb->elementCounter = 0;
  vb->elementsPerVertex = f->elementCount;
}

void F_End(RValue&, CInstance*, CInstance*, int, VertexBufferArgs args) {
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr || vb->frozen) {
    Runtime_ReportError("Illegal vertex buffer specified.");
    return;
  }
  // The mask is nonzero between a vertex's first and last checked write. Ending there is refused
  // and the building state is kept, so the missing elements can still be written.
  if (vb->writtenMask != 0) {
    Runtime_ReportError("Must finish writing vertex before end.");
    return;
  }
  vb->buildingRecord = nullptr;
  // The format must be taken over before buildingFormat is reset on the next line.
  vb->format = vb->buildingFormat;
  vb->buildingFormat = -1;
}

void F_GetNumber(RValue& r, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  Result(r, 0);
  if (argc != 1) {
    Runtime_ReportError("vertex_get_number: Illegal argument count");
    return;
  }
  const VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr) {
    Runtime_ReportError("vertex_get_number: specified vertex buffer doesn't exists");
    return;
  }
  // Counts finished vertices; one still being written is left out.
  Result(r, vb->vertexCount);
}

void F_GetBufferSize(RValue& r, CInstance*, CInstance*, int, VertexBufferArgs args) {
  const VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr) {
    Result(r, -1);
    Runtime_ReportError("Vertex Buffer index is out of range");
    return;
  }
  // This is the storage size in bytes, not the amount written: a new buffer from
  // vertex_create_buffer answers 32768 while still empty. Freezing leaves the number unchanged.
  Result(r, vb->capacity);
}

// Whether an offset within a vertex falls at a whole 4-byte step inside one of its elements.
bool AlignedToElement(const VertexFormat& f, int32_t offsetInVertex) {
  for (int32_t i = 0; i < f.elementCount; ++i) {
    const int32_t start = f.elements[i].offset;
    const int32_t size = Graphics_VertexFormatElementSize(f.elements[i].type);
    if (offsetInVertex >= start && offsetInVertex < start + size && (offsetInVertex - start) % 4 == 0) return true;
  }
  return offsetInVertex == 0;
}

// Brings the counters in line after bytes were copied in up to `end`. The position and count grow
// but never shrink: with stride 24 and 10 vertices, a copy ending at byte 336 gives 14, while one
// ending at 48 leaves 10. A partial last vertex is not counted.
void AfterUpdate(VertexBuffer* vb, const VertexFormat& f, int32_t end) {
  vb->writtenMask = 0;
  // An update also ends any building in progress, so vertex_begin is needed before the checked
  // writers accept more.
  vb->buildingFormat = -1;
  vb->writePosition = std::max(vb->writePosition, end);
  vb->elementCounter = 0;
  vb->vertexCount = std::max(vb->vertexCount, f.stride > 0 ? end / f.stride : 0);
  vb->elementsPerVertex = f.elementCount;
  vb->buildingRecord = nullptr;
}

// Copies bytes from a byte buffer to a byte offset in the vertices, enlarging the destination if
// needed. The offset may lie inside a vertex as long as both ends of the copy fall on a 4-byte
// step of an element.
void F_UpdateFromBuffer(RValue&, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  const char* p = "vertex_update_buffer_from_buffer: ";
  if (argc < 3 || argc > 5) {
    Runtime_ReportError("%sIllegal argument count", p);
    return;
  }
  VertexBuffer* vb = VertexBuffer_Get(BufferArg(args, 0));
  if (vb == nullptr) {
    Runtime_ReportError("%sVertex Buffer index is out of range", p);
    return;
  }
  const int32_t dst = Arg_GetInt32(args, 1);
  if (dst < 0) {
    Runtime_ReportError("%sdestination offset must be a positive number", p);
    return;
  }
  const IBuffer* src = Buffer_Get(Arg_GetHandle(args, 2, kHandleBuffer, true));
  if (src == nullptr) {
    Runtime_ReportError("%sspecified buffer doesn't exists", p);
    return;
  }
  const int32_t srcOffset = argc >= 4 ? Arg_GetInt32(args, 3) : 0;
  if (srcOffset < 0) {
    Runtime_ReportError("%ssource offset must be a positive number", p);
    return;
  }
  if (vb->frozen) {
    Runtime_ReportError("%scannot update a frozen vertex buffer", p);
    return;
  }
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(vb->format));
  // Also keeps the stride above zero for the remainders taken below.
  if (f == nullptr || f->stride <= 0) {
    Runtime_ReportError("%sunknown vertex buffer format", p);
    return;
  }
  int32_t bytes = argc >= 5 ? Arg_GetInt32(args, 4) : -1;
  if (bytes < 0) bytes = src->m_UsedSize;
  // With 100 used bytes, source offset 40 and no size given, bytes goes from 100 to 60.
  bytes = std::min(bytes, src->m_UsedSize - srcOffset);
  if (bytes <= 0) return;  // nothing to copy, also for a source offset past the used size
  if (!AlignedToElement(*f, dst % f->stride)) {
    Runtime_ReportError("%sdestination offset must be aligned to a vertex element", p);
    return;
  }
  const int32_t end = dst + bytes;
  // A copy that ends exactly on a vertex boundary leaves remainder 0, which passes.
  if (!AlignedToElement(*f, end % f->stride)) {
    Runtime_ReportError("%sdestination size must be aligned to a vertex element", p);
    return;
  }
  // Grows to exactly the end of the copy, without the spare room the writers add. It must come
  // before the copy, since the storage may move.
  if (vb->capacity < end) VertexBuffer_Resize(vb, end);
  std::memcpy(vb->data + dst, src->m_pData + srcOffset, static_cast<size_t>(bytes));
  AfterUpdate(vb, *f, end);
}

// Works in whole vertices rather than bytes, so both ends fall on vertex boundaries and no element
// alignment test is needed.
void F_UpdateFromVertex(RValue&, CInstance*, CInstance*, int argc, VertexBufferArgs args) {
  const char* p = "vertex_update_buffer_from_vertex: ";
  if (argc < 3 || argc > 5) {
    Runtime_ReportError("%sIllegal argument count", p);
    return;
  }
  const int32_t dstIndex = BufferArg(args, 0);
  VertexBuffer* dst = VertexBuffer_Get(dstIndex);
  if (dst == nullptr) {
    Runtime_ReportError("%sdestination vertex buffer index is out of range", p);
    return;
  }
  const int32_t dstVertex = Arg_GetInt32(args, 1);
  if (dstVertex < 0) {
    Runtime_ReportError("vertex_update_buffer_from_buffer: destination vertex must be a positive number");
    return;
  }
  const int32_t srcIndex = BufferArg(args, 2);
  const VertexBuffer* src = VertexBuffer_Get(srcIndex);
  if (src == nullptr) {
    Runtime_ReportError("%ssource vertex buffer index is out of range", p);
    return;
  }
  // Enlarging the destination may move its storage, and memcpy needs ranges that do not overlap,
  // so one buffer cannot serve as both.
  if (srcIndex == dstIndex) {
    Runtime_ReportError("%ssource and destination cannot be the same vertex buffer", p);
    return;
  }
  if (dst->frozen) {
    Runtime_ReportError("%sdestination vertex buffer cannot be frozen", p);
    return;
  }
  // Freezing freed the source's heap bytes, so there is nothing here to copy from.
  if (src->frozen) {
    Runtime_ReportError("%ssource vertex buffer cannot be frozen", p);
    return;
  }
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(src->format));
  if (f == nullptr || f->stride <= 0) {
    Runtime_ReportError("%sunknown source vertex buffer format", p);
    return;
  }
  const VertexFormat* df = VertexFormat_Get(static_cast<uint32_t>(dst->format));
  if (df != nullptr && !Graphics_VertexFormatEqual(*df, *f)) {
    Runtime_ReportError("%ssource and destination vertex buffers must use the same vertex format", p);
    return;
  }
  // A destination without a valid format takes the source's, so a newly created buffer can be
  // filled without vertex_begin and vertex_end.
  if (df == nullptr) dst->format = src->format;
  const int32_t srcVertex = argc >= 4 ? Arg_GetInt32(args, 3) : 0;
  if (srcVertex < 0) {
    Runtime_ReportError("vertex_update_buffer_from_buffer: source vertex must be a positive number");
    return;
  }
  int32_t count = argc >= 5 ? Arg_GetInt32(args, 4) : -1;
  if (count < 0) count = src->vertexCount;
  // The smaller of the request and what is left after srcVertex: with 10 source vertices, start 7
  // and no count, that is min(10, 3) = 3 vertices. The products are 64-bit, so a large count does
  // not overflow before it is cut down.
  const int64_t bytes = std::min<int64_t>(int64_t(count) * f->stride,
                                          int64_t(src->vertexCount) * f->stride - int64_t(srcVertex) * f->stride);
  if (bytes <= 0) return;  // also a source vertex past the source's end
  const int32_t end = static_cast<int32_t>(bytes + int64_t(dstVertex) * f->stride);
  if (dst->capacity < end) VertexBuffer_Resize(dst, end);
  std::memcpy(dst->data + dstVertex * f->stride, src->data + srcVertex * f->stride, static_cast<size_t>(bytes));
  AfterUpdate(dst, *f, end);
}

}  // namespace
}  // namespace bw

// Swaps the writers, the submits and vertex_freeze by name; the other built-ins have a single form
// that stays. Switch between vertices, not within one: checked writers hold writePosition at the
// vertex's start and add the element's offset, while fast ones advance it with every element.
void bw::Vertex_SelectWriters(bool checksOn) {
  for (const bw::WriterEntry& w : bw::kWriters) bw::Function_Replace(w.name, checksOn ? w.checked : w.fast);
  bw::Function_Replace("vertex_submit", checksOn ? &bw::F_SubmitChecked : &bw::F_SubmitFast);
  bw::Function_Replace("vertex_submit_ext", checksOn ? &bw::F_SubmitExtChecked : &bw::F_SubmitExtFast);
  bw::Function_Replace("vertex_freeze", checksOn ? &bw::F_FreezeChecked : &bw::F_FreezeFast);
}

namespace bw {

void Graphics_VertexBufferBuiltinsRegister() {
  Function_Add("vertex_create_buffer", &F_CreateBuffer, 0);
  Function_Add("vertex_create_buffer_ext", &F_CreateBufferExt, 1);
  Function_Add("vertex_create_buffer_from_buffer", &F_CreateFromBuffer, 2);
  Function_Add("vertex_create_buffer_from_buffer_ext", &F_CreateFromBufferExt, 4);
  Function_Add("vertex_delete_buffer", &F_DeleteBuffer, 1);
  Function_Add("vertex_begin", &F_Begin, 2);
  Function_Add("vertex_end", &F_End, 1);
  // The checked forms are the ones in place until Vertex_SelectWriters chooses otherwise.
  for (const WriterEntry& w : kWriters) Function_Add(w.name, w.checked, w.argc);
  Function_Add("vertex_freeze", &F_FreezeChecked, 1);
  Function_Add("vertex_submit", &F_SubmitChecked, 3);
  Function_Add("vertex_submit_ext", &F_SubmitExtChecked, 5);
  Function_Add("vertex_get_number", &F_GetNumber, 1);
  Function_Add("vertex_get_buffer_size", &F_GetBufferSize, 1);
  // Both update built-ins take 3 to 5 arguments and test the count themselves, so they are
  // registered with -1 in place of a fixed number.
  Function_Add("vertex_update_buffer_from_buffer", &F_UpdateFromBuffer, -1);
  Function_Add("vertex_update_buffer_from_vertex", &F_UpdateFromVertex, -1);
}

}  // namespace bw

/*
 * Answers the debugger's data requests by taking fields from a packet reader and appending the
 * answer to a reply in the same order. A count is first cut to what the packet can hold and then
 * echoed, and an entry that names nothing still gets a marker, so the two sides stay in step.
 * Structs and arrays arrive as raw addresses, which are matched against the collector's registered
 * objects before anything is read through them. Commands given the main-thread flag consume their
 * fields either way, and without it they leave out or refuse the work that belongs to that thread.
 */
#include "runner/debug/debugger/debugger_data_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "runner/debug/debugger/debugger_ds_setter.h"
#include "runner/debug/debugger/debugger_ds_writer.h"
#include "runner/debug/debugger/debugger_link_state.h"
#include "runner/debug/debugger/debugger_object_writer.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_state_writer.h"
#include "runner/debug/debugger/debugger_value_writer.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Bytes in one page of a buffer reply. A request's page number times this is its byte offset, so
// page 2 starts at 2048.
constexpr int32_t kBufferPage = 1024;
// The one texture format whose pixels are sent; Debug_ReadImages counts on its four bytes a pixel.
constexpr int32_t kRgba8 = 6;

// A count from the packet, trusted only as far as the packet holds entries of `entryBytes`.
uint32_t CountOf(DebugPacketReader& in, uint32_t count, size_t entryBytes) {
  // With 20 bytes left and 8-byte entries, a count of 0x7FFFFFFF becomes 2, so loops and vectors
  // sized from it stay within the packet. The callers' count word is already consumed here, since
  // arguments are evaluated before the call.
  return uint32_t(std::min<uint64_t>(count, in.remaining() / entryBytes));
}

// The key for struct requests, which name the object itself.
const void* ObjectAddress(const VxObjectBase* object) { return object; }

// The key for array requests, which name the array record and not the collector object that holds
// it.
const void* HeldArray(const VxObjectBase* object) {
  // A holder whose record is gone holds no array, whatever address is asked for.
  return object->objectKind == OBJECT_KIND_ARRAY_HOLDER ? static_cast<const GCArrayThing*>(object)->array : nullptr;
}

// The registered objects at the request's addresses, in request order: the addresses are sorted
// so that one walk of the collector's table answers the whole request.
std::vector<VxObjectBase*> FindAll(const std::vector<uint64_t>& addresses, const void* (*keyOf)(const VxObjectBase*)) {
  std::vector<uintptr_t> sorted(addresses.begin(), addresses.end());
  std::sort(sorted.begin(), sorted.end());
  // Starts all null, and slot k belongs to sorted[k].
  std::vector<VxObjectBase*> found(sorted.size());
  Value_GCFindRegisteredObjects(keyOf, sorted.data(), int32_t(sorted.size()), found.data());
  std::vector<VxObjectBase*> inOrder(addresses.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    // Equal addresses all land on the first slot of their run: for {30, 10, 30}, sorted to {10,
    // 30, 30}, both 30s read slot 1. This relies on the walk filling that first slot.
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), uintptr_t(addresses[i]));
    inOrder[i] = found[size_t(at - sorted.begin())];
  }
  return inOrder;
}

// The kind numbers belong to the packet format. Debug_SetValue hands the same field to the setter,
// so renumbering here alone would make reads and writes disagree.
void WriteDsContents(DebugReply& reply, uint32_t kind, int32_t index, int32_t start) {
  switch (kind) {
    case 0: Debug_WriteList(reply, index, start); break;
    case 1: Debug_WriteMap(reply, index, start); break;
    case 2: Debug_WriteStack(reply, index, start); break;
    case 3: Debug_WriteQueue(reply, index, start); break;
    case 4: Debug_WritePriority(reply, index, start); break;
    case 5: Debug_WriteGrid(reply, index, start); break;
    default: break;
  }
}

// The texture an image request names, null when there is none; *surfaceId gets the surface id
// written back (-1 for a texture).
GPUTexture* ImageTexture(int32_t id, bool isTexture, int32_t* textureIndex, int32_t* surfaceId) {
  if (isTexture) {
    *textureIndex = id;
    *surfaceId = -1;
    // The id is used as a table index, so the range test has to come before the lookup.
    return id >= 0 && id < Graphics_TextureTableCount() ? GR_Texture_GetGPUTexture(id) : nullptr;
  }
  const SurfaceEntry* surface = Surface_Get(id);
  // Leaves both outputs as the caller set them, which is -1 in Debug_ReadImages.
  if (surface == nullptr) return nullptr;
  *textureIndex = surface->texture;
  *surfaceId = id;
  return GR_Texture_GetGPUTexture(surface->texture);
}

}  // namespace

void Debug_ReadInstances(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  std::optional<ErrorSuppressionScope> quiet;
  // The optional lets a scope opened under a condition last until the function returns.
  if (mainThread) quiet.emplace();
  const uint32_t count = CountOf(in, in.U32(), 4);
  reply.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t id = in.S32();
    reply.U32(uint32_t(id));
    // The built-in fields are read through their getters: off the main thread every id is absent.
    CInstance* instance = mainThread && id >= 0 ? Instance_FindById(id) : nullptr;
    if (instance == nullptr) {
      reply.U32(0);
      continue;
    }
    reply.U32(1);
    Debug_WriteInstance(reply, instance);
  }
}

void Debug_ReadStructs(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  std::optional<ErrorSuppressionScope> quiet;
  if (mainThread) quiet.emplace();
  const uint32_t count = CountOf(in, in.U32(), 8);
  reply.U32(count);
  // All addresses are taken out of the packet before the first is answered, because FindAll
  // resolves them in one go.
  std::vector<uint64_t> addresses(count);
  for (uint64_t& a : addresses) a = in.U64();
  // Members are read through their accessors: off the main thread every address is absent.
  const std::vector<VxObjectBase*> objects =
      mainThread ? FindAll(addresses, ObjectAddress) : std::vector<VxObjectBase*>(count, nullptr);
  for (uint32_t i = 0; i < count; ++i) {
    reply.U64(addresses[i]);
    VxObjectBase* object = objects[i];
    if (object == nullptr || object->objectKind < 0 || object->objectKind >= OBJECT_KIND_COUNT) {
      reply.U32(0);
      continue;
    }
    reply.U32(1);
    Debug_WriteStructMembers(reply, object, true);
  }
}

void Debug_ReadStateReport(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  const uint32_t flags = in.U32();
  // Read once, so that the word sent first and the layout that follows it agree.
  const bool paused = Debug_Link().paused;
  std::optional<ErrorSuppressionScope> quiet;
  if (mainThread) quiet.emplace();
  reply.U32(paused ? 1 : 0);
  if (paused) {
    Debug_WriteMemoryFigures(reply);
    // The self instance's built-in fields go through their getters: main thread only.
    Debug_WriteState(reply, mainThread ? flags : flags & ~kStateSelfInstance);
  } else {
    Debug_WriteStateIdle(reply, flags);
  }
}

void Debug_ReadArrays(DebugReply& reply, DebugPacketReader& in) {
  // An entry is an 8-byte address and a 4-byte start.
  const uint32_t count = CountOf(in, in.U32(), 12);
  reply.U32(count);
  std::vector<uint64_t> addresses(count);
  for (uint64_t& a : addresses) {
    a = in.U64();
    in.S32();  // the start is not used: every element is sent
  }
  const std::vector<VxObjectBase*> holders = FindAll(addresses, HeldArray);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t address = addresses[i];
    reply.U64(address);
    // Only a cast so far. The address is not read through until a registered holder is known to
    // point at it.
    const auto* array = reinterpret_cast<const ScriptArray*>(uintptr_t(address));
    const VxObjectBase* holder = holders[i];
    // The holder test must stay first: it keeps an unknown address from being dereferenced. A
    // negative length counts as empty.
    const int32_t n = holder != nullptr && array->elements != nullptr ? std::max(array->length, 0) : 0;
    // The element count goes out twice around a 0, so an absent array is three zeros.
    reply.U32(uint32_t(n));
    reply.U32(0);
    reply.U32(uint32_t(n));
    for (int32_t e = 0; e < n; ++e) Debug_WriteValue(reply, &array->elements[e]);
  }
}

void Debug_ReadDataStructures(DebugReply& reply, DebugPacketReader& in) {
  const uint32_t count = CountOf(in, in.U32(), 12);
  reply.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t kind = in.U32();
    const int32_t index = in.S32();
    const int32_t start = in.S32();
    reply.U32(kind);
    reply.U32(uint32_t(index));
    // The echo turns a negative start into 0, but the writer gets the raw value, since -1 asks for
    // the whole of a small list or grid.
    reply.U32(uint32_t(std::max(start, 0)));
    WriteDsContents(reply, kind, index, start);
  }
}

void Debug_ReadBuffers(DebugReply& reply, DebugPacketReader& in) {
  const int32_t asked = in.S32();
  // The count is signed here, so zero and negative requests are answered with an empty reply.
  const uint32_t count = asked > 0 ? CountOf(in, uint32_t(asked), 8) : 0;
  reply.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t index = in.S32();
    const uint32_t page = in.U32();
    reply.U32(uint32_t(index));
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr) {
      // This word takes the place of the size, and none of the other header words follow it.
      reply.U32(0xFFFFFFFFu);
      continue;
    }
    const int32_t size = std::max(buffer->m_Size, 0);
    // Widened first, because a page such as 0xFFFFFFFF times 1024 does not fit in 32 bits.
    int64_t offset = int64_t(page) * kBufferPage;
    // A page past the end becomes the last one: for 2500 bytes and page 9, 9216 becomes 2499 /
    // 1024 * 1024 = 2048. Using size - 1 makes a buffer of exactly 2048 bytes end on page 1 and
    // not on an empty page 2.
    if (offset >= size) offset = size > 0 ? int64_t((size - 1) / kBufferPage) * kBufferPage : 0;
    const int32_t n = int32_t(std::clamp<int64_t>(size - offset, 0, kBufferPage));
    reply.U32(uint32_t(size));
    reply.U32(uint32_t(buffer->m_Kind));
    reply.U32(uint32_t(buffer->m_Alignment));
    reply.U32(uint32_t(buffer->m_Position));
    reply.U32(uint32_t(offset));
    reply.U32(uint32_t(n));
    if (n > 0 && buffer->m_pData != nullptr) reply.Raw(buffer->m_pData + offset, size_t(n));
  }
}

void Debug_SetValue(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  const uint32_t kind = in.U32();
  const int32_t index = in.S32();
  const int32_t position = in.S32();
  const int32_t row = in.S32();
  const uint32_t type = in.U32();
  // Off the main thread the fields are read past and nothing is made or stored: the value pools
  // and the collector's write barrier are the main thread's.
  RValue value;
  // Gives the release at the end something valid to look at when no text is made.
  Value_InitUndefined(&value);
  if (type == 1) {
    // Read on either thread, so that the reader moves past the field.
    const std::string text = in.Text();
    if (mainThread) Value_RValueInitStringBytes(&value, text.c_str(), uint32_t(text.size()));
  } else {
    value.kind = KIND_REAL;
    value.flags = 0;
    value.real = in.F64();
  }
  // A request cut short stores nothing.
  const bool stored = mainThread && !in.failed() && Debug_SetDsElement(kind, index, position, row, &value);
  // Drops this function's own reference whether or not the value was stored.
  RValue_ReleaseIfRef(&value);
  reply.U32(stored ? 1 : 0);
}

void Debug_ReadImages(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  const int32_t asked = in.S32();
  const uint32_t count = asked > 0 ? CountOf(in, uint32_t(asked), 8) : 0;
  reply.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t id = in.S32();
    const bool isTexture = in.U32() != 0;
    int32_t textureIndex = -1;
    int32_t surfaceId = -1;
    // Pixels come back through the graphics context, which is the main thread's.
    GPUTexture* texture =
        Graphics_DeviceReady() && mainThread ? ImageTexture(id, isTexture, &textureIndex, &surfaceId) : nullptr;
    std::vector<uint8_t> pixels;
    if (texture != nullptr && texture->format == kRgba8 && texture->width > 0 && texture->height > 0) {
      pixels = isTexture ? Graphics::ReadTextureRect(texture, 0, 0, texture->width, texture->height)
                         : Graphics::ReadTextureRegion(texture, 0, 0, texture->width, texture->height);
    }
    // Widened before multiplying; a 2 by 2 image gives 16.
    const size_t bytes = texture != nullptr ? size_t(texture->width) * size_t(texture->height) * 4 : 0;
    // A readback that is missing or of the wrong length is refused whole. The single -1 sits where
    // the texture index would, so the reader can tell that no size or pixels follow.
    if (pixels.empty() || pixels.size() != bytes) {
      reply.S32(-1);
      continue;
    }
    reply.S32(textureIndex);
    reply.S32(surfaceId);
    reply.U32(uint32_t(texture->width));
    reply.U32(uint32_t(texture->height));
    reply.U32(uint32_t(bytes));
    reply.Raw(pixels.data(), pixels.size());
  }
}

}  // namespace bw

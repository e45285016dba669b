#include "runner/debug/debugger/debugger_state_writer.h"

#include <algorithm>
#include <cstdlib>

#include "runner/debug/debugger/debugger_ds_writer.h"
#include "runner/debug/debugger/debugger_link_state.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/debug/debugger/debugger_object_writer.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_value_writer.h"
#include "runner/interp/interp_frame.h"
#include "runner/base/debug_messages.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/io/buffer.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/value_cell.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

constexpr int32_t kCallRecordsPerRun = 100;
constexpr uint32_t kGraphicsCounterWords = 40;
constexpr uint32_t kGraphicsLayerCounters = 37;

uint64_t CodeIdentity(const VMBuffer* code) {
  return code != nullptr ? uint64_t(reinterpret_cast<uintptr_t>(code->bytecode)) : 0;
}

// count values of the run's argument stack from `base`; slots outside the stack are not read.
void WriteArguments(DebugReply& reply, const VM_Frame* frame, int32_t base, int32_t count) {
  const bool inside = frame->argStack != nullptr && base >= 0 && count >= 0 && int64_t(base) + count <= frame->argStackSize;
  if (!inside) {
    reply.U32(0);
    return;
  }
  reply.U32(uint32_t(count));
  for (int32_t i = 0; i < count; ++i) Debug_WriteValue(reply, &frame->argStack[base + i]);
}

// The guard word opens every call record; any other word means the interpreter's stack is
// corrupt, and nothing read from it could be trusted.
void CheckGuard(const VMCallRecord* record) {
  if (record->guard != kCallRecordGuard) std::abort();
}

}  // namespace

void Debug_WriteCallStack(DebugReply& reply, VM_Frame* frame, bool enabled) {
  if (!enabled) {
    reply.U32(0xFFFFFFFFu);
    return;
  }
  if (frame != nullptr) WriteArguments(reply, frame, frame->argBase, frame->argCount);
  else reply.U32(0);
  const size_t countAt = reply.size();
  reply.U32(0);
  uint32_t entries = 0;
  for (VM_Frame* f = frame; f != nullptr; f = f->outer) {
    if (f != frame) {
      reply.U64(CodeIdentity(f->code));
      reply.U32(uint32_t(f->ip));
      Debug_WriteSelfOrOther(reply, f->self);
      Debug_WriteSelfOrOther(reply, f->other);
      WriteArguments(reply, f, f->argBase, f->argCount);
      Debug_WriteObjectMembers(reply, f->locals, true);
      ++entries;
    }
    int32_t records = 0;
    for (const VMCallRecord* r = f->current; r != nullptr && records < kCallRecordsPerRun; r = r->outer, ++records) {
      CheckGuard(r);
      if (r->callerCode == nullptr) break;
      reply.U64(CodeIdentity(r->callerCode));
      reply.U32(uint32_t(r->callerIp));
      Debug_WriteSelfOrOther(reply, r->callerSelf);
      Debug_WriteSelfOrOther(reply, r->callerOther);
      WriteArguments(reply, f, r->callerArgBase, r->callerArgCount);
      Debug_WriteObjectMembers(reply, r->callerLocals, true);
      ++entries;
    }
  }
  reply.PatchU32(countAt, entries);
}

void Debug_WriteState(DebugReply& reply, uint32_t flags) {
  VM_Frame* frame = VM_CurrentFrame;
  if (frame != nullptr) {
    reply.U64(CodeIdentity(frame->code));
    reply.U32(uint32_t(frame->ip));
    Debug_WriteSelfOrOther(reply, frame->self);
    Debug_WriteSelfOrOther(reply, frame->other);
    Debug_WriteObjectMembers(reply, frame->locals, (flags & 0x10) != 0);
    if ((flags & kStateSelfInstance) != 0 && frame->self != nullptr && frame->self->objectKind == OBJECT_KIND_INSTANCE) {
      reply.U32(1);
      Debug_WriteInstance(reply, frame->self);
    } else {
      reply.U32(0);
    }
    Debug_WriteCallStack(reply, frame, (flags & 0x40) != 0);
  } else {
    reply.U64(0xFFFFFFFFFFFFFFFFull);
  }
  Debug_WriteGlobals(reply, (flags & 0x08) != 0);
  Debug_WriteOutputText(reply);
  Debug_WriteDsCounts(reply);
  Debug_WriteInstanceList(reply, (flags & 0x01) != 0);
  if ((flags & 0x02) != 0) {
    // The graphics layer's own block (the pending render states it hands the debugger), then the
    // draws and batch flushes of the frame, then the closing 0.
    reply.U32(kGraphicsCounterWords);
    uint8_t layer[kGraphicsLayerCounters * 4] = {};
    IBuffer block(layer, int32_t(sizeof layer), 0, 1, false);
    Graphics_RenderStates().WriteToBuffer(&block);
    reply.Raw(layer, sizeof layer);
    reply.U32(uint32_t(bw::Graphics_FrameBatchCount()));
    reply.U32(uint32_t(Graphics_VertexBatchFlushCount()));
    reply.U32(0);
  } else {
    reply.U32(0);
  }
  Debug_WriteGraphicsResources(reply, (flags & 0x04) != 0);
  Debug_WriteErrorText(reply);
}

void Debug_WriteStateIdle(DebugReply& reply, uint32_t flags) {
  Debug_WriteGlobals(reply, (flags & 0x08) != 0);
  Debug_WriteDsCounts(reply);
  Debug_WriteInstanceList(reply, (flags & 0x01) != 0);
}

void Debug_WriteGraphicsResources(DebugReply& reply, bool enabled) {
  const size_t at = reply.size();
  reply.U32(0);
  reply.U32(0);
  if (!enabled) return;
  uint32_t textures = 0;
  const int32_t count = Graphics_TextureTableCount();
  for (int32_t i = 0; i < count; ++i) {
    const TextureEntry* e = GR_Texture_GetEntry(i);
    if (e == nullptr || e->inUse == 0) continue;
    reply.S32(i);
    ++textures;
  }
  uint32_t surfaces = 0;
  for (int32_t id : Graphics_SurfaceIds()) {
    const SurfaceEntry* s = Surface_Get(id);
    if (s == nullptr) continue;
    reply.S32(id);
    reply.S32(s->texture);
    ++surfaces;
  }
  reply.PatchU32(at, textures);
  reply.PatchU32(at + 4, surfaces);
}

void Debug_WriteErrorText(DebugReply& reply) {
  DebugLinkState& link = Debug_Link();
  reply.Text(link.hasPendingError ? link.pendingError.c_str() : "");
  link.pendingError.clear();
  link.hasPendingError = false;
}

void Debug_WriteMemoryFigures(DebugReply& reply) {
  const int64_t pools = MemoryManager::BucketBytes() + ValueSlotPool_FreeBytes();
  // Memory in use leaves out the link's own buffers: the server's receive buffer, this reply and
  // the output capture.
  constexpr int64_t kServerReceiveBuffer = 65536;
  const int64_t inUse = Value_MemoryManagerTotals().used - pools - kServerReceiveBuffer -
                        int64_t(reply.bytes.capacity()) - int64_t(Base_DebugCaptureCapacity());
  reply.U32(uint32_t(std::max<int64_t>(inUse, 0)));
  reply.U64(uint64_t(pools));
}

}  // namespace bw

#pragma once
// The state blocks the IDE asks for: the call stack of a stopped script with its arguments and
// locals, the paused state (the stopped run, globals, captured output, container counts, the
// instance list, graphics counters and resources, the pending error) and the running state.
//
// Flag bits of the state request: 0 instance list, 1 graphics counters, 2 graphics resources,
// 3 globals, 4 locals of the current run, 5 built-in variables of its self instance, 6 call
// stack.

#include <cstdint>

struct VM_Frame;

namespace bw {

class DebugReply;

// The call stack from `frame` out: u32 0xFFFFFFFF alone when not enabled.
void Debug_WriteCallStack(DebugReply& reply, VM_Frame* frame, bool enabled);
// The state request's bit for the built-in variables of the stopped run's self instance.
constexpr uint32_t kStateSelfInstance = 0x20;

// The pending runtime error text (the empty text when none), which is then cleared.
void Debug_WriteErrorText(DebugReply& reply);
// u32 memory in use (less the pools and the link's own buffers) and u64 pool bytes.
void Debug_WriteMemoryFigures(DebugReply& reply);

// The paused state. The caller keeps runtime errors met while it is written from being reported.
void Debug_WriteState(DebugReply& reply, uint32_t flags);
// The running state: globals, container counts and the instance list.
void Debug_WriteStateIdle(DebugReply& reply, uint32_t flags);
// u32 t, u32 s, then every texture index in use and every surface with its colour texture; two
// zeros when not enabled.
void Debug_WriteGraphicsResources(DebugReply& reply, bool enabled);

}  // namespace bw

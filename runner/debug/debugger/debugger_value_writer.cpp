#include "runner/debug/debugger/debugger_value_writer.h"

#include "runner/debug/debugger/debugger_packet.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/string_values.h"

namespace bw {

void Debug_WriteValue(DebugReply& reply, const RValue* value) {
  reply.U32(value->kind);
  switch (value->kind & 0x0FFFFFFFu) {
    case KIND_REAL: case KIND_BOOL: reply.F64(value->real); break;
    case KIND_STRING: reply.Text(value->str != nullptr ? value->str->text : nullptr); break;
    case KIND_ARRAY: case KIND_PTR: case KIND_INT64: case KIND_REF:
      reply.U64(uint64_t(value->i64));
      break;
    case KIND_OBJECT:
      reply.U64(uint64_t(reinterpret_cast<uintptr_t>(value->obj)));
      reply.S32(value->obj != nullptr ? value->obj->objectKind : 0);
      break;
    case KIND_INT32: reply.S32(value->i32); break;
    default: break;
  }
}

}  // namespace bw

#pragma once
// The buffer built-ins of io (registered by Buffer_RegisterBuiltins,
// runner/graphics/buffer_builtins_register.h, in this order of the table).

#include "runner/value/heap/rvalue.h"

class IBuffer;

namespace bw {
// The buffer argument of a buffer built-in, through the handle reader; null (after "Illegal Buffer
// Index %d" when report) when the index holds no buffer. The index read goes to *indexOut.
IBuffer* Io_BufferBuiltinArg(RValue* args, int i, int32_t* indexOut = nullptr, bool report = true);

void Io_Builtin_buffer_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_delete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_write(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_read(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_poke(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_peek(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_seek(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_save(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_save_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_load(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_load_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_load_partial(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_copy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_copy_stride(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_get_type(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_get_alignment(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_fill(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_get_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_tell(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_resize(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_md5(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_sha1(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_crc32(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_base64_encode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_base64_decode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_base64_decode_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_sizeof(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_get_address(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_set_used_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_compress(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Io_Builtin_buffer_decompress(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// Not a built-in: what a damaged zlib stream in a buffer still holds, for the game's reading of a
// damaged save. A new buffer of the source's kind with the bytes the stream inflates to before its
// fault (all of them when it is whole), its reference in `result`; -1 when nothing inflates or
// the buffer does not exist.
void Io_BufferDecompressSoundPart(RValue& result, const RValue& buffer);
}  // namespace bw

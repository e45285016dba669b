// Registration of the buffer built-ins, in their order of the table: io's, the asynchronous saves
// and loads of runner/async, and the surface and vertex-buffer transfers of this folder.
#include "runner/graphics/buffer_builtins_register.h"

#include "runner/async/async_buffer_io.h"
#include "runner/graphics/buffer_surface_builtins.h"
#include "runner/io/buffer_builtins.h"
#include "runner/io/buffer_table.h"
#include "runner/io/mutex.h"
#include "runner/value/objects/function_registry.h"

// Prepares what the buffer routines share, the mutex and the buffer table's state, and only then
// makes the routines known by name, so that none can be looked up before its groundwork is there.
void bw::Buffer_RegisterBuiltins() {
  // The null test keeps a mutex that already exists. Without it a second call would put a new one
  // in its place, leaking the first while another thread might still hold it.
  if (g_pBufferMutex == nullptr) g_pBufferMutex = new Mutex("g_pBufferMutex");
  // Called for its side effect alone: the returned pointer is dropped.
  bw::Buffer_Get(-1);  // makes "Buffer_Alloc"
  // One row of the table. argc has to cover the highest argument the routine reads, because the
  // routines of this folder leave their own count parameter unnamed and index args directly. For
  // example, buffer_copy_from_vertex_buffer reads args 0 to 4 and is listed with 5.
  struct Entry {
    const char* name;
    BuiltinRoutine routine;
    int argc;
  };
  // A row put in the middle moves the index of each row after it, while a row added at the end
  // leaves the earlier indexes alone. The names are string literals, so their pointers stay valid
  // for the whole run.
  static const Entry kTable[] = {
      {"buffer_create", bw::Io_Builtin_buffer_create, 3},
      {"buffer_delete", bw::Io_Builtin_buffer_delete, 1},
      {"buffer_write", bw::Io_Builtin_buffer_write, 3},
      {"buffer_read", bw::Io_Builtin_buffer_read, 2},
      {"buffer_poke", bw::Io_Builtin_buffer_poke, 4},
      {"buffer_peek", bw::Io_Builtin_buffer_peek, 3},
      {"buffer_seek", bw::Io_Builtin_buffer_seek, 3},
      {"buffer_save", bw::Io_Builtin_buffer_save, 2},
      {"buffer_save_ext", bw::Io_Builtin_buffer_save_ext, 4},
      {"buffer_load", bw::Io_Builtin_buffer_load, 1},
      {"buffer_load_ext", bw::Io_Builtin_buffer_load_ext, 3},
      {"buffer_load_partial", bw::Io_Builtin_buffer_load_partial, 5},
      {"buffer_save_async", bw::Async_Builtin_buffer_save_async, 4},
      {"buffer_load_async", bw::Async_Builtin_buffer_load_async, 4},
      {"buffer_async_group_begin", bw::Async_Builtin_buffer_async_group_begin, 1},
      {"buffer_async_group_end", bw::Async_Builtin_buffer_async_group_end, 0},
      {"buffer_async_group_option", bw::Async_Builtin_buffer_async_group_option, 2},
      {"buffer_copy", bw::Io_Builtin_buffer_copy, 5},
      {"buffer_copy_stride", bw::Io_Builtin_buffer_copy_stride, 8},
      {"buffer_exists", bw::Io_Builtin_buffer_exists, 1},
      {"buffer_get_type", bw::Io_Builtin_buffer_get_type, 1},
      {"buffer_get_alignment", bw::Io_Builtin_buffer_get_alignment, 1},
      {"buffer_fill", bw::Io_Builtin_buffer_fill, 5},
      {"buffer_get_size", bw::Io_Builtin_buffer_get_size, 1},
      {"buffer_tell", bw::Io_Builtin_buffer_tell, 1},
      {"buffer_resize", bw::Io_Builtin_buffer_resize, 2},
      {"buffer_md5", bw::Io_Builtin_buffer_md5, 3},
      {"buffer_sha1", bw::Io_Builtin_buffer_sha1, 3},
      {"buffer_crc32", bw::Io_Builtin_buffer_crc32, 3},
      {"buffer_base64_encode", bw::Io_Builtin_buffer_base64_encode, 3},
      {"buffer_base64_decode", bw::Io_Builtin_buffer_base64_decode, 1},
      {"buffer_base64_decode_ext", bw::Io_Builtin_buffer_base64_decode_ext, 3},
      {"buffer_sizeof", bw::Io_Builtin_buffer_sizeof, 1},
      {"buffer_get_address", bw::Io_Builtin_buffer_get_address, 1},
      {"buffer_get_surface", bw::Graphics_Builtin_buffer_get_surface, 3},
      {"buffer_get_surface_depth", bw::Graphics_Builtin_buffer_get_surface_depth, 3},
      {"buffer_set_surface", bw::Graphics_Builtin_buffer_set_surface, 3},
      {"buffer_set_surface_depth", bw::Graphics_Builtin_buffer_set_surface_depth, 3},
      {"buffer_set_used_size", bw::Io_Builtin_buffer_set_used_size, 2},
      {"buffer_create_from_vertex_buffer", bw::Graphics_Builtin_buffer_create_from_vertex_buffer, 3},
      {"buffer_create_from_vertex_buffer_ext", bw::Graphics_Builtin_buffer_create_from_vertex_buffer_ext, 5},
      {"buffer_copy_from_vertex_buffer", bw::Graphics_Builtin_buffer_copy_from_vertex_buffer, 5},
      {"buffer_compress", bw::Io_Builtin_buffer_compress, 3},
      {"buffer_decompress", bw::Io_Builtin_buffer_decompress, 1},
  };
  // Goes front to back, which is what makes the row order the registration order.
  for (const Entry& e : kTable) bw::Function_Add(e.name, e.routine, e.argc);
}

// The zip library, opened the first time an archive is read or written (platform/lazy_library.h):
// linked at start-up it brings in the crypto library, the largest the runner would otherwise map
// and relocate before its first frame. Each function the runner calls is defined here and
// forwards to the library's own; a system without the library fails at that first call, with the
// loader's text, instead of failing to start any game.
#include <zip.h>

#include "platform/lazy_library.h"

namespace bw {
namespace {

// The soname of the libzip 1.x whose header this file is compiled with.
host::LazyLibrary g_zip("libzip.so.4");

}  // namespace
}  // namespace bw

#define BW_ZIP_CALL(result, name, params, args) \
  BW_LAZY_LIBRARY_CALL(bw::g_zip, result, name, params, args)

BW_ZIP_CALL(zip_t*, zip_open, (const char* path, int flags, int* error), (path, flags, error))
BW_ZIP_CALL(zip_t*, zip_open_from_source, (zip_source_t* source, int flags, zip_error_t* error),
            (source, flags, error))
BW_ZIP_CALL(int, zip_close, (zip_t* archive), (archive))
BW_ZIP_CALL(void, zip_discard, (zip_t* archive), (archive))
BW_ZIP_CALL(void, zip_error_init, (zip_error_t* error), (error))
BW_ZIP_CALL(void, zip_error_fini, (zip_error_t* error), (error))
BW_ZIP_CALL(zip_int64_t, zip_get_num_entries, (zip_t* archive, zip_flags_t flags), (archive, flags))
BW_ZIP_CALL(const char*, zip_get_name, (zip_t* archive, zip_uint64_t index, zip_flags_t flags),
            (archive, index, flags))
BW_ZIP_CALL(int, zip_stat_index, (zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st),
            (archive, index, flags, st))
BW_ZIP_CALL(zip_file_t*, zip_fopen_index, (zip_t* archive, zip_uint64_t index, zip_flags_t flags),
            (archive, index, flags))
BW_ZIP_CALL(zip_int64_t, zip_fread, (zip_file_t* file, void* buffer, zip_uint64_t bytes), (file, buffer, bytes))
BW_ZIP_CALL(int, zip_fclose, (zip_file_t* file), (file))
BW_ZIP_CALL(zip_int64_t, zip_file_add, (zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags),
            (archive, name, source, flags))
BW_ZIP_CALL(int, zip_set_file_compression, (zip_t* archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
            (archive, index, method, level))
BW_ZIP_CALL(zip_source_t*, zip_source_buffer, (zip_t* archive, const void* data, zip_uint64_t bytes, int freeAfter),
            (archive, data, bytes, freeAfter))
BW_ZIP_CALL(zip_source_t*, zip_source_buffer_create,
            (const void* data, zip_uint64_t bytes, int freeAfter, zip_error_t* error), (data, bytes, freeAfter, error))
BW_ZIP_CALL(int, zip_source_open, (zip_source_t* source), (source))
BW_ZIP_CALL(int, zip_source_close, (zip_source_t* source), (source))
BW_ZIP_CALL(void, zip_source_free, (zip_source_t* source), (source))
BW_ZIP_CALL(void, zip_source_keep, (zip_source_t* source), (source))
BW_ZIP_CALL(zip_int64_t, zip_source_read, (zip_source_t* source, void* buffer, zip_uint64_t bytes),
            (source, buffer, bytes))
BW_ZIP_CALL(int, zip_source_seek, (zip_source_t* source, zip_int64_t offset, int whence), (source, offset, whence))
BW_ZIP_CALL(zip_int64_t, zip_source_tell, (zip_source_t* source), (source))

// Zip built-ins over libzip, the buffer table, asynchronous buffer loads and saves and the job
// manager. libzip reads and writes archives in memory (its buffer sources), so the bytes move
// between steps in runner buffers.
#include "runner/async/zip_builtins.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "runner/async/async_buffer_io.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/job_manager.h"
#include "runner/ds/ds_access.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/io/zip_archive.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Reports the end of a zip operation to scripts as event 72. The id is the one the script got when
// it started the operation; the status is 0 for success and -1 for failure.
void PostStatus(int32_t id, double status) {
  Async_PostEvent(bw::ds_access::MapFromTriples(2, "id", static_cast<double>(id), nullptr, "status",
                                          status, nullptr),
                  72);
}

// Gives back one use of a buffer. An index whose buffer no longer exists is passed over, so
// callers need not check first. Each call must match one use taken earlier; a count below zero is
// logged.
void DropUse(int32_t index) {
  if (IBuffer* b = Buffer_Get(index))
    if (--b->m_UserCount < 0) Console_DebugPrintf("Decrementing buffer ref count to less than zero\n");
}

// ---- asynchronous extraction ----

struct UnzipRequest {
  std::string archive, folder;
  int32_t archiveBuffer = -1;
  int32_t id = -1;
  struct File {
    std::string path;
    // -1 when the entry could not be read; it stays in the list so that it counts as a failed
    // write.
    int32_t buffer;
  };
  std::vector<File> files;
  // Writes not yet ended. Whoever takes it from 1 to 0 finishes the request.
  std::atomic<int32_t> pendingWrites{0};
  // Starts at 0 and is only ever set to -1, so one failed entry makes the whole extraction report
  // failure even if later entries succeed.
  std::atomic<int32_t> status{0};
};

// Deletes the request, so it must run once and the caller may not touch r afterwards.
void FinishUnzip(UnzipRequest* r) {
  PostStatus(r->id, r->status.load());
  for (const auto& f : r->files) Buffer_Free(f.buffer);
  delete r;
}

// Runs when the save of one extracted file has ended. In the save record a status of 0 means
// failure, whereas in the request 0 means success. A buffer that vanished during the write also
// counts as a failure.
int32_t OnUnzipEntrySaved(HTTP_REQ_CONTEXT* record, void* userData, int32_t*) {
  auto* save = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
  auto* r = static_cast<UnzipRequest*>(userData);
  AsyncFileEntry* e = save->files;
  if (e) {
    IBuffer* b = Buffer_Get(e->buffer);
    if (save->status == 0) {
      Console_DebugPrintf("Couldn't write file: %s\n", e->name.c_str());
      if (!b)
        Console_DebugPrintf("Couldn't write file: %s - buffer %d no longer exists\n",
                                 e->name.c_str(), e->buffer);
      r->status = -1;
    } else if (!b) {
      Console_DebugPrintf("File %s written, but buffer %d no longer exists\n", e->name.c_str(),
                               e->buffer);
      r->status = -1;
    }
    DropUse(e->buffer);
  }
  // fetch_sub returns the value before the subtraction. With three files the callbacks see 3, 2
  // and 1, and the one that sees 1 ends the request, in whatever order the writes complete.
  if (r->pendingWrites.fetch_sub(1) == 1) FinishUnzip(r);
  return 0;
}

void WriteUnzippedFiles(void* context) {
  auto* r = static_cast<UnzipRequest*>(context);
  // Set to the full number before the first save is started, because completed saves subtract from
  // it.
  r->pendingWrites = static_cast<int32_t>(r->files.size());
  if (r->files.empty()) {
    // Nothing to write: the request still ends with its event, so a script waiting for it
    // is told.
    FinishUnzip(r);
    return;
  }
  for (size_t i = 0; i < r->files.size(); ++i) {
    const auto& f = r->files[i];
    int32_t id = f.buffer < 0 ? -1
                              : Buffer_SaveAsync(f.buffer, f.path.c_str(), 0, -1, OnUnzipEntrySaved,
                                                 r, nullptr, false, "");
    if (id < 0) {
      r->status = -1;
      if (r->pendingWrites.fetch_sub(1) == 1) FinishUnzip(r);
    }
  }
}

// Unpacks the loaded archive into one buffer per entry and leaves the writing to a second job. A
// missing archive buffer, a source that cannot be made and an archive that cannot be opened all
// end in the same branch, which posts -1 and deletes the request.
void ExtractJob(void* context) {
  auto* r = static_cast<UnzipRequest*>(context);
  IBuffer* archive = Buffer_Get(r->archiveBuffer);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source =
      archive ? zip_source_buffer_create(archive->m_pData, static_cast<zip_uint64_t>(archive->m_UsedSize), 0, &error)
              : nullptr;
  zip_t* z = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!z) {
    // After a failed open the source still belongs to the caller; after a successful one the
    // archive owns it and zip_close releases it.
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    DropUse(r->archiveBuffer);
    Buffer_Free(r->archiveBuffer);
    Console_DebugPrintf("Unable to open %s for decompression\n", r->archive.c_str());
    PostStatus(r->id, -1);
    delete r;
    return;
  }
  zip_error_fini(&error);
  zip_int64_t count = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    std::string path = r->folder + "/" + name;
    // Entry names come from the archive and may contain parts such as "..". For folder "a/b" and
    // entry "../x" the path is "a/b/../x", which lies outside the folder, so the entry is passed
    // over without making the extraction fail.
    if (!Zip_IsPathInside(r->folder.c_str(), path.c_str())) {
      Console_DebugPrintf("UNZIP: Suspicious zip entry file will be ignored: %s\n", path.c_str());
      continue;
    }
    zip_stat_t st;
    // Entries of size 0, which include folder entries, are passed over, so nothing is written for
    // them.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.size == 0) continue;
    int32_t buffer = -1;
    // Buffer sizes are 32-bit, so an entry above 2147483646 bytes is not opened. It then takes the
    // same failure path as a damaged one.
    zip_file_t* f = st.size <= static_cast<zip_uint64_t>(INT32_MAX - 1)
                        ? zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)
                        : nullptr;
    auto* bytes = f ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(st.size))) : nullptr;
    if (bytes && zip_fread(f, bytes, st.size) == static_cast<zip_int64_t>(st.size)) {
      buffer = Buffer_CreateFromMemory(bytes, static_cast<int32_t>(st.size), true, buffer_fixed, 1);
      // The memory now belongs to the new buffer. Clearing the pointer keeps the free below from
      // releasing it a second time.
      bytes = nullptr;
      // This use keeps the buffer for the save and is dropped in OnUnzipEntrySaved.
      if (IBuffer* b = Buffer_Get(buffer)) ++b->m_UserCount;
    } else {
      // A damaged entry is not written at all rather than written short.
      r->status = -1;
    }
    std::free(bytes);
    if (f) zip_fclose(f);
    if (buffer < 0)
      Console_DebugPrintf("Couldn't allocate buffer for file %s in zip %s\n", name,
                               r->archive.c_str());
    r->files.push_back({path, buffer});
  }
  zip_close(z);
  DropUse(r->archiveBuffer);
  Buffer_Free(r->archiveBuffer);
  // Marks the archive buffer as gone, since only the extracted entries are needed from here on.
  r->archiveBuffer = -1;
  if (!g_pJobManager || g_pJobManager->SubmitJob(WriteUnzippedFiles, 0, r, -1, nullptr, 0, true) < 0) {
    Console_DebugPrintf("Unable to start job to write files from zip %s\n", r->archive.c_str());
    r->status = -1;
    FinishUnzip(r);
  }
}

// Runs when the archive file has been read into its buffer, and passes the request on to
// ExtractJob. No job manager or a refused job counts as a failure just like a failed load.
int32_t OnArchiveLoaded(HTTP_REQ_CONTEXT* record, void* userData, int32_t*) {
  auto* load = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
  auto* r = static_cast<UnzipRequest*>(userData);
  IBuffer* b = Buffer_Get(r->archiveBuffer);
  bool failed = false;
  if (load->status == 0) {
    Console_DebugPrintf("Couldn't load zip file: %s\n", r->archive.c_str());
    failed = true;
  }
  if (!b) {
    Console_DebugPrintf("Couldn't load zip file: %s, as buffer %d no longer exists\n",
                             r->archive.c_str(), r->archiveBuffer);
    failed = true;
  }
  // The load's own use of the buffer ends here; the extraction keeps one more until it is done.
  if (!failed && (!g_pJobManager ||
                  g_pJobManager->SubmitJob(ExtractJob, 0, r, -1, nullptr, 0, false) < 0))
    failed = true;
  if (failed) {
    PostStatus(r->id, -1);
    // Two uses end here: the one of the load, and the one Zip_ExtractToFolderAsync took for an
    // extraction that will not run.
    DropUse(r->archiveBuffer);
    DropUse(r->archiveBuffer);
    Buffer_Free(r->archiveBuffer);
    delete r;
    return 0;
  }
  DropUse(r->archiveBuffer);
  return 0;
}

// ---- archives built by scripts ----

void EndSave(VxZipFile* zip, bool postFailure) {
  if (postFailure) PostStatus(zip->requestId, -1);
  DropUse(zip->workBuffer);
  DropUse(zip->outputBuffer);
  zip->saving = false;
  GlobalObjectContainer_Remove(zip);
}

// Runs when the finished archive has been written, or has failed to be. The two status fields have
// opposite meanings: a save status of 0 is a failure and sets the zip status to -1, which is then
// posted.
int32_t OnZipWritten(HTTP_REQ_CONTEXT* record, void* userData, int32_t*) {
  auto* save = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
  auto* zip = static_cast<VxZipFile*>(userData);
  bool present = Buffer_Get(zip->outputBuffer) != nullptr;
  if (save->status == 0) {
    Console_DebugPrintf("Couldn't write file: %s\n", zip->outputPath.c_str());
    if (!present)
      Console_DebugPrintf("Couldn't write file: %s - buffer %d no longer exists\n",
                               zip->outputPath.c_str(), zip->outputBuffer);
    zip->status = -1;
  } else if (!present) {
    Console_DebugPrintf("File %s written, but buffer %d no longer exists\n",
                             zip->outputPath.c_str(), zip->outputBuffer);
    zip->status = -1;
  }
  DropUse(zip->outputBuffer);  // the save's own use
  PostStatus(zip->requestId, zip->status == 0 ? 0 : -1);
  zip->saving = false;
  GlobalObjectContainer_Remove(zip);
  return 0;
}

void StartZipWrite(void* context) {
  auto* zip = static_cast<VxZipFile*>(context);
  // The write needs a use of its own, because the one from zip_save is dropped right after the
  // call. Of these two uses one is left, and OnZipWritten drops it, or EndSave if the save could
  // not start.
  if (IBuffer* out = Buffer_Get(zip->outputBuffer)) ++out->m_UserCount;
  int32_t id = Buffer_SaveAsync(zip->outputBuffer, zip->outputPath.c_str(), 0, -1, OnZipWritten,
                                zip, nullptr, false, "");
  DropUse(zip->outputBuffer);  // the build's use; the save copied the bytes
  if (id < 0) {
    zip->status = -1;
    EndSave(zip, true);
  }
}

// Packs the loaded source buffers into an archive in memory and copies it to the output buffer.
// Once the status is -1 the remaining archive steps are passed over, but the uses of the entry
// buffers are still dropped.
void BuildJob(void* context) {
  auto* zip = static_cast<VxZipFile*>(context);
  IBuffer* out = Buffer_Get(zip->outputBuffer);
  if (!Buffer_Get(zip->workBuffer) || !out) {
    Console_DebugPrintf("Couldn't save buffers for zip: %s\n", zip->outputPath.c_str());
    zip->status = -1;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = nullptr;
  zip_t* z = nullptr;
  if (zip->status == 0) {
    target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the source. The extra reference keeps the
    // written bytes alive so that they can be read back below.
    if (target) zip_source_keep(target);
    z = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!z) {
      Console_DebugPrintf("Couldn't start creation of zip: %s\n", zip->outputPath.c_str());
      zip->status = -1;
    }
  }
  if (z) {
    for (const VxZipFile::Entry& e : zip->entries) {
      IBuffer* b = Buffer_Get(e.buffer);
      if (!b) continue;
      // The source only points at the buffer's bytes, which libzip reads during zip_close. The
      // entry buffers must keep their use until then.
      zip_source_t* s = zip_source_buffer(z, b->m_pData, static_cast<zip_uint64_t>(b->m_UsedSize), 0);
      if (!s) continue;
      // With the overwrite flag, a later entry of the same name replaces the earlier one. On
      // success the archive owns the source; on failure it must be freed here.
      zip_int64_t index = zip_file_add(z, e.name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(s);
        continue;
      }
      // A level of 0 asks libzip for its default strength, and 1 to 9 go from fastest to smallest.
      zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFAULT,
                               static_cast<zip_uint32_t>(zip->level));
    }
    if (zip_close(z) != 0) {
      // A failed zip_close leaves the archive open, so it has to be discarded to release it.
      zip_discard(z);
      Console_DebugPrintf("Couldn't finish creation of zip: %s\n", zip->outputPath.c_str());
      zip->status = -1;
    } else if (zip_source_open(target) == 0) {
      // The size is found by moving to the end and asking for the position: an archive of 300
      // bytes gives 300. The position must go back to 0 before the read.
      zip_source_seek(target, 0, SEEK_END);
      zip_int64_t size = zip_source_tell(target);
      zip_source_seek(target, 0, SEEK_SET);
      std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
      if (size > 0) zip_source_read(target, bytes.data(), static_cast<zip_uint64_t>(size));
      zip_source_close(target);
      out->Seek(buffer_seek_start, 0);
      out->WriteBlock(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
    }
  }
  if (target) zip_source_free(target);
  zip_error_fini(&error);
  // These are the uses the loads took, kept until the archive no longer needs the bytes.
  for (const VxZipFile::Entry& e : zip->entries) DropUse(e.buffer);
  if (zip->status == 0 &&
      (!g_pJobManager || g_pJobManager->SubmitJob(StartZipWrite, 0, zip, -1, nullptr, 0, true) < 0)) {
    Console_DebugPrintf("Unable to start job to write zip file %s\n", zip->outputPath.c_str());
    zip->status = -1;
  }
  if (zip->status != 0) EndSave(zip, true);
}

// Runs once for each source file whose load was started. A failed load marks the save as failed,
// but nothing is ended until the last load is in, since the others still refer to the zip object.
int32_t OnZipSourceLoaded(HTTP_REQ_CONTEXT* record, void* userData, int32_t*) {
  auto* load = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
  auto* zip = static_cast<VxZipFile*>(userData);
  AsyncFileEntry* e = load->files;
  if (!zip) {
    Console_DebugPrintf("Couldn't load file <unknown> to add to zip\n");
    return 0;
  }
  if (e) {
    if (load->status == 0) {
      Console_DebugPrintf("Couldn't load file: %s to add to zip: %s\n", e->name.c_str(),
                               zip->outputPath.c_str());
      zip->status = -1;
    } else if (!Buffer_Get(e->buffer)) {
      Console_DebugPrintf("Couldn't load file: %s, as buffer %d no longer exists\n",
                               e->name.c_str(), e->buffer);
      zip->status = -1;
    }
  }
  // The load's use passes on to the build, which drops it when the archive is made.
  if (zip->pendingLoads.fetch_sub(1) != 1) return 0;
  if (zip->status == 0 &&
      g_pJobManager && g_pJobManager->SubmitJob(BuildJob, 0, zip, -1, nullptr, 0, false) >= 0)
    return 0;
  // Reached when a load failed or the build job could not be submitted. No build will drop the
  // entry buffers' uses, so that is done here before the save ends.
  zip->status = -1;
  for (const VxZipFile::Entry& entry : zip->entries) DropUse(entry.buffer);
  EndSave(zip, true);
  return 0;
}

// Gives null unless the argument is an object marked as a zip file. The cast is valid only after
// the objectKind check, so built-ins must get the object through here.
VxZipFile* ZipArgument(RValue* args, int index) {
  const RValue& v = args[index];
  if (v.Kind() != KIND_OBJECT || !v.obj || v.obj->objectKind != OBJECT_KIND_ZIP_FILE)
    return nullptr;
  return static_cast<VxZipFile*>(v.obj);
}

}  // namespace
}  // namespace bw

int32_t bw::Zip_ExtractToFolderAsync(const char* zipPath, const char* folder) {
  if (AsyncBufferGroup_IsOpen()) {
    Runtime_ReportErrorText(
        "zip_unzip_async() not supported within buffer_async_group_begin()/"
        "buffer_async_group_end() block");
    return -1;
  }
  auto* r = new bw::UnzipRequest;
  r->archive = zipPath ? zipPath : "";
  r->folder = folder ? folder : "";
  r->archiveBuffer = Buffer_Create(0, buffer_grow, 1);
  if (IBuffer* b = Buffer_Get(r->archiveBuffer)) ++b->m_UserCount;  // the extraction's use
  // The id of the load serves as the id of the whole extraction, and the final event carries it.
  r->id = Buffer_LoadAsync(r->archiveBuffer, r->archive.c_str(), 0, -1, bw::OnArchiveLoaded, r,
                           nullptr, false, "");
  if (r->id < 0) {
    // No callback will run for a load that did not start, so the buffer and the request are
    // released here. The script sees only the -1, without an event.
    bw::DropUse(r->archiveBuffer);
    Buffer_Free(r->archiveBuffer);
    delete r;
    return -1;
  }
  return r->id;
}

VxZipFile::VxZipFile(int32_t levelArg) : VxObjectBase(0, KIND_UNSET), level(levelArg) {
  // ZipArgument recognises zip objects by this value.
  objectKind = OBJECT_KIND_ZIP_FILE;
  className = "VxZipFile";
  RegisterWithCollector();
}

// Deletes the buffers the last save left behind, except those still in use. An index of -1 means
// that no buffer was made.
VxZipFile::~VxZipFile() {
  for (const Entry& e : entries)
    if (e.buffer >= 0) bw::Io_BufferDeleteUnlessInUse(e.buffer);
  if (workBuffer >= 0) bw::Io_BufferDeleteUnlessInUse(workBuffer);
  if (outputBuffer >= 0) bw::Io_BufferDeleteUnlessInUse(outputBuffer);
}

// Releases the object's slots before deleting it. The object must come from new, as in zip_create,
// and may not be used after the call.
void VxZipFile::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

// Same as ReleaseAndDelete, but the release of the slots is given the caller's list.
void VxZipFile::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void zip_unzip(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The result is set before anything can return early, so a folder that resolves to an empty path
  // yields 0.
  bw::Value_AssignReal(&result, 0);
  std::string name = bw::Arg_GetString(args, 0);
  std::string folder = bw::Arg_GetString(args, 1);
  std::string zipPath = bw::Io_ResolveExistingOrSavePath(name);
  std::string target = bw::Io_ResolveSavePath(folder);
  if (target.empty()) return;
  bw::Value_AssignReal(&result, bw::Zip_ExtractToFolder(zipPath.c_str(), target.c_str()));
}

void zip_unzip_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Set first so that an early return yields -1, which cannot be mistaken for a request id.
  bw::Value_AssignReal(&result, -1);
  std::string name = bw::Arg_GetString(args, 0);
  std::string folder = bw::Arg_GetString(args, 1);
  std::string zipPath = bw::Io_ResolveExistingOrSavePath(name);
  std::string target = bw::Io_ResolveSavePath(folder);
  if (target.empty()) return;
  bw::Value_AssignReal(&result, bw::Zip_ExtractToFolderAsync(zipPath.c_str(), target.c_str()));
}

void zip_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t level = 0;
  if (argc > 0) {
    level = bw::Arg_GetInt32(args, 0);
    // A level outside the range is reported but does not stop the creation: 12 gives a message and
    // an archive with level 0.
    if (level < 0 || level > 9) {
      bw::Console_DebugPrintf(
          "zip_create() - compression level must be between 0 and 9 but specified value was %d - "
          "reverting to default\n",
          level);
      level = 0;
    }
  }
  auto* zip = new VxZipFile(level);
  // The old value in the result is released before it is overwritten. The object pointer is stored
  // before the kind that marks it as an object.
  bw::RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.obj = zip;
  result.kind = KIND_OBJECT;
}

void zip_add_file(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::Value_AssignReal(&result, -1);
  if (argc < 3) {
    bw::Runtime_ReportErrorText("zip_add_file() - wrong number of arguments passed to function");
    return;
  }
  VxZipFile* zip = bw::ZipArgument(args, 0);
  if (!zip) {
    bw::Runtime_ReportErrorText("zip_add_file() - first argument should be zip file object");
    return;
  }
  if (args[1].Kind() != KIND_STRING) {
    bw::Runtime_ReportErrorText(
        "zip_add_file() - second argument should be path to destination location in zip file");
    return;
  }
  if (args[2].Kind() != KIND_STRING) {
    bw::Runtime_ReportErrorText("zip_add_file() - third argument should be path to source file");
    return;
  }
  // While a save runs, its callbacks and the build job walk the entry list, so it may not change.
  if (zip->saving) {
    bw::Runtime_ReportErrorText(
        "zip_add_file() - can't add new file as specified zip file is currently being saved");
    return;
  }
  // Only the names are recorded. The source file is first read by zip_save, so a missing file does
  // not show here, and the 0 returned means just that the entry was added.
  VxZipFile::Entry e;
  e.name = bw::Value_StringText(&args[1]) ? bw::Value_StringText(&args[1]) : "";
  e.source = bw::Value_StringText(&args[2]) ? bw::Value_StringText(&args[2]) : "";
  e.extra = argc > 3 ? bw::Arg_GetInt32(args, 3) : 0;
  zip->entries.push_back(std::move(e));
  bw::Value_AssignReal(&result, 0);
}

void zip_save(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::Value_AssignReal(&result, -1);
  if (bw::AsyncBufferGroup_IsOpen()) {
    bw::Runtime_ReportErrorText(
        "zip_save() not supported within buffer_async_group_begin()/buffer_async_group_end() "
        "block");
    return;
  }
  if (argc != 2) {
    bw::Runtime_ReportErrorText("zip_save() - wrong number of arguments passed to function");
    return;
  }
  VxZipFile* zip = bw::ZipArgument(args, 0);
  if (!zip) {
    bw::Runtime_ReportErrorText("zip_save() - first argument should be zip file object");
    return;
  }
  if (args[1].Kind() != KIND_STRING) {
    bw::Runtime_ReportErrorText("zip_save() - second argument should be output path");
    return;
  }
  bool idle = false;
  // Tests and sets the flag in one step, so of two saves only one can go ahead. From here on, each
  // way out has to clear it again.
  if (!zip->saving.compare_exchange_strong(idle, true)) {
    bw::Runtime_ReportErrorText(
        "zip_save() - can't trigger save as a save of the specified zip file is currently in "
        "progress");
    return;
  }
  zip->status = 0;
  // The loads and jobs hold plain pointers to the object. The container entry stands for them
  // until the save ends, even if the script drops its last reference.
  bw::GlobalObjectContainer_Add(zip);
  zip->outputPath = bw::Value_StringText(&args[1]) ? bw::Value_StringText(&args[1]) : "";
  // Buffers of an earlier save of the same object are replaced here; one that is still in use is
  // left alone.
  if (zip->workBuffer >= 0) bw::Io_BufferDeleteUnlessInUse(zip->workBuffer);
  if (zip->outputBuffer >= 0) bw::Io_BufferDeleteUnlessInUse(zip->outputBuffer);
  zip->workBuffer = bw::Buffer_Create(0, buffer_grow, 1);
  zip->outputBuffer = bw::Buffer_Create(0, buffer_grow, 1);
  if (!bw::Buffer_Get(zip->workBuffer) || !bw::Buffer_Get(zip->outputBuffer)) {
    zip->saving = false;
    bw::GlobalObjectContainer_Remove(zip);
    bw::Runtime_ReportErrorText("zip_save() - couldn't create buffer for output zip");
    return;
  }
  // The entries stay in the list after a save, so the object can be saved again. Each save reads
  // the source files anew into new buffers.
  for (VxZipFile::Entry& e : zip->entries)
    if (e.buffer >= 0) {
      bw::Io_BufferDeleteUnlessInUse(e.buffer);
      e.buffer = -1;
    }
  ++bw::Buffer_Get(zip->workBuffer)->m_UserCount;
  ++bw::Buffer_Get(zip->outputBuffer)->m_UserCount;
  zip->requestId = -1;
  // Set before the first load starts, because each load callback subtracts from it.
  zip->pendingLoads = static_cast<int32_t>(zip->entries.size());
  bool started = false;
  for (VxZipFile::Entry& e : zip->entries) {
    e.buffer = bw::Buffer_Create(0, buffer_grow, 1);
    int32_t id = bw::Buffer_LoadAsync(e.buffer, e.source.c_str(), 0, -1, bw::OnZipSourceLoaded, zip,
                                      nullptr, false, "");
    if (id < 0) {
      // No callback comes for a load that did not start, so its share of the count is taken off
      // here.
      zip->pendingLoads.fetch_sub(1);
      bw::Buffer_Free(e.buffer);
      e.buffer = -1;
      continue;
    }
    // The first load that starts gives the id for the whole save, both for the return value and
    // for the event at the end.
    if (!started) zip->requestId = id;
    started = true;
  }
  // Also the case for a zip without entries. The save is undone and the result stays -1, with no
  // event to follow.
  if (!started) {
    zip->saving = false;
    bw::DropUse(zip->workBuffer);
    bw::DropUse(zip->outputBuffer);
    bw::GlobalObjectContainer_Remove(zip);
    return;
  }
  bw::Value_AssignReal(&result, zip->requestId);
}

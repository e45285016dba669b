// Asynchronous buffer saves and loads through the asynchronous request list.
#include "runner/async/async_buffer_io.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/ds/ds_access.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The group state; main thread only.
struct GroupState {
  // Holds the group's name from begin to end. An empty name still counts as open, so test
  // has_value, not the text.
  std::optional<std::string> open;
  // At most one of the two lists holds entries at a time: RequestBuffer refuses a save while loads
  // are queued and a load while saves are.
  AsyncFileEntry* saves = nullptr;  // newest first
  AsyncFileEntry* loads = nullptr;  // newest first
  // Options outlive the group they were set for: ending a group puts back only accountIndex, and
  // Async_GroupReset leaves them all alone.
  AsyncGroupOptions options;
};
GroupState g_group;

// Frees a whole list with the bytes its entries own; null is an empty list. It does not touch
// buffer use counts, so whoever drops queued loads must call DropBufferUse for each entry first,
// while the indexes can still be read.
void FreeEntries(AsyncFileEntry* e) {
  while (e) {
    AsyncFileEntry* next = e->next;
    std::free(e->bytes);
    delete e;
    e = next;
  }
}

int32_t CountEntries(const AsyncFileEntry* e) {
  int32_t n = 0;
  for (; e; e = e->next) ++n;
  return n;
}

// A name is absolute when it is at least 3 characters and starts with a drive ("C:\", "C:/"),
// a separator, or the extended-path prefix.
bool IsAbsoluteName(const std::string& n) {
  // This keeps n[2] below in range. A two-character name such as "/a" therefore counts as
  // relative.
  if (n.size() < 3) return false;
  bool letter = (n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z');
  if (letter && n[1] == ':' && (n[2] == '\\' || n[2] == '/')) return true;
  if (n[0] == '\\' || n[0] == '/') return true;
  return n.compare(0, 4, "\\\\?\\") == 0;
}

// Undoes the use that Buffer_LoadAsync took, once for each load entry. The index is checked again
// because the buffer may no longer be there when the request ends; that is only logged, as is a
// count falling below zero.
void DropBufferUse(int32_t index) {
  if (index < 0 || index >= Io_BufferTableCapacity()) {
    Console_DebugPrintf("Attempting to dec buffer ref count on buffer with invalid index %d\n",
                             index);
    return;
  }
  IBuffer* b = Buffer_Get(index);
  if (!b) {
    Console_DebugPrintf(
        "Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", index);
    return;
  }
  if (--b->m_UserCount < 0) Console_DebugPrintf("Decrementing buffer ref count to less than zero\n");
}

// Takes ownership of the entries, which the request's destructor frees. A process callback given
// here runs in place of AsyncSaveLoad_Finish, so for a load the use counts are dropped only if
// that callback passes the call on to it.
ASYNC_SAVE_LOAD_REQ_CONTEXT* AsyncBufferIoMakeRequest(AsyncFileEntry* files, const char* group, bool save,
                                         bool groupFlag, AsyncProcessCallback process,
                                         void* fileContext) {
  // The caller's user data travels with its entry; the process callback gets the first's.
  auto* r = new ASYNC_SAVE_LOAD_REQ_CONTEXT(process ? process : AsyncSaveLoad_Finish,
                                            files ? files->userData : nullptr);
  r->files = files;
  // Null and empty differ: null becomes the folder "default", while an empty name sets noFolder
  // and file names are used as they are.
  r->group = group ? group : "default";
  r->noFolder = r->group.empty();
  r->save = save;
  r->groupFlag = groupFlag;
  r->fileContext = fileContext;
  r->m_PerPass = AsyncSaveLoad_Step;
  return r;
}

// Loads may not mix bundle files with save-area files in one group.
int32_t SubmitLoads(AsyncFileEntry* files, const char* group, bool groupFlag,
                    AsyncProcessCallback process, void* fileContext) {
  // Takes ownership of the entries, whether it submits or refuses them. A single file skips the
  // check and may come from either area. With two or more, the first name found in the bundle
  // refuses the whole group. Names are checked here without the group's folder in front.
  int32_t n = CountEntries(files);
  if (n > 1) {
    for (AsyncFileEntry* e = files; e; e = e->next) {
      Console_DebugPrintf("LOAD: checking file %s\n", e->name.c_str());
      if (LoadSave_BundleFileExists(e->name.c_str())) {
        Console_DebugPrintf("LOAD: numFiles %d, numBundleFiles %d\n", n, 1);
        // A refused group never reaches AsyncSaveLoad_Finish, so the uses are given back here,
        // before the entries holding the indexes are freed.
        for (AsyncFileEntry* f = files; f; f = f->next) DropBufferUse(f->buffer);
        FreeEntries(files);
        Runtime_ReportErrorText("Do not mix buffer loads from bundle and savedata in one group.");
        return -1;
      }
    }
  }
  Console_DebugPrintf("LOAD: numFiles %d, numBundleFiles %d\n", n, 0);
  return AsyncBufferIoMakeRequest(files, group, false, groupFlag, process, fileContext)->m_Id;
}

// Reads a whole file from the save area when it is there, else from the bundle.
uint8_t* ReadEitherArea(const std::string& name, int32_t* size) {
  // A file in the save area hides one of the same name in the bundle, and a save file that exists
  // but cannot be read falls back to the bundle. The caller frees the result with std::free; null
  // means neither area gave data.
  uint8_t* data = nullptr;
  if (LoadSave_SaveFileExists(name.c_str())) data = LoadSave_ReadSaveFile(name.c_str(), size);
  if (!data) data = LoadSave_ReadBundleFile(name.c_str(), size);
  return data;
}

// The buffer of a save or load request; null after reporting a group that would mix saves and
// loads, or a buffer index that names no buffer.
IBuffer* RequestBuffer(int32_t index, bool otherKindQueued) {
  // The list is tested whether or not the new request is meant for the group, so a standalone load
  // is refused too while saves are queued.
  if (otherKindQueued) {
    Runtime_ReportErrorText("mixing async save and loads in the same group");
    return nullptr;
  }
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) Runtime_ReportError("Illegal Buffer Index %d", index);
  return buffer;
}

}  // namespace
}  // namespace bw

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncProcessCallback process,
                                                         void* userData)
    : HTTP_REQ_CONTEXT(nullptr, 0, process, nullptr, userData, true) {}

// Frees the entries only; the use counts of loads must have been dropped by then.
ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT() { bw::FreeEntries(files); }

bool bw::AsyncBufferGroup_IsOpen() { return bw::g_group.open.has_value(); }

// Copies the bytes at the time of the call, so the script may change or delete the buffer at once
// and no use count is taken. It returns the request's id, or -1 both for a refused call and for an
// entry queued in an open group, whose id comes from the group's end.
int32_t bw::Buffer_SaveAsync(int32_t index, const char* fileName, int32_t offset, int32_t count,
                             AsyncProcessCallback process, void* userData, void* fileContext,
                             bool addToGroup, const char* groupName) {
  bw::GroupState& g = bw::g_group;
  IBuffer* buffer = bw::RequestBuffer(index, g.loads != nullptr);
  if (!buffer) return -1;
  int32_t used = buffer->m_UsedSize;
  // The offset is clamped first so that used - offset cannot be negative. With 100 bytes used,
  // offset 90 and count 50 save 10 bytes, offset 40 and count -1 save 60, and offset 120 becomes
  // 100 and saves an empty file.
  if (offset < 0) offset = 0;
  if (offset > used) offset = used;
  if (count < 0 || count > used - offset) count = used - offset;
  auto* entry = new AsyncFileEntry;
  entry->buffer = index;
  entry->name = fileName ? fileName : "";
  entry->count = count;
  entry->offset = offset;
  entry->userData = userData;
  // The extra byte keeps the request to malloc above zero for an empty save, as malloc(0) may
  // return null.
  entry->bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count) + 1));
  if (count > 0) std::memcpy(entry->bytes, buffer->m_pData + offset, static_cast<size_t>(count));
  if (addToGroup && g.open) {
    entry->next = g.saves;
    g.saves = entry;
    return -1;
  }
  if (addToGroup) {
    bw::FreeEntries(g.saves);
    g.saves = nullptr;
  }
  return bw::AsyncBufferIoMakeRequest(entry, groupName ? groupName : "default", true, false, process,
                          fileContext)
      ->m_Id;
}

// Only records what to load; the buffer is written when AsyncSaveLoad_Step runs. The return value
// follows the same rule as Buffer_SaveAsync.
int32_t bw::Buffer_LoadAsync(int32_t index, const char* fileName, int32_t dstOffset, int32_t count,
                             AsyncProcessCallback process, void* userData, void* fileContext,
                             bool addToGroup, const char* groupName) {
  bw::GroupState& g = bw::g_group;
  IBuffer* buffer = bw::RequestBuffer(index, g.saves != nullptr);
  if (!buffer) return -1;
  ++buffer->m_UserCount;  // the script cannot delete it until the request is done
  auto* entry = new AsyncFileEntry;
  entry->buffer = index;
  entry->name = fileName ? fileName : "";
  // Kept unclamped, since the file's size is not known yet: a negative count means the whole file
  // and is resolved in AsyncSaveLoad_Step.
  entry->count = count;
  entry->offset = dstOffset;
  entry->userData = userData;
  if (addToGroup && g.open) {
    entry->next = g.loads;
    g.loads = entry;
    return -1;
  }
  if (addToGroup) {
    bw::FreeEntries(g.saves);
    g.saves = nullptr;
  }
  return bw::SubmitLoads(entry, groupName ? groupName : "default", false, process, fileContext);
}

// Does all of the request's files in one pass, and later passes return at the state check. A file
// that fails sets status to 0 for the whole request, but the remaining files are still tried.
void bw::AsyncSaveLoad_Step(HTTP_REQ_CONTEXT* base) {
  auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (r->m_State.load() == ASYNC_FINISHED) return;
  if (r->save) {
    // Saves go into the group's folder under the resolved save path: group "slot1" and name
    // "a.dat" give that folder followed by "/a.dat". An absolute name is passed on unchanged.
    std::string folder = r->noFolder ? std::string() : bw::Io_ResolveSavePath(r->group);
    for (AsyncFileEntry* e = r->files; e; e = e->next) {
      std::string path = e->name;
      if (!bw::IsAbsoluteName(e->name) && !folder.empty() && !r->noFolder)
        path = folder + "/" + e->name;
      if (!LoadSave_WriteSaveFile(path.c_str(), e->bytes, e->count)) r->status = 0;
    }
  } else {
    // For group "slot1" and name "a.dat", the order tried is "slot1/a.dat" in the save area, then
    // in the bundle, then plain "a.dat" in the save area, then in the bundle.
    for (AsyncFileEntry* e = r->files; e; e = e->next) {
      std::string first = e->name;
      if (!bw::IsAbsoluteName(e->name) && !r->group.empty() && !r->noFolder)
        first = r->group + "/" + e->name;
      int32_t size = 0;
      uint8_t* data = bw::ReadEitherArea(first, &size);
      if (!data && first != e->name) data = bw::ReadEitherArea(e->name, &size);
      if (!data) {
        r->status = 0;
        continue;
      }
      // If the index names no buffer by now, the data is dropped and status stays as it was.
      if (IBuffer* b = Buffer_Get(e->buffer))
        Buffer_CopyFromMemory(b, data, size, 0, e->count < 0 ? size : e->count, e->offset, true,
                                false, false);
      std::free(data);
    }
  }
  // Stored last, so that whoever sees ASYNC_FINISHED finds the status and the buffers complete.
  r->m_State.store(ASYNC_FINISHED);
}

// Builds the map the script receives, with status 1, or 0 once a file has failed. Each load entry
// gives back its use here, even one whose file was not found, because the use was taken when it
// was queued.
int32_t bw::AsyncSaveLoad_Finish(HTTP_REQ_CONTEXT* base, void* /*userData*/, int32_t* asyncLoad) {
  auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (!r->save)
    for (AsyncFileEntry* e = r->files; e; e = e->next) bw::DropBufferUse(e->buffer);
  *asyncLoad = bw::ds_access::MapFromTriples(3, "id", static_cast<double>(r->m_Id), nullptr, "status",
                                       r->status ? 1.0 : 0.0, nullptr, "error",
                                       static_cast<double>(r->error), nullptr);
  return 72;
}

namespace bw {

const AsyncGroupOptions& Async_GroupOptions() { return g_group.options; }

// Abandons the group being collected; requests already submitted own their entries and are not
// affected.
void Async_GroupReset() {
  GroupState& g = g_group;
  for (AsyncFileEntry* e = g.loads; e; e = e->next) DropBufferUse(e->buffer);
  FreeEntries(g.loads);
  FreeEntries(g.saves);
  g.loads = g.saves = nullptr;
  g.open.reset();
}

void Async_Builtin_buffer_save_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_AssignReal(&result, -1);
  int32_t index = Arg_GetInt32(args, 0);
  std::string name = Arg_GetString(args, 1);
  int32_t offset = Arg_GetInt32(args, 2);
  int32_t size = Arg_GetInt32(args, 3);
  // Outside a group this submits a request of its own in the folder "default" and returns its id;
  // inside one it queues the entry and returns -1.
  Value_AssignReal(&result, Buffer_SaveAsync(index, name.c_str(), offset, size, nullptr, nullptr,
                                       nullptr, true, nullptr));
}

void Async_Builtin_buffer_load_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_AssignReal(&result, -1);
  int32_t index = Arg_GetInt32(args, 0);
  std::string name = Arg_GetString(args, 1);
  int32_t offset = Arg_GetInt32(args, 2);
  int32_t size = Arg_GetInt32(args, 3);
  Value_AssignReal(&result, Buffer_LoadAsync(index, name.c_str(), offset, size, nullptr, nullptr,
                                       nullptr, true, nullptr));
}

void Async_Builtin_buffer_async_group_begin(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GroupState& g = g_group;
  if (g.open) {
    Runtime_ReportErrorText("only one buffer group at a time");
    return;
  }
  std::string name = Arg_GetString(args, 0);
  // The name becomes one folder in the save path, so "slot1" is accepted while "my slot" and "a/b"
  // are refused. An empty name passes and means no folder.
  if (name.find_first_of(" \t\r\n\\/") != std::string::npos) {
    Runtime_ReportErrorText("Group name should not contain whitespace or slash characters.");
    return;
  }
  g.open = name;
}

void Async_Builtin_buffer_async_group_end(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&result, -1);
  GroupState& g = g_group;
  if (!g.open) {
    Runtime_ReportErrorText("no matching buffer_group_begin");
    return;
  }
  std::string group = *g.open;
  int32_t id;
  if (g.loads) {
    AsyncFileEntry* loads = g.loads;
    // The list is detached before submitting because SubmitLoads takes the entries and frees them
    // on refusal; a pointer left here would dangle.
    g.loads = nullptr;
    FreeEntries(g.saves);
    g.saves = nullptr;
    id = SubmitLoads(loads, group.c_str(), true, nullptr, nullptr);
  } else if (g.saves) {
    AsyncFileEntry* saves = g.saves;
    g.saves = nullptr;
    id = AsyncBufferIoMakeRequest(saves, group.c_str(), true, true, nullptr, nullptr)->m_Id;
  } else {
    // An empty group stays open after this error, so the script can still add files and end it
    // again.
    Runtime_ReportErrorText("no content in group to save");
    return;
  }
  g.options.accountIndex = -1;
  g.open.reset();
  // A refused group of loads arrives here with id -1, and the group has been closed all the same.
  Value_AssignReal(&result, id);
}

void Async_Builtin_buffer_async_group_option(RValue& result, CInstance*, CInstance*, int argc,
                                       RValue* args) {
  // Only the text options and "showdialog" change this to 1; the other options leave 0 even when
  // they are stored. No open group is needed to set one.
  Value_AssignReal(&result, 0);
  if (argc < 1 || args[0].Kind() == KIND_UNDEFINED) return;
  std::string option = Arg_GetString(args, 0);
  AsyncGroupOptions& o = g_group.options;
  // A missing value reads as empty text or 0 instead of reaching past the arguments.
  auto text = [&]() { return std::string(argc > 1 ? Arg_GetString(args, 1) : ""); };
  auto integer = [&]() { return argc > 1 ? Arg_GetInt32(args, 1) : 0; };
  std::string* kept = nullptr;
  if (option == "subtitle") kept = &o.subtitle;
  else if (option == "slottitle") kept = &o.slotTitle;
  else if (option == "ps4_titleid") kept = &o.ps4TitleId;
  else if (option == "ps4_fingerprint") kept = &o.ps4Fingerprint;
  else if (option == "ps5_titleid") kept = &o.ps5TitleId;
  else if (option == "ps5_fingerprint") kept = &o.ps5Fingerprint;
  if (kept) {
    *kept = text();
    Value_AssignReal(&result, 1);
  } else if (option == "showdialog") {
    o.showDialog = argc > 1 && Arg_GetBool(args, 1);
    Value_AssignReal(&result, 1);
  } else if (option == "temprloc") {
    // Takes effect at once on the list of allowed write paths and is not stored with the group's
    // options.
    PathList_Add(AllowedWritePaths, text().c_str(), 1);
  } else if (option == "savepadindex") {
    o.savePadIndex = integer();
  } else if (option == "saveslotsize") {
    o.saveSlotSize = integer();
  } else if (option == "vita_outofspace_msg") {
    o.vitaOutOfSpaceMessage = integer();
  } else if (option == "accountindex") {
    o.accountIndex = integer();
  } else if (option == "ps_create_backup") {
    o.psCreateBackup = integer();
  } else if (option == "ps5_nospace_dialog") {
    o.ps5NoSpaceDialog = integer() != 0;
  } else if (option == "ps5_retrysavewhennospace") {
    o.ps5RetrySaveWhenNoSpace = integer() != 0;
  } else {
    Console_DebugPrintf("unknown option %s passed to F_BUFFER_Async_Group_Option\n",
                             option.c_str());
  }
}


}  // namespace bw

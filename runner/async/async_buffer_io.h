#pragma once
// Asynchronous buffer saves and loads. Each request is one record of the asynchronous request
// list; its file work is done on the main thread in the next asynchronous pass and its end is
// the save/load event (subtype 72) with "id", "status" (1 when every file succeeded) and
// "error". Files can be collected into a named group (buffer_async_group_begin/end) and are
// then written or read together; a group holds saves or loads, never both.
//
// Saves copy their bytes when queued, so later changes to the buffer do not reach the file.
// Loads hold a use of their buffer (buffer_delete refuses it) until the event has fired.

#include <cstdint>
#include <string>

#include "runner/async/async_request.h"

struct AsyncFileEntry {
  AsyncFileEntry* next = nullptr;
  int32_t buffer = -1;
  std::string name;
  uint8_t* bytes = nullptr;  // saves: an owned copy (std::free); loads: none
  int32_t count = 0;         // bytes to save, or to load (negative: the whole file)
  int32_t offset = 0;        // saves: start in the buffer; loads: destination offset
  void* userData = nullptr;
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
  ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncProcessCallback process, void* userData);
  ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

  AsyncFileEntry* files = nullptr;  // owned
  std::string group;
  bool save = false;
  int32_t status = 1;  // 0 as soon as one file fails
  int32_t error = 0;
  bool groupFlag = false;
  bool noFolder = false;  // the group name is empty: names are used as they are
  void* fileContext = nullptr;
};

namespace bw {

int32_t Buffer_LoadAsync(int32_t index, const char* fileName, int32_t dstOffset, int32_t count,
                         AsyncProcessCallback process, void* userData, void* fileContext,
                         bool addToGroup, const char* groupName);
int32_t Buffer_SaveAsync(int32_t index, const char* fileName, int32_t offset, int32_t count,
                         AsyncProcessCallback process, void* userData, void* fileContext,
                         bool addToGroup, const char* groupName);
bool AsyncBufferGroup_IsOpen();

void AsyncSaveLoad_Step(HTTP_REQ_CONTEXT* record);
int32_t AsyncSaveLoad_Finish(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

void Async_Builtin_buffer_save_async(RValue& result, CInstance* self, CInstance* other, int argc,
                               RValue* args);
void Async_Builtin_buffer_load_async(RValue& result, CInstance* self, CInstance* other, int argc,
                               RValue* args);
void Async_Builtin_buffer_async_group_begin(RValue& result, CInstance* self, CInstance* other, int argc,
                                      RValue* args);
void Async_Builtin_buffer_async_group_end(RValue& result, CInstance* self, CInstance* other, int argc,
                                    RValue* args);
void Async_Builtin_buffer_async_group_option(RValue& result, CInstance* self, CInstance* other,
                                       int argc, RValue* args);

// The stored console-platform options (read nowhere else here).
struct AsyncGroupOptions {
  std::string subtitle, slotTitle, ps4TitleId, ps4Fingerprint, ps5TitleId, ps5Fingerprint;
  bool showDialog = false;
  int32_t savePadIndex = 0, saveSlotSize = 0, vitaOutOfSpaceMessage = 0, accountIndex = -1;
  int32_t psCreateBackup = 0;
  bool ps5NoSpaceDialog = false, ps5RetrySaveWhenNoSpace = false;
};
const AsyncGroupOptions& Async_GroupOptions();
// Closes any open group and drops pending entries (game end, tests).
void Async_GroupReset();

}  // namespace bw

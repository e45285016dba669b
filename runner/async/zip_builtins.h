#pragma once
// Zip built-ins: extraction into the save area (at once or asynchronously) and archives that
// scripts build from files and save asynchronously.
//
// An asynchronous step chain: the source files (or the archive) are loaded into buffers by
// asynchronous buffer loads, the archive is read or built in a job-manager worker, and the
// results are stored by asynchronous buffer saves. Buffers shared between steps carry a use
// count, raised before a step starts and dropped when it ends. Every failure after a request id
// was handed out ends in exactly one save/load event (subtype 72) with status -1.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

// Starts an asynchronous extraction of zipPath into folder (both resolved); its request id, -1
// when it cannot start.
namespace bw {
int32_t Zip_ExtractToFolderAsync(const char* zipPath, const char* folder);
}  // namespace bw

// The script-visible archive made by zip_create (object kind 28).
class VxZipFile : public VxObjectBase {
 public:
  struct Entry {
    std::string name;    // inside the archive
    std::string source;  // file to read
    int32_t extra = 0;   // stored only
    int32_t buffer = -1;
  };

  explicit VxZipFile(int32_t level);
  ~VxZipFile() override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  int32_t requestId = -1;
  int32_t level = 0;
  std::vector<Entry> entries;
  std::atomic<int32_t> pendingLoads{0};
  std::atomic<bool> saving{false};
  std::string outputPath;
  int32_t workBuffer = -1;
  int32_t outputBuffer = -1;
  std::atomic<int32_t> status{0};
};

void zip_unzip(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void zip_unzip_async(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void zip_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void zip_add_file(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void zip_save(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

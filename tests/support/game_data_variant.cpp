#include "tests/support/game_data_variant.h"

#include <json-c/json.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/process_runner.h"
#include "tools/datawin/manifest.h"
#include "tools/datawin/routine_binding.h"

namespace bw::test {

namespace {

namespace fs = std::filesystem;

// What a variant is made from besides its overrides: the game's data sources, the build's routine
// list, floor plans and room templates, and the build's data-file writer program, which is linked
// again whenever the writer's code changes. Sizes and modification times, so a changed input or a
// rebuilt writer makes a new entry.
std::string VariantInputsStamp() {
  std::ostringstream stamp;
  const auto add = [&stamp](const fs::path& file) {
    std::error_code noSize, noTime;
    const auto size = fs::file_size(file, noSize);
    const auto time = fs::last_write_time(file, noTime);
    stamp << file.string() << ' ' << (noSize ? -1 : static_cast<long long>(size)) << ' '
          << (noTime ? 0 : static_cast<long long>(time.time_since_epoch().count())) << '\n';
  };
  std::vector<fs::path> sources;
  std::error_code failed;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(BW_SOURCE_DIR) + "/game/data", failed))
    if (entry.is_regular_file(failed)) sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  for (const fs::path& file : sources) add(file);
  for (const char* name : {"game_routines.txt", "data/data_d", "data/data_r", "datawin"}) add(BuildProgramPath(name));
  return stamp.str();
}

std::string Hex(size_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

// Writes the variant's data file and audio group files into `folder`.
bool WriteVariant(const std::string& overrides, const std::string& folder, std::string* error) {
  std::vector<std::string> routines;
  const std::string list = BuildProgramPath("game_routines.txt");
  if (!datawin::ReadRoutineList(list, &routines)) {
    *error = "cannot read " + list + " (written with the game_data target)";
    return false;
  }
  json_object* variant = json_tokener_parse(overrides.c_str());
  if (variant == nullptr || !json_object_is_type(variant, json_type_object)) {
    if (variant != nullptr) json_object_put(variant);
    *error = "the overrides are not a JSON object: " + overrides;
    return false;
  }
  const std::string base = std::string(BW_SOURCE_DIR) + "/game/data/game.json";
  json_object_object_add(variant, "extends", json_object_new_string(base.c_str()));
  const std::string manifest = folder + "/variant.json";
  std::ofstream(manifest) << json_object_to_json_string_ext(variant, JSON_C_TO_STRING_PRETTY);
  json_object_put(variant);
  datawin::ManifestOptions options;
  options.routines = &routines;
  return datawin::BuildFromManifest(manifest, folder + "/data.win", options, error);
}

// The right to write one cache entry, held by one process at a time: an exclusive lock on a file
// beside the entry, which the system lets go when its holder ends however it ends, so a writer
// that crashed or was killed leaves no entry and no lock behind.
class VariantWriting {
 public:
  explicit VariantWriting(std::string path) : path_(std::move(path)) {
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  }
  ~VariantWriting() {
    if (fd_ >= 0) close(fd_);  // lets the lock go
  }
  VariantWriting(const VariantWriting&) = delete;
  VariantWriting& operator=(const VariantWriting&) = delete;

  // Takes the lock, waiting for the process that holds it to let it go; false with the reason in
  // *error when the file cannot be opened or the holder keeps it past the bound, far above one
  // writing on two busy cores (about ten seconds of one core).
  bool Held(std::string* error) {
    if (fd_ < 0) {
      *error = "cannot open " + path_ + ": " + std::strerror(errno);
      return false;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(15);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        *error = "cannot lock " + path_ + ": " + std::strerror(errno);
        return false;
      }
      if (std::chrono::steady_clock::now() > limit) {
        *error = "another test process has been writing the data file variant of " + path_ +
                 " for 15 minutes and still holds its lock";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// The folder holding the variant for these overrides, written once for the build's current inputs
// and shared by every test process: the end-to-end suites ask for the same few variants, and each
// writing encodes the game's sounds again. An entry is written in a folder of its own and renamed
// into place whole, so a test running beside the writer sees either no entry or a complete one.
// One process writes an entry while the others that ask for it wait for it (VariantWriting): on a
// fresh build the shards that start together ask for the same variants at once, and each would
// otherwise encode the sounds again beside the others. Entries for inputs that have since changed
// are removed.
std::string CachedVariant(const std::string& overrides, std::string* error) {
  const fs::path cache = BuildProgramPath("game_data_variants");
  const std::string stampName = Hex(std::hash<std::string>{}(VariantInputsStamp()));
  const fs::path stampFolder = cache / stampName;
  const fs::path entry = stampFolder / Hex(std::hash<std::string>{}(overrides));
  std::error_code failed;
  if (fs::exists(entry / "data.win", failed)) return entry.string();
  fs::create_directories(stampFolder, failed);
  if (failed) {
    *error = "cannot make " + stampFolder.string() + ": " + failed.message();
    return "";
  }
  for (const auto& old : fs::directory_iterator(cache, failed))
    if (old.path().filename() != stampName) fs::remove_all(old.path(), failed);
  VariantWriting writing(entry.string() + ".lock");
  if (!writing.Held(error)) return "";
  // Written meanwhile by the process this one waited for.
  if (fs::exists(entry / "data.win", failed)) return entry.string();
  std::string pattern = (stampFolder / "writing_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a folder in " + stampFolder.string();
    return "";
  }
  if (!WriteVariant(overrides, pattern, error)) {
    fs::remove_all(pattern, failed);
    return "";
  }
  // Another test may have published the same entry meanwhile: its entry is as good as this one.
  fs::rename(pattern, entry, failed);
  if (failed) fs::remove_all(pattern, failed);
  if (!fs::exists(entry / "data.win", failed)) {
    *error = "cannot publish " + entry.string();
    return "";
  }
  return entry.string();
}

// The floor plans and room templates the game reads beside its data file.
bool CopyFloorData(const std::string& folder, std::string* error) {
  std::error_code failed;
  fs::create_directories(folder + "/data", failed);
  for (const char* name : {"data_d", "data_r"}) {
    const std::string from = BuildProgramPath(std::string("data/") + name);
    fs::copy_file(from, folder + "/data/" + name, fs::copy_options::overwrite_existing, failed);
    if (failed) {
      *error = "cannot copy " + from + " (written with the game_data target): " + failed.message();
      return false;
    }
  }
  return true;
}

}  // namespace

std::string BuildGameDataVariant(const std::string& overrides, const std::string& folder,
                                 std::string* error) {
  const std::string entry = CachedVariant(overrides, error);
  if (entry.empty()) return "";
  std::error_code failed;
  // The data file and its audio group files, copied: a test may change what it was given.
  for (const auto& file : fs::directory_iterator(entry, failed)) {
    if (file.path().filename() == "variant.json") continue;
    fs::copy_file(file.path(), fs::path(folder) / file.path().filename(), fs::copy_options::overwrite_existing,
                  failed);
    if (failed) {
      *error = "cannot copy " + file.path().string() + ": " + failed.message();
      return "";
    }
  }
  if (failed) {
    *error = "cannot read " + entry + ": " + failed.message();
    return "";
  }
  return CopyFloorData(folder, error) ? folder + "/data.win" : "";
}

std::string WriteGameDataVariant(const std::string& overrides, const std::string& folder,
                                 std::string* error) {
  if (!WriteVariant(overrides, folder, error) || !CopyFloorData(folder, error)) return "";
  return folder + "/data.win";
}

bool ReadGameConstructors(std::vector<std::string>* names, std::string* error) {
  const std::string path = std::string(BW_SOURCE_DIR) + "/game/data/game.json";
  json_object* manifest = json_object_from_file(path.c_str());
  json_object* list = nullptr;
  if (manifest == nullptr || !json_object_object_get_ex(manifest, "constructors", &list) ||
      !json_object_is_type(list, json_type_array)) {
    if (manifest != nullptr) json_object_put(manifest);
    *error = "cannot read the constructors list of " + path;
    return false;
  }
  names->clear();
  for (size_t i = 0; i < json_object_array_length(list); ++i)
    names->emplace_back(json_object_get_string(json_object_array_get_idx(list, i)));
  json_object_put(manifest);
  return true;
}

}  // namespace bw::test

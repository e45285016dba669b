#include "tests/support/game_data_variant.h"

#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/process_runner.h"
#include "tools/datawin/manifest.h"
#include "tools/datawin/routine_binding.h"

namespace bw::test {

std::string BuildGameDataVariant(const std::string& overrides, const std::string& folder,
                                 std::string* error) {
  std::vector<std::string> routines;
  const std::string list = BuildProgramPath("game_routines.txt");
  if (!datawin::ReadRoutineList(list, &routines)) {
    *error = "cannot read " + list + " (written with the game_data target)";
    return "";
  }
  json_object* variant = json_tokener_parse(overrides.c_str());
  if (variant == nullptr || !json_object_is_type(variant, json_type_object)) {
    if (variant != nullptr) json_object_put(variant);
    *error = "the overrides are not a JSON object: " + overrides;
    return "";
  }
  const std::string base = std::string(BW_SOURCE_DIR) + "/game/data/game.json";
  json_object_object_add(variant, "extends", json_object_new_string(base.c_str()));
  const std::string manifest = folder + "/variant.json";
  std::ofstream(manifest) << json_object_to_json_string_ext(variant, JSON_C_TO_STRING_PRETTY);
  json_object_put(variant);
  datawin::ManifestOptions options;
  options.routines = &routines;
  const std::string out = folder + "/data.win";
  if (!datawin::BuildFromManifest(manifest, out, options, error)) return "";
  // The floor plans and room templates the game reads beside its data file.
  std::error_code failed;
  std::filesystem::create_directories(folder + "/data", failed);
  for (const char* name : {"data_d", "data_r"}) {
    const std::string from = BuildProgramPath(std::string("data/") + name);
    std::filesystem::copy_file(from, folder + "/data/" + name, std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed) {
      *error = "cannot copy " + from + " (written with the game_data target): " + failed.message();
      return "";
    }
  }
  return out;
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

#pragma once
// Reading a manifest's JSON: typed field access with defaults, and the loading rules every
// manifest shares. A top-level key whose value is a text names a file (relative to the
// manifest's folder unless absolute) that holds the key's value, so a large manifest can be split
// by kind; "extends" names a base manifest whose keys this one overrides, objects merged key by
// key (arrays and other values replaced whole).

#include <json-c/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin::manifest_json {

json_object* Get(json_object* o, const char* key);
std::string Str(json_object* o, const char* key, const std::string& fallback = {});
int64_t Int(json_object* o, const char* key, int64_t fallback);
double Num(json_object* o, const char* key, double fallback);
std::vector<std::string> Strings(json_object* arr);
std::vector<int64_t> Int64s(json_object* arr);
template <typename T>
std::vector<T> Ints(json_object* arr) {
  std::vector<T> out;
  for (int64_t v : Int64s(arr)) out.push_back(static_cast<T>(v));
  return out;
}
size_t Length(json_object* arr);
json_object* At(json_object* arr, size_t i);

// The folder part of a path, with its trailing slash ("" for a bare name).
std::string FolderOf(const std::string& path);

// The key LoadManifest adds: the folder of the manifest that holds the content (the last base of
// an "extends" chain), against which the files that entries name are read.
inline constexpr const char* kFolderKey = "__folder";
std::string ManifestFolder(json_object* root);

// Reads the manifest with its "extends" base and its file-valued keys resolved. The caller owns
// the result (json_object_put); null with the reason in *error on failure.
json_object* LoadManifest(const std::string& path, std::string* error);

}  // namespace bw::datawin::manifest_json

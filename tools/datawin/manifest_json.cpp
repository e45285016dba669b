/*
 * Turns a manifest, its split-off files and its chain of bases into one json-c tree, and reads
 * fields from that tree with a fallback for what is absent. Load reads one file, puts the content
 * of named files in place of their names, then loads the base recursively and merges itself over
 * it, so the outermost manifest wins. The getters lend pointers into the tree, while the tree from
 * LoadManifest belongs to the caller.
 */
#include "tools/datawin/manifest_json.h"

namespace bw::datawin::manifest_json {

// A JSON null reads as absent, since json-c keeps it as a null pointer, so the typed readers give
// their fallback for it.
json_object* Get(json_object* o, const char* key) {
  json_object* v = nullptr;
  return o && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}
std::string Str(json_object* o, const char* key, const std::string& fallback) {
  json_object* v = Get(o, key);
  return v ? json_object_get_string(v) : fallback;
}
int64_t Int(json_object* o, const char* key, int64_t fallback) {
  json_object* v = Get(o, key);
  return v ? json_object_get_int64(v) : fallback;
}
double Num(json_object* o, const char* key, double fallback) {
  json_object* v = Get(o, key);
  return v ? json_object_get_double(v) : fallback;
}
// Anything but an array counts as empty, so the list readers give an empty list for a key that is
// absent or of another type.
size_t Length(json_object* arr) {
  return arr && json_object_is_type(arr, json_type_array) ? json_object_array_length(arr) : 0;
}
json_object* At(json_object* arr, size_t i) { return json_object_array_get_idx(arr, i); }
std::vector<std::string> Strings(json_object* arr) {
  std::vector<std::string> out;
  for (size_t i = 0; i < Length(arr); ++i) out.push_back(json_object_get_string(At(arr, i)));
  return out;
}
std::vector<int64_t> Int64s(json_object* arr) {
  std::vector<int64_t> out;
  for (size_t i = 0; i < Length(arr); ++i) out.push_back(json_object_get_int64(At(arr, i)));
  return out;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

namespace {

// A file a manifest names: relative to the manifest's folder unless absolute.
std::string Resolve(const std::string& folder, const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : folder + name;
}

json_object* ReadFile(const std::string& path, std::string* error) {
  json_object* root = json_object_from_file(path.c_str());
  if (root == nullptr) *error = "cannot read the manifest " + path + ": " + json_util_get_last_err();
  return root;
}

// Merges over into base (both objects): objects key by key, anything else replaced.
void Merge(json_object* base, json_object* over) {
  json_object_object_foreach(over, key, val) {
    json_object* old = Get(base, key);
    if (old != nullptr && json_object_is_type(old, json_type_object) && val != nullptr &&
        json_object_is_type(val, json_type_object)) {
      Merge(old, val);
    } else {
      // Takes a reference of its own, because the caller releases over after the merge. A null in
      // over replaces the base's value and then reads as absent.
      json_object_object_add(base, key, json_object_get(val));
    }
  }
}

json_object* Load(const std::string& path, int depth, std::string* error) {
  // Depth 0 is the manifest itself, so a chain may hold eight bases; a loop of bases ends here
  // instead of recursing on.
  if (depth > 8) {
    *error = "the manifest " + path + " extends itself";
    return nullptr;
  }
  json_object* root = ReadFile(path, error);
  if (root == nullptr) return nullptr;
  if (!json_object_is_type(root, json_type_object)) {
    *error = "the manifest " + path + " is not a JSON object";
    json_object_put(root);
    return nullptr;
  }
  const std::string folder = FolderOf(path);
  // File-valued keys are resolved against the file that names them.
  std::vector<std::pair<std::string, std::string>> files;
  // Gathers the names first: putting a file's content in place during the walk would change the
  // object being walked.
  json_object_object_foreach(root, key, val) {
    if (std::string(key) != "extends" && val != nullptr && json_object_is_type(val, json_type_string))
      files.emplace_back(key, json_object_get_string(val));
  }
  for (const auto& [key, name] : files) {
    json_object* part = ReadFile(Resolve(folder, name), error);
    if (part == nullptr) {
      json_object_put(root);
      return nullptr;
    }
    json_object_object_add(root, key.c_str(), part);
  }
  json_object* base = Get(root, "extends");
  if (base == nullptr) {
    // Set only on the manifest without a base; the merges above it leave it as it is.
    json_object_object_add(root, kFolderKey, json_object_new_string(folder.c_str()));
    return root;
  }
  const std::string basePath = Resolve(folder, json_object_get_string(base));
  json_object* merged = Load(basePath, depth + 1, error);
  if (merged == nullptr) {
    json_object_put(root);
    return nullptr;
  }
  json_object_object_del(root, "extends");
  Merge(merged, root);
  json_object_put(root);
  return merged;
}

}  // namespace

json_object* LoadManifest(const std::string& path, std::string* error) {
  return Load(path, 0, error);
}

std::string ManifestFolder(json_object* root) { return Str(root, kFolderKey); }

}  // namespace bw::datawin::manifest_json

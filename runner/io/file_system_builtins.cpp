// Built-ins that work on names: existence, deletion, renaming, copying, folders, searches,
// attributes, path splitting, parameters, the environment and load_csv.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host_file.h"
#include "runner/io/argument_table.h"
#include "runner/io/file_builtins.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/platform_support.h"
#include "runner/io/folder_paths.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The one file search of the process.
struct FileSearch {
  // True when file_find_first found at least one name; file_find_next returns only empty text
  // without it.
  bool active = false;
  // Position of the name handed out last, starting with entry 0 from file_find_first.
  int32_t index = 0;
  std::vector<std::string> names;
};
FileSearch g_search;

// Wildcard match of '*' and '?' ignoring ASCII case; "*.*" matches every name.
bool WildcardMatch(const char* mask, const char* name) {
  // Without this shortcut the mask would demand a dot, and a name such as README would be missed.
  if (std::strcmp(mask, "*.*") == 0) return true;
  // The point to fall back to: the mask just after the latest '*', and the place in the name from
  // which the rest is being tried.
  const char* starMask = nullptr;
  const char* starName = nullptr;
  while (*name) {
    char m = *mask, n = *name;
    if (m >= 'A' && m <= 'Z') m = static_cast<char>(m + 32);
    if (n >= 'A' && n <= 'Z') n = static_cast<char>(n + 32);
    // Tested before equality, so a '*' in the mask is a wildcard even where the name holds the
    // same character. It matches nothing at first.
    if (m == '*') {
      starMask = ++mask;
      starName = name;
    } else if (m == '?' || (m && m == n)) {
      ++mask;
      ++name;
    } else if (starMask) {
      // On a mismatch the latest star takes one more character and the rest is tried again. For
      // mask a*c and name abc, c fails against b, the star takes b, and c then matches.
      mask = starMask;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // The name is used up and trailing stars are skipped, so anything left in the mask means the
  // name is too short.
  return *mask == 0;
}

// Appends the matching names of one folder, without their path. Wildcards count only in the last
// component, since the folder part goes to the host as it stands. An empty path, the mark of a
// refused name, adds nothing.
void Collect(std::vector<std::string>& list, const std::string& resolvedMask, int32_t attributes) {
  if (resolvedMask.empty()) return;
  size_t slash = resolvedMask.rfind('/');
  std::string folder = resolvedMask.substr(0, slash + 1);
  std::string mask = resolvedMask.substr(slash + 1);
  std::vector<host::DirEntry> entries;
  if (!host::ListDirectory(folder, entries)) return;
  for (const host::DirEntry& e : entries) {
    if (!WildcardMatch(mask.c_str(), e.name.c_str())) continue;
    // Folders are listed only when bit 16 is asked for, and then beside the files rather than
    // instead of them: 0 and 16 both let every matching file through.
    if (e.isDirectory) {
      if (!(attributes & 16)) continue;
    } else if (attributes != 0 && attributes != 16) {
      // Other requests keep a file that has at least one wanted bit among 1, 2, 4 and 32. A file
      // with attributes 32 is skipped for a request of 18, because 32 & 18 is 0. A negative result
      // means the attributes could not be read.
      int attrs = host::FileAttributes(folder + e.name);
      if (attrs < 0 || !(attrs & attributes & (1 | 2 | 4 | 32))) continue;
    }
    // The list may already hold names from the other area, so a file present in both is reported
    // once. This comparison respects case.
    bool seen = false;
    for (const std::string& n : list) seen = seen || n == e.name;
    if (!seen) list.push_back(e.name);
  }
}

// The folder part of a resolved path, ending in a separator.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes ownership of text, which the caller must not use afterwards. Null becomes an empty string.
void AssignOwnedText(RValue& result, char* text) {
  RValue_AssignString(&result, text ? text : "");
  std::free(text);
}

}  // namespace
}  // namespace bw

// Save names are collected first and so lead the list; the program folder adds only names not seen
// yet. A null pattern leaves its area out.
void bw::FileFind_Collect(std::vector<std::string>& list, const char* savePattern,
                            const char* programPattern, int32_t attributes) {
  if (savePattern != nullptr) bw::Collect(list, bw::Io_ResolveSavePath(savePattern), attributes);
  if (programPattern != nullptr)
    bw::Collect(list, bw::Io_ResolveBundlePath(programPattern), attributes);
}

// The save area is asked first, so a saved copy hides the shipped one. A name found in neither
// gives 0, just like a file with none of the reported bits.
int32_t bw::File_GetAttributes(const char* name) {
  if (name == nullptr) return 0;
  int attrs = -1;
  const std::string save = bw::Io_ResolveSavePath(name);
  if (!save.empty()) attrs = bw::host::FileAttributes(save);
  if (attrs < 0) {
    const std::string bundle = bw::Io_ResolveBundlePath(name);
    if (!bundle.empty()) attrs = bw::host::FileAttributes(bundle);
  }
  // The negative case is handled before masking, because -1 & 0x37 would report every one of these
  // bits as set.
  return attrs < 0 ? 0 : (attrs & 0x37);
}

BW_FILE_BUILTIN(file_exists) {
  (void)self, (void)other, (void)argc;
  const char* name = bw::Arg_GetString(args, 0);
  // A null name stops before either lookup and answers 0.
  bool found = name && (bw::LoadSave_BundleFileExists(name) || bw::LoadSave_SaveFileExists(name));
  bw::Value_AssignReal(&result, found ? 1 : 0);
}

BW_FILE_BUILTIN(file_delete) {
  (void)self, (void)other, (void)argc;
  const char* name = bw::Arg_GetString(args, 0);
  // Both steps work on the save area, so a file found only in the bundle answers 0 and stays.
  bool done = name && bw::LoadSave_SaveFileExists(name) && bw::LoadSave_DeleteSaveFile(name);
  bw::Value_AssignReal(&result, done ? 1 : 0);
}

BW_FILE_BUILTIN(file_rename) {
  (void)self, (void)other, (void)argc;
  // The failure result is set first, which lets the early return below leave it in place.
  bw::Value_AssignReal(&result, 0);
  std::string from = bw::Arg_GetString(args, 0);
  std::string to = bw::Arg_GetString(args, 1);
  std::string a = bw::Io_ResolveSavePath(from), b = bw::Io_ResolveSavePath(to);
  // A file the player may not read is still there: it can be moved aside, so that what cannot be
  // read is kept rather than written over.
  if (a.empty() || b.empty() || !bw::host::IsPlainFile(a)) return;
  bw::Value_AssignReal(&result, bw::File_Rename(a.c_str(), b.c_str()) == 0 ? 1 : 0);
}

BW_FILE_BUILTIN(file_copy) {
  (void)self, (void)other, (void)argc;
  // The result is -1 until the copy is complete and 0 on success, unlike the neighbouring
  // built-ins that answer 1 for success.
  bw::Value_AssignReal(&result, -1);
  std::string source = bw::Arg_GetString(args, 0);
  std::string destination = bw::Arg_GetString(args, 1);
  std::string from = bw::Io_ResolveExistingPath(source);
  std::string to = bw::Io_ResolveSavePath(destination);
  int32_t size = 0;
  uint8_t* data = from.empty() ? nullptr : bw::File_ReadWhole(from.c_str(), &size);
  // The bundle is tried with the caller's original name, both when the path was refused and when
  // the file could not be read.
  if (!data) data = bw::LoadSave_ReadBundleFile(source.c_str(), &size);
  if (!data) {
    bw::Console_DebugPrintf("Unable to open source file %s\n", source.c_str());
    return;
  }
  bool ok = false;
  if (!to.empty()) {
    // The destination may name folders that the save area does not have yet, so they are made
    // before the write.
    bw::File_CreateParentDirectory(to.c_str());
    ok = bw::host::WriteFileAtomic(to, data, static_cast<size_t>(size));
  }
  // Freed before the outcome is examined, so the failure return and the normal end both leave
  // nothing allocated.
  std::free(data);
  if (!ok) {
    bw::Console_DebugPrintf("Unable to open destination file %s\n", destination.c_str());
    return;
  }
  bw::Value_AssignReal(&result, 0);
}

BW_FILE_BUILTIN(directory_exists) {
  (void)self, (void)other, (void)argc;
  const char* name = bw::Arg_GetString(args, 0);
  bool found = false;
  if (name) {
    std::string save = bw::Io_ResolveSavePath(name);
    found = !save.empty() && bw::Directory_Exists(save.c_str());
    // The bundle path is resolved only when the save area has no such folder, and a refusal there
    // does not end the search.
    if (!found) {
      std::string bundle = bw::Io_ResolveBundlePath(name);
      found = !bundle.empty() && bw::Directory_Exists(bundle.c_str());
    }
  }
  bw::Value_AssignReal(&result, found ? 1 : 0);
}

BW_FILE_BUILTIN(directory_create) {
  (void)self, (void)other, (void)argc;
  const char* name = bw::Arg_GetString(args, 0);
  // A null name is treated as an empty one, which resolves to an empty path and answers 0. A
  // folder that already exists answers 1.
  std::string path = bw::Io_ResolveSavePath(name ? name : "");
  bw::Value_AssignReal(&result, !path.empty() && bw::Directory_CreatePath(path.c_str()) ? 1 : 0);
}

// Leaves result untouched, so the script sees neither a refused name nor a failed removal.
BW_FILE_BUILTIN(directory_destroy) {
  (void)self, (void)other, (void)argc, (void)result;
  const char* name = bw::Arg_GetString(args, 0);
  std::string path = bw::Io_ResolveSavePath(name ? name : "");
  if (path.empty()) return;
  bw::Directory_DeleteRecursive(path.c_str());
}

BW_FILE_BUILTIN(file_find_first) {
  (void)self, (void)other, (void)argc;
  // There is a single search state, so a new search drops the previous one even if it was not
  // closed.
  bw::g_search = bw::FileSearch();
  const char* mask = bw::Arg_GetString(args, 0);
  int32_t attributes = static_cast<int32_t>(bw::Arg_GetReal(args, 1));
  // The names are gathered at once from both areas, so files made or deleted later do not change
  // the running search.
  if (mask) bw::FileFind_Collect(bw::g_search.names, mask, mask, attributes);
  bw::g_search.active = !bw::g_search.names.empty();
  bw::RValue_AssignString(&result, bw::g_search.active ? bw::g_search.names[0].c_str() : "");
}

BW_FILE_BUILTIN(file_find_next) {
  (void)self, (void)other, (void)argc, (void)args;
  const char* text = "";
  if (bw::g_search.active) {
    // Raised before reading, because entry 0 was already returned by file_find_first. Past the
    // last name the text stays empty.
    ++bw::g_search.index;
    if (bw::g_search.index < static_cast<int32_t>(bw::g_search.names.size()))
      text = bw::g_search.names[static_cast<size_t>(bw::g_search.index)].c_str();
  }
  bw::RValue_AssignString(&result, text);
}

BW_FILE_BUILTIN(file_find_close) {
  (void)self, (void)other, (void)argc, (void)args, (void)result;
  // Drops the names as well, after which file_find_next returns empty text.
  if (bw::g_search.active) bw::g_search = bw::FileSearch();
}

BW_FILE_BUILTIN(file_attributes) {
  (void)self, (void)other, (void)argc;
  const char* name = bw::Arg_GetString(args, 0);
  const int32_t mask = bw::Arg_GetInt32(args, 1);
  bw::Value_AssignReal(&result, bw::File_GetAttributes(name) & mask);
}

BW_FILE_BUILTIN(filename_name) {
  (void)self, (void)other;
  // Without an argument, AssignOwnedText gets null and the script an empty string; filename_drive
  // and filename_ext work the same way.
  bw::AssignOwnedText(result, argc > 0 ? bw::Path_GetFileName(bw::Arg_GetString(args, 0)) : nullptr);
}

BW_FILE_BUILTIN(filename_path) {
  (void)self, (void)other;
  if (argc < 1 || args[0].Kind() == KIND_UNDEFINED) {
    bw::RValue_AssignString(&result, "");
    bw::Runtime_ReportErrorText("null string passed to filename_path");
    return;
  }
  std::string path = bw::Arg_GetString(args, 0);
  if (path.empty()) {
    bw::RValue_AssignString(&result, "");
    return;
  }
  // A name with a separator is split from its own text. Only a bare name is resolved, and then the
  // folder it resolves to is returned.
  if (path.find_first_of("/\\") != std::string::npos) {
    bw::AssignOwnedText(result, bw::Path_GetDirectory(path.c_str(), true));
    return;
  }
  std::string resolved = bw::Io_ResolveExistingPath(path);
  if (resolved.empty()) {
    bw::RValue_AssignString(&result, "");
    return;
  }
  std::string folder = bw::FolderOf(resolved);
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  bw::RValue_AssignString(&result, folder.c_str());
}

BW_FILE_BUILTIN(filename_dir) {
  (void)self, (void)other;
  if (argc < 1 || args[0].Kind() == KIND_UNDEFINED) {
    bw::RValue_AssignString(&result, "");
    bw::Runtime_ReportErrorText("null string passed to filename_dir");
    return;
  }
  std::string path = bw::Arg_GetString(args, 0);
  std::string dir;
  if (path.find_first_of("/\\") != std::string::npos) {
    char* d = bw::Path_GetDirectory(path.c_str(), false);
    dir = d;
    std::free(d);
  } else if (!path.empty()) {
    std::string resolved = bw::Io_ResolveExistingPath(path);
    if (!resolved.empty()) dir = bw::FolderOf(resolved);
  }
  // The length check keeps a lone "/" whole, since dropping its only character would lose the
  // root. "/s/data/" becomes "/s/data".
  if (dir.size() >= 2 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  bw::RValue_AssignString(&result, dir.c_str());
}

BW_FILE_BUILTIN(filename_drive) {
  (void)self, (void)other;
  bw::AssignOwnedText(result, argc > 0 ? bw::Path_GetDrive(bw::Arg_GetString(args, 0)) : nullptr);
}

BW_FILE_BUILTIN(filename_ext) {
  (void)self, (void)other;
  bw::AssignOwnedText(result, argc > 0 ? bw::Path_GetExtension(bw::Arg_GetString(args, 0)) : nullptr);
}

BW_FILE_BUILTIN(filename_change_ext) {
  (void)self, (void)other;
  if (argc < 2) {
    bw::RValue_AssignString(&result, "");
    return;
  }
  std::string path = bw::Arg_GetString(args, 0);
  std::string ext = bw::Arg_GetString(args, 1);
  // "a.b.txt" with ".md" gives "a.b.md". The old dot is cut too, so ext has to bring its own; only
  // a name without a dot gets one added.
  size_t dot = path.rfind('.');
  std::string out;
  if (dot != std::string::npos)
    out = path.substr(0, dot) + ext;
  else if (ext.empty() || ext[0] == '.')
    out = path + ext;
  else
    out = path + "." + ext;
  bw::RValue_AssignString(&result, out.c_str());
}

BW_FILE_BUILTIN(parameter_count) {
  (void)self, (void)other, (void)argc, (void)args;
  bw::Value_AssignReal(&result, bw::CommandLine_Count());
}

BW_FILE_BUILTIN(parameter_string) {
  (void)self, (void)other, (void)argc;
  bw::AssignOwnedText(result, bw::CommandLine_GetCopy(bw::Arg_GetInt32(args, 0)));
}

BW_FILE_BUILTIN(environment_get_variable) {
  (void)self, (void)other, (void)argc;
  bw::AssignOwnedText(result, bw::Platform_GetEnv(bw::Arg_GetString(args, 0)));
}

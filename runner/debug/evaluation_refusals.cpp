#include "runner/debug/evaluation_refusals.h"

#include <cstring>

#include "runner/value/arg_readers.h"
#include "runner/value/runtime_error.h"

namespace bw {
namespace {

// Ending the game, opening a dialog, writing, moving or deleting a file or folder. Reading
// (file_exists, file_text_read_*, a file opened to read) stays allowed: a watch may look.
constexpr const char* kRefused[] = {
    "game_end", "game_restart", "game_change", "game_save", "game_load", "game_save_buffer", "game_load_buffer",
    "show_message", "show_message_async", "show_question", "show_question_async", "show_error", "get_string",
    "get_string_async", "get_integer", "get_integer_async", "get_login_async", "get_open_filename",
    "get_open_filename_ext", "get_save_filename", "get_save_filename_ext", "url_open", "url_open_ext",
    "url_open_full", "file_delete", "file_rename", "file_copy", "file_text_open_write", "file_text_open_append",
    "file_bin_open", "file_bin_rewrite", "directory_create", "directory_destroy", "ini_open", "ini_close",
    "buffer_save", "buffer_save_ext", "buffer_save_async", "screen_save", "screen_save_part", "surface_save",
    "surface_save_part", "sprite_save", "sprite_save_strip", "packlet_create", "packlet_write", "packlet_delete",
    "ds_map_secure_save", "ds_map_secure_save_buffer", "highscore_add", "highscore_clear"};

void Refuse(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.kind = KIND_UNDEFINED;
  result.flags = 0;
  result.i64 = 0;
  const BuiltinFunctionEntry* entry = CurrentBuiltin();
  Runtime_ReportError("%s cannot be called in a debugger evaluation: it ends the game, opens a dialog or changes files",
                      entry != nullptr ? entry->name : "this built-in");
}

// The table indexes of the refused built-ins that exist. Entries are never removed or reordered,
// so they are looked up again only when the table has grown.
const std::vector<int32_t>& RefusedIndexes() {
  static std::vector<int32_t> indexes;
  static int32_t lookedUpAt = -1;
  if (lookedUpAt == g_builtinFunctions.count) return indexes;
  indexes.clear();
  for (int32_t i = 0; i < g_builtinFunctions.count; ++i) {
    const char* name = g_builtinFunctions.entries[i].name;
    if (name == nullptr) continue;
    for (const char* refused : kRefused) {
      if (std::strcmp(name, refused) == 0) {
        indexes.push_back(i);
        break;
      }
    }
  }
  lookedUpAt = g_builtinFunctions.count;
  return indexes;
}

}  // namespace

EvaluationRefusals::EvaluationRefusals() {
  for (const int32_t id : RefusedIndexes()) {
    Kept k{id, g_builtinFunctions.entries[id].routine, {}};
    for (int a = 0; a <= kDirectFormArgs; ++a) {
      k.direct[a] = g_builtinFunctions.directForms[a][id];
      g_builtinFunctions.directForms[a][id] = nullptr;
    }
    g_builtinFunctions.entries[id].routine = &Refuse;
    kept_.push_back(k);
  }
}

EvaluationRefusals::~EvaluationRefusals() {
  for (const Kept& k : kept_) {
    g_builtinFunctions.entries[k.index].routine = k.routine;
    for (int a = 0; a <= kDirectFormArgs; ++a) g_builtinFunctions.directForms[a][k.index] = k.direct[a];
  }
}

}  // namespace bw

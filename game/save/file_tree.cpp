// Walking the disk for the archive library: whether a path names a folder (by its text alone),
// the sorted listing of a folder's files or folders, and moving a file into a folder. The file
// built-ins map every path: searches and reads look in the save area and the game's folder,
// writes go to the save area.

#include "game/core/routine.h"

namespace bw::game::file_tree {

BW_FUNCTION(filename_ext);
BW_FUNCTION(filename_dir);
BW_FUNCTION(filename_path);
BW_FUNCTION(filename_name);
BW_FUNCTION(string_count);
BW_FUNCTION(string_length);
BW_FUNCTION(string_char_at);
BW_FUNCTION(string_delete);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_set);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_sort);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(file_find_first);
BW_FUNCTION(file_find_next);
BW_FUNCTION(file_find_close);
BW_FUNCTION(file_copy);
BW_FUNCTION(file_exists);
BW_FUNCTION(file_delete);
BW_FUNCTION(file_list);
BW_FUNCTION(filename_is_dir);
BW_FUNCTION(file_move);

BW_VAR_AS(file_list_var, "file_list");
BW_VAR_AS(filename_is_dir_var, "filename_is_dir");
BW_VAR_AS(file_move_var, "file_move");

BW_GLOBAL_SCRIPT(__FileTree) {
  Global(file_list_var) = FunctionValue(file_list);
  Global(filename_is_dir_var) = FunctionValue(filename_is_dir);
  Global(file_move_var) = FunctionValue(file_move);
}

BW_SCRIPT(filename_is_dir) {
  const Value e = Call(filename_ext, Arg(0));
  Return(e == Value("") || Call(string_count, "\\", e).Real() > 0 || Call(string_count, "/", e).Real() > 0);
}

BW_SCRIPT(file_list) {
  const Value root = Arg(0), selector = Arg(1);
  const Value length = Call(string_length, root) + Value(1);
  const Value list = Call(ds_list_create);
  const int attributes = ArgCount() > 2 && Arg(2) == Value(true) ? 16 : 0;
  Call(ds_list_add, list, root);
  // Breadth first: each folder visited appends what its search finds; the empty text that ends
  // a search stays at the next free place until the next search overwrites it.
  int n = 1;
  for (int i = 0; i < Call(ds_list_size, list).Int(); ++i) {
    Value text = Call(ds_list_find_value, list, i);
    if (text == Value("")) break;
    if (Call(filename_is_dir, text).Truthy()) {
      const Value folder = text + Value("\\");
      Call(ds_list_set, list, i, folder);
      Call(ds_list_set, list, n, Call(file_find_first, folder + Value("*"), attributes));
      while (Call(ds_list_find_value, list, n) != Value("")) {
        Call(ds_list_set, list, n, folder + Call(ds_list_find_value, list, n));
        ++n;
        Call(ds_list_set, list, n, Call(file_find_next));
      }
      Call(file_find_close);
    } else if (Call(filename_dir, text) == root) {
      // A file directly in the root gets the marker "?" before its name, so that the sort places
      // the root's files between the folders whose names begin below and above it.
      Call(ds_list_set, list, i, Call(filename_path, text) + Value("?") + Call(filename_name, text));
    }
  }
  Call(ds_list_sort, list, true);
  const bool folders = selector == Value(16);
  for (int i = Call(ds_list_size, list).Int() - 1; i >= 0; --i) {
    const Value text = Call(ds_list_find_value, list, i);
    if (folders != Call(filename_is_dir, text).Truthy()) {
      Call(ds_list_delete, list, i);
      continue;
    }
    const Value cut = Call(string_char_at, text, length + Value(1)) == Value("?") ? length + Value(1) : length;
    const Value rest = Call(string_delete, text, 1, cut);
    if (rest == Value("")) {
      Call(ds_list_delete, list, i);
    } else {
      Call(ds_list_set, list, i, rest);
    }
  }
  Return(list);
}

BW_SCRIPT(file_move) {
  const Value source = Arg(0), folder = Arg(1);
  const Value destination = folder + Value("\\") + source;
  Call(file_copy, source, destination);
  if (Call(file_exists, destination).Truthy()) {
    Return(Call(file_delete, source));
  } else {
    Return(false);
  }
}

}  // namespace bw::game::file_tree

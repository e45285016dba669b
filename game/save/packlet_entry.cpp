// The archive library's shared pieces: designators, the read-only flag, entry arguments.

#include "game/save/packlet_entry.h"

namespace bw::game::packlet {

BW_FUNCTION(file_exists);
BW_FUNCTION(is_real);
BW_FUNCTION(is_array);
BW_FUNCTION(string);
BW_FUNCTION(filename_name);
BW_FUNCTION(ini_read_string);
BW_FUNCTION(packlet_list);
BW_FUNCTION(array_push);
BW_FUNCTION(packlet_get_report);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);

bool ArchiveExists(RoutineFrame& f, const Value& file) { return f.Call(file_exists, file).Truthy(); }

bool BeginReport(RoutineFrame& f, const Value& file, Value* report) {
  *report = f.Call(packlet_get_report);
  // The clearing comes before the existence check, so names left by an earlier operation are gone
  // even when this one stops at once.
  f.Call(ds_list_clear, *report);
  if (ArchiveExists(f, file)) return true;
  f.Call(ds_list_add, *report, f.Call(filename_name, file));
  return false;
}

Value EntryName(RoutineFrame& f, const Value& designator) {
  // Only a number is an index: 2 is looked up as key "2" of section "?", while the text "2" is
  // taken as an entry named 2.
  if (f.Call(is_real, designator).Truthy()) return f.Call(ini_read_string, "?", f.Call(string, designator), kMissingKey);
  return f.Call(filename_name, f.Call(string, designator));
}

bool ReadOnly(RoutineFrame& f, const Value& name) {
  return f.Call(ini_read_string, name, "readonly", "true") == Value("true");
}

Value EntryArguments(ScriptFrame& f, const Value& file, int first) {
  Value list = RoutineFrame::Array({});
  if (f.ArgCount() <= first) return list;
  const Value head = f.Arg(first);
  // Compared as text, so the number -3 and the string "-3" both select everything. For an empty or
  // missing archive packlet_list answers 0 or -1, which becomes the empty list.
  if (f.Call(string, head) == Value("-3")) {
    const Value all = f.Call(packlet_list, file);
    return f.Call(is_array, all).Truthy() ? all : list;
  }
  // Later arguments are not read once the first is an array.
  if (f.Call(is_array, head).Truthy()) return head;
  for (int i = first; i < f.ArgCount(); ++i) f.Call(array_push, list, f.Arg(i));
  return list;
}

}  // namespace bw::game::packlet

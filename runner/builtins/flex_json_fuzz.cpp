// Fuzz target: any text as a flex panel node description (the JSON a script hands to
// flexpanel_create_node): parsed, applied to a new node tree, laid out with and without given
// sizes in both directions, written back as a node struct and deleted. Reported errors are
// suppressed so that every input runs to the end; run with -detect_leaks=0 (parsed structs
// belong to the collector, which runs every 256 inputs).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/ds/ds_services.h"
#include "runner/debug/panels/flex_nodes.h"
#include "runner/debug/panels/flex_style_keys.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    bw::Variable_InitNameTables(0, 0);
    bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    bw::Value_SetErrorReportingSuppressed(true);
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  RValue value;
  if (!bw::JSON_ParseText(&value, text.c_str())) return 0;
  FlexNode* node = bw::FlexNode_Create();
  bw::FlexNode_ApplyStruct(node, &value);
  bw::RValue_ReleaseIfRef(&value);
  const auto dir = (size & 4) != 0 ? bw::flex::DIRECTION_RTL : bw::flex::DIRECTION_LTR;
  bw::Debug_FlexNodeCalculateLayout(node, (size & 1) != 0 ? 320.0f : NAN, (size & 2) != 0 ? 240.0f : NAN, dir);
  bw::Debug_FlexNodeCalculateLayout(node, 100.0f, 100.0f, dir);
  RValue out;
  bw::FlexNode_ToStruct(node, &out);
  bw::RValue_ReleaseIfRef(&out);
  bw::Debug_FlexNodeDelete(node, true);
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}

// Fuzzes the rollback state reader: the input is the instance section of a saved state (count,
// then records), read into detached instances, and then read again as one lone value. Reading
// must end cleanly (a result or a failure), never read outside the bytes and never exhaust the
// stack on deep nesting.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/io/buffer.h"
#include "runner/base/launch.h"
#include "runner/rollback/rollback_state.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace {
ObjectAsset g_object;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  bw::Main_RunnerRegisterVariables();
  bw::Variable_Global_Init();
  bw::Variable_InitNameTables(0, 0);
  g_object.index = 0;
  g_object.name = "oFuzz";
  bw::Instance_ObjectTablePut(&g_object);
  bw::Value_SetErrorReportingSuppressed(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int32_t n = static_cast<int32_t>(size);
  {
    IBuffer buffer(n, buffer_fixed, 1);
    if (n > 0) std::memcpy(buffer.m_pData, data, size);
    std::vector<CInstance*> instances;
    try {
      bw::RollbackState_ReadDetached(&buffer, &instances);
    } catch (const VxBWSException&) {
    }
    bw::Rollback_StateDeleteDetached(&instances);
  }
  {
    IBuffer buffer(n, buffer_fixed, 1);
    if (n > 0) std::memcpy(buffer.m_pData, data, size);
    RValue value;
    bw::Value_InitUndefined(&value);
    value.flags = 0;
    try {
      RollbackStateReader reader({});
      reader.ReadValue(&buffer, nullptr, nullptr, &value);
    } catch (const VxBWSException&) {
    }
    bw::RValue_ReleaseIfRef(&value);
  }
  // Nothing holds the structs and arrays read: the collector frees them every 256 inputs, or
  // they pile up until the fuzzer's memory limit.
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}

// Code read from a data file by the loader: the bytecode the data tool writes runs in the
// interpreter with its variable and function names bound through the file's chunks.
#include "runner/main/game_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_exec.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/variable_names.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "tools/datawin/bytecode_assembler.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/function_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/variable_chunk.h"

namespace bw::game_data_code_test {

// (a, b) -> a * 10 + b: tells the order the arguments arrive in.
void PairBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_InitReal(&result, argc == 2 ? RValue_ToReal(&args[0]) * 10 + RValue_ToReal(&args[1]) : -1);
}

class DataFileCode : public globals_test::GlobalsWorld {
 public:
  void SetUp() override {
    GlobalsWorld::SetUp();
    Function_Add("vm_test_pair", &PairBuiltin, 2);
    g_vmErrorHappened = false;
    g_vmErrorsSuppressed = true;
  }
  void TearDown() override {
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    Function_Clear();
    GlobalsWorld::TearDown();
  }
};

// Code written into a data file by the data tool, its names bound by the loader through the
// variable and function chunks, runs as it was assembled.
TEST_F(DataFileCode, RunsWithItsNamesBound) {
  const std::string program =
      "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall vm_test_pair 2\npop.v.v local.total\n"
      "pushloc total\npush.d 5\nadd.d.v\npop.v.v local.total\npushloc total\nret.v";
  datawin::AssembledCode code = datawin::AssembleBytecode(program, {
      [](const std::string& n) { return Variable_GetOrAddId(n.c_str()); },
      [](const std::string& n) { int id = -1; return Function_Find(n.c_str(), &id) ? id : -1; }});
  ASSERT_EQ(code.error, "");
  std::vector<datawin::NameUse> variables, functions;
  datawin::ChainNameUses(code, datawin::Label{}, variables, functions);
  datawin::Writer w;
  datawin::GameHeader h;
  datawin::WriteHeaderChunk(w, h);
  const std::vector<datawin::Label> starts = datawin::WriteCodeChunk(w, true, {{"bws_vm_file", code.words, 4, 0}});
  variables.clear();
  functions.clear();
  datawin::ChainNameUses(code, starts[0], variables, functions);
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].count, 4u);
  datawin::WriteVariableChunk(w, true, 0, 0, 1, variables);
  datawin::WriteFunctionChunk(w, true, functions);
  std::vector<uint8_t> file = w.Finish();
  GameData_Free();
  GameData_PreScan(file.data(), uint32_t(file.size()));
  ASSERT_TRUE(GameData_ProcessChunks(file.data(), uint32_t(file.size())));
  Value_SetCompiledMode(false);
  CCode* unit = Code_Get(Code_Register(int32_t(0x80000000u), 0));
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->bytecode, nullptr);
  RValue r = registries_test::Real(-999);
  VM_RunCode(unit, nullptr, nullptr, &r, nullptr, 0, nullptr);
  EXPECT_EQ(r.kind & KIND_MASK, KIND_REAL);
  EXPECT_EQ(r.real, 17);
  EXPECT_FALSE(g_vmErrorHappened);
  Value_CodeTableClear();
  Value_SetCompiledMode(true);
  GameData_Free();
}

}  // namespace bw::game_data_code_test

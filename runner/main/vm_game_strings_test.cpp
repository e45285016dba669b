#include "runner/interp/vm_game_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_exec.h"
#include "runner/main/game_data.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/bytecode_assembler.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/function_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/variable_chunk.h"

namespace bw::vm_game_strings_test {

class GameStrings : public globals_test::GlobalsWorld {
 protected:
  void SetUp() override {
    GlobalsWorld::SetUp();
    g_vmErrorHappened = false;
    g_vmErrorsSuppressed = true;
  }
  void TearDown() override {
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    Value_CodeTableClear();
    Value_SetCompiledMode(true);
    GameData_Free();
    GlobalsWorld::TearDown();
  }

  // A data file whose one code entry pushes the string table's entry for `text` and returns it.
  std::vector<uint8_t> File(const std::string& text) {
    datawin::Writer w;
    datawin::GameHeader h;
    datawin::WriteHeaderChunk(w, h);
    w.InternString("first");
    const uint32_t index = w.InternString(text);
    index_ = index;
    datawin::AssembledCode code = datawin::AssembleBytecode(
        "push.s " + std::to_string(index) + "\nconv.s.v\nret.v",
        {[](const std::string& n) { return Variable_GetOrAddId(n.c_str()); }, [](const std::string&) { return -1; }});
    EXPECT_EQ(code.error, "");
    datawin::WriteCodeChunk(w, true, {{"bws_vm_strings", code.words, 0, 0}});
    std::vector<datawin::NameUse> none;
    datawin::WriteVariableChunk(w, true, 0, 0, 0, none);
    datawin::WriteFunctionChunk(w, true, none);
    return w.Finish();
  }

  // Loads the file and runs its code entry; the result starts as the real -999.
  RValue LoadAndRun(std::vector<uint8_t>& file) {
    GameData_Free();
    GameData_PreScan(file.data(), uint32_t(file.size()));
    RValue r = registries_test::Real(-999);
    if (!GameData_ProcessChunks(file.data(), uint32_t(file.size()))) return r;
    Value_SetCompiledMode(false);
    CCode* unit = Code_Get(Code_Register(int32_t(0x80000000u), 0));
    if (unit == nullptr || unit->bytecode == nullptr) return r;
    VM_RunCode(unit, nullptr, nullptr, &r, nullptr, 0, nullptr);
    return r;
  }

  uint32_t index_ = 0;  // the string table entry of the code's text
};

// The `.s` operands of loaded code index the file's string table.
TEST_F(GameStrings, LoadedCodeReadsTheFilesStringTable) {
  std::vector<uint8_t> file = File("from the file");
  RValue r = LoadAndRun(file);
  EXPECT_FALSE(g_vmErrorHappened);
  ASSERT_EQ(r.kind & KIND_MASK, KIND_STRING);
  EXPECT_STREQ(r.str->text, "from the file");
  RValue_ReleaseIfRef(&r);
}

// A string entry that reaches outside the file, or whose text is not terminated where its length
// ends, is damage: the table is refused, so no code reads past the image.
TEST_F(GameStrings, DamagedEntriesAreRefused) {
  for (int damage = 0; damage < 2; ++damage) {
    std::vector<uint8_t> file = File("abc");
    size_t at = 8;
    while (at + 8 <= file.size() && std::memcmp(file.data() + at, "STRG", 4) != 0) {
      uint32_t length;
      std::memcpy(&length, file.data() + at + 4, 4);
      at += 8 + length;
    }
    ASSERT_LT(at + 16, file.size());
    const size_t slot = at + 12 + 4 * size_t(index_);  // the offset of "abc"'s entry
    uint32_t second;
    std::memcpy(&second, file.data() + slot, 4);
    if (damage == 0) {
      const uint32_t outside = uint32_t(file.size()) - 2;
      std::memcpy(file.data() + slot, &outside, 4);
    } else {
      file[second + 4 + 3] = 'x';  // the terminator of "abc"
    }
    GameData_Free();
    GameData_PreScan(file.data(), uint32_t(file.size()));
    EXPECT_NE(g_GameData.damage.find("STRG"), std::string::npos) << g_GameData.damage;
    const char* error = nullptr;
    // With no table, the code's `.s` operand is refused before it runs.
    Value_SetCompiledMode(false);
    GameData_ProcessChunks(file.data(), uint32_t(file.size()));
    if (CCode* unit = Code_Get(Code_Register(int32_t(0x80000000u), 0)); unit != nullptr && unit->bytecode != nullptr) {
      EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, &error));
      EXPECT_STREQ(error, "string index out of range");
    }
    Value_CodeTableClear();
  }
}

}  // namespace bw::vm_game_strings_test

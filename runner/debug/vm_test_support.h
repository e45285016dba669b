#pragma once
// Test support: bytecode from the assembler's text and code units over it, for the tests and
// fuzz targets that run code on the interpreter.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/debug/interp_frame.h"
#include "runner/value/code_unit.h"
#include "runner/value/function_registry.h"
#include "runner/value/memory_manager.h"
#include "runner/value/variable_names.h"
#include "tools/datawin/bytecode_assembler.h"

namespace bw::vm_test_support {

// The words of the program, its variables and functions named as the runner names them; an
// assembler error fails the calling test.
inline std::vector<uint32_t> Assemble(const std::string& text) {
  datawin::BytecodeNames names;
  names.variable = [](const std::string& n) { return Variable_GetOrAddId(n.c_str()); };
  names.function = [](const std::string& n) {
    int id = -1;
    return Function_Find(n.c_str(), &id) ? id : -1;
  };
  datawin::AssembledCode code = datawin::AssembleBytecode(text, names);
  EXPECT_EQ(code.error, "") << text;
  return code.words;
}

// A bytecode buffer owning a copy of the bytes.
inline VMBuffer* Buffer(const void* bytes, size_t size) {
  auto* b = new VMBuffer();
  b->size = int32_t(size);
  b->bytecode = static_cast<uint8_t*>(MemoryManager::Alloc(size + 4, __FILE__, __LINE__, false));
  if (size > 0) std::memcpy(b->bytecode, bytes, size);
  b->ownsBytecode = true;
  return b;
}

// A code unit running the words with `locals` locals.
inline std::unique_ptr<CCode> Unit(const std::vector<uint32_t>& words, int32_t locals) {
  auto unit = std::make_unique<CCode>(-1, 0);
  unit->bytecode = Buffer(words.data(), words.size() * 4);
  unit->localsCount = locals;
  return unit;
}

}  // namespace bw::vm_test_support

#include "runner/value/memory/memory_manager.h"
#include "runner/interp/bytecode_index.h"

#include <cstring>
#include <utility>

#include "runner/value/objects/code_unit.h"

bw::VMOpcodeTable VM_OpcodeTable{};

namespace bw {
namespace {

struct RegistryEntry {
  const void* owner;
  uint64_t key;
  int32_t hash;
  VMOpcodeHandler* handlers;
  int32_t* offsets;
};

// Robin Hood map from bytecode address to the block that built its tables.
struct Registry {
  RegistryEntry* entries = nullptr;
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t mask = 0;
  int32_t threshold = 0;

  static int32_t HashOf(uint64_t key) { return int32_t((uint32_t(key) + 1u) & 0x7fffffffu); }

  void Allocate(int32_t cap) {
    capacity = cap;
    mask = cap - 1;
    threshold = int32_t(float(cap) * 0.6f);
    entries = new RegistryEntry[cap]();
  }

  void Insert(RegistryEntry carried) {
    if (entries == nullptr) Allocate(8);
    if (count > threshold) {
      RegistryEntry* old = entries;
      const int32_t oldCap = capacity;
      Allocate(oldCap * 2);
      count = 0;
      for (int32_t i = 0; i < oldCap; ++i)
        if (old[i].hash > 0) Insert(old[i]);
      delete[] old;
    }
    ++count;
    carried.hash = HashOf(carried.key);
    int32_t p = carried.hash & mask;
    for (int32_t d = 0;; ++d, p = (p + 1) & mask) {
      RegistryEntry& r = entries[p];
      if (r.hash == 0) {
        r = carried;
        return;
      }
      const int32_t rd = (capacity + p - (r.hash & mask)) & mask;
      if (r.hash == carried.hash && r.key == carried.key) {
        r = carried;
        --count;
        return;
      }
      if (rd < d) {
        std::swap(r, carried);
        d = rd;
      }
    }
  }

  RegistryEntry* Find(uint64_t key) {
    if (entries == nullptr) return nullptr;
    const int32_t h = HashOf(key);
    int32_t p = h & mask;
    for (int32_t d = 0;; ++d, p = (p + 1) & mask) {
      RegistryEntry& r = entries[p];
      if (r.hash == 0) return nullptr;
      if (d > ((capacity + p - (r.hash & mask)) & mask)) return nullptr;
      if (r.hash == h && r.key == key) return &r;
    }
  }

  // Backward-shift deletion keeps every remaining entry reachable.
  void Remove(RegistryEntry* e) {
    int32_t p = int32_t(e - entries);
    for (;;) {
      const int32_t next = (p + 1) & mask;
      RegistryEntry& n = entries[next];
      if (n.hash == 0 || ((capacity + next - (n.hash & mask)) & mask) == 0) break;
      entries[p] = n;
      p = next;
    }
    entries[p] = RegistryEntry{};
    --count;
  }
};

Registry g_instructionRegistry;

uint32_t BytecodeIndexWordAt(const uint8_t* code, uint32_t offset) {
  uint32_t w;
  std::memcpy(&w, code + offset, 4);
  return w;
}

uint32_t InstructionSize(uint32_t word) {
  uint32_t size = 4;
  if (word & 0x40000000u) size += uint32_t(Interp_BytecodeOperandSize((word >> 16) & 0xf));
  return size;
}

VMOpcodeHandler PickHandler(const uint8_t* code, uint32_t offset, uint32_t size, uint32_t word) {
  const uint32_t opcode = (word >> 24) & 0x1f;
  const uint32_t type = (word >> 16) & 0xf;
  const bool hasOperand = (word & 0x40000000u) != 0 && offset + 8 <= size;
  if (opcode == 0x07 && ((word >> 8) & 0xf) == 0 && ((word >> 16) & 0xff) == 'R')
    return VM_OpcodeTable.intToReal;
  if (opcode == 0x19 && type == 2 && hasOperand) {
    const int32_t m = int32_t(BytecodeIndexWordAt(code, offset + 4));
    if (m >= 0 && m < 100000) return VM_OpcodeTable.callBuiltin;
    if (m >= 100000 && m <= 500000 && m != 499999) return VM_OpcodeTable.callScript;
  }
  if (opcode == 0x05 && type == 5 && ((word >> 20) & 0xf) == 5 &&
      int16_t(word & 0xffff) == -7 && hasOperand)
    return VM_OpcodeTable.popToSelfVar;
  return VM_OpcodeTable.opcodes[opcode];
}

}  // namespace

int32_t Interp_BytecodeOperandSize(uint32_t dataType) {
  static const int32_t kSizes[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
  return kSizes[dataType & 0xf];
}

void Interp_InstructionIndexPrepare(const void* owner, const uint8_t* bytecode, uint32_t size,
                              InstructionIndex& index) {
  if (index.handlers != nullptr) return;
  const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(bytecode));
  if (RegistryEntry* e = g_instructionRegistry.Find(key)) {
    index.handlers = e->handlers;
    index.offsets = e->offsets;
    return;
  }
  // An instruction whose operand would run past the end ends the walk, so a truncated block
  // never reads beyond its bytes.
  uint32_t count = 0;
  for (uint32_t o = 0; o + 4 <= size; o += InstructionSize(BytecodeIndexWordAt(bytecode, o))) ++count;
  index.handlers = static_cast<VMOpcodeHandler*>(
      BW_ALLOC_ZERO(sizeof(VMOpcodeHandler) * (size_t(count) + 1)));
  index.offsets = static_cast<int32_t*>(BW_ALLOC(sizeof(int32_t) * (size_t(size) / 4 + 1)));
  if (index.handlers == nullptr || index.offsets == nullptr) {
    MemoryManager::Free(index.handlers);
    MemoryManager::Free(index.offsets);
    index = InstructionIndex{};
    return;
  }
  for (uint32_t i = 0; i < size / 4 + 1; ++i) index.offsets[i] = -1;
  uint32_t n = 0;
  for (uint32_t o = 0; o + 4 <= size; ++n) {
    const uint32_t word = BytecodeIndexWordAt(bytecode, o);
    index.offsets[o / 4] = int32_t(n);
    index.handlers[n] = PickHandler(bytecode, o, size, word);
    o += InstructionSize(word);
  }
  g_instructionRegistry.Insert({owner, key, 0, index.handlers, index.offsets});
}

void Interp_InstructionIndexFree(const void* owner, const uint8_t* bytecode, InstructionIndex& index) {
  const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(bytecode));
  RegistryEntry* e = g_instructionRegistry.Find(key);
  if (e != nullptr && e->owner == owner) {
    MemoryManager::Free(e->handlers);
    MemoryManager::Free(e->offsets);
    g_instructionRegistry.Remove(e);
  }
  index.handlers = nullptr;
  index.offsets = nullptr;
}

const void* Interp_InstructionIndexBuilder(const uint8_t* bytecode) {
  auto* e = g_instructionRegistry.Find(
      uint64_t(reinterpret_cast<uintptr_t>(bytecode)));
  return e ? e->owner : nullptr;
}

}  // namespace bw

namespace bw {

void Interp_VMBufferPrepareInstructionIndex(VMBuffer* buffer) {
  InstructionIndex index{static_cast<VMOpcodeHandler*>(buffer->handlerTable),
                         static_cast<int32_t*>(buffer->offsetTable)};
  Interp_InstructionIndexPrepare(buffer, buffer->bytecode, uint32_t(buffer->size), index);
  buffer->handlerTable = reinterpret_cast<void*>(index.handlers);
  buffer->offsetTable = index.offsets;
}

void Interp_InterpreterFreeInstructionIndex(VMBuffer* buffer) {
  InstructionIndex index{static_cast<VMOpcodeHandler*>(buffer->handlerTable),
                         static_cast<int32_t*>(buffer->offsetTable)};
  if (index.handlers == nullptr) return;
  Interp_InstructionIndexFree(buffer, buffer->bytecode, index);
  buffer->handlerTable = nullptr;
  buffer->offsetTable = nullptr;
}

}  // namespace bw

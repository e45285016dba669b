/*
 * Turns assembly text into 32-bit instruction words, then links the uses of each name into chains.
 * AssembleBytecode reads line by line, emits words with zero in place of label targets, notes
 * where names are used, and patches the labels once all lines are read. ChainNameUses runs
 * afterwards on that result: it replaces the ids in the noted operands with distances to the next
 * use, so it needs the word indexes exactly as the assembler recorded them.
 */
#include "tools/datawin/bytecode_assembler.h"

#include <cstring>
#include <map>
#include <sstream>

#include "runner/interp/vm_bytecode.h"

namespace bw::datawin {
namespace {

using namespace bw::vm;

// Gives -1 for an unknown suffix, which the assembler turns into an error for that line.
int TypeOf(const std::string& s) {
  static const std::map<std::string, int> kTypes = {{"d", kDouble}, {"f", kFloat}, {"i", kInt},
      {"l", kLong}, {"b", kBool}, {"v", kVar}, {"s", kString}, {"ds", kCodeString}, {"e", kImm}, {"u", kNone}};
  auto it = kTypes.find(s);
  return it == kTypes.end() ? -1 : it->second;
}

// A trailing separator adds no empty last part, but an empty part in the middle is kept: "push..v"
// yields an empty type, which TypeOf rejects.
std::vector<std::string> Split(const std::string& s, char c) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, c)) out.push_back(part);
  return out;
}

// NAME of SCOPE.NAME[] (or SCOPE.NAME[&]).
std::string VariableName(const std::string& r) {
  // Without a dot, npos + 1 wraps to 0 and the whole text is kept. "self.hp[]" gives "hp", the
  // same name that the reference lookup uses.
  std::string name = r.substr(r.find('.') + 1);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "[&]") == 0) name.resize(name.size() - 3);
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0) name.resize(name.size() - 2);
  return name;
}

// A word whose label may be defined further down. The source line is kept so that a missing label
// is reported where it was used.
struct Fixup {
  size_t word;
  std::string label;
  int line;
};

}  // namespace

AssembledCode AssembleBytecode(const std::string& text, const BytecodeNames& names) {
  AssembledCode out;
  std::map<std::string, size_t> labels;
  std::vector<Fixup> fixups, offsetFixups;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Reads number at the time of the call, which is why the patch loops below set it back to the
  // fixup's line first. The words are emptied so no partial code is returned.
  auto fail = [&](const std::string& what) {
    out.error = "line " + std::to_string(number) + ": " + what;
    out.words.clear();
    return out;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Drops a comment; with no semicolon, find gives npos and the whole line stays.
    line = line.substr(0, line.find(';'));
    std::istringstream in(line);
    std::string mnemonic;
    if (!(in >> mnemonic)) continue;
    if (mnemonic.back() == ':') {
      // A label stands for the index of the next word emitted. The rest of its line is not
      // assembled, and a repeated label takes its last position.
      labels[mnemonic.substr(0, mnemonic.size() - 1)] = out.words.size();
      continue;
    }
    std::vector<std::string> parts = Split(mnemonic, '.');
    // The mnemonic is never empty here, so there is at least one part.
    const std::string& m = parts[0];
    int t1 = parts.size() > 1 ? TypeOf(parts[1]) : 0;
    int t2 = parts.size() > 2 ? TypeOf(parts[2]) : 0;
    if (t1 < 0 || t2 < 0) return fail("unknown type suffix");
    std::string a, b;
    in >> a >> b;
    // A variable reference SCOPE.NAME[] as (immediate scope, operand word).
    auto reference = [&](const std::string& r, int32_t* scope, uint32_t* word) {
      const size_t dot = r.find('.');
      if (dot == std::string::npos) return false;
      const std::string s = r.substr(0, dot);
      std::string name = r.substr(dot + 1);
      // NAME[&]: the element is read by reference (a pointer value to it).
      const bool byReference = name.size() > 3 && name.compare(name.size() - 3, 3, "[&]") == 0;
      if (byReference) name.resize(name.size() - 3);
      const bool indexed = byReference || (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0);
      if (indexed && !byReference) name.resize(name.size() - 2);
      // A scope outside this table is read as a number, so "5.hp" refers to scope 5.
      static const std::map<std::string, int32_t> kScopes = {{"self", -1}, {"other", -2}, {"global", -5},
          {"builtin", kScopeBuiltinOrSelf}, {"local", kScopeLocal}, {"stack", kScopeStackTarget}};
      auto it = kScopes.find(s);
      *scope = it != kScopes.end() ? it->second : std::atoi(s.c_str());
      // The lookup gets the bare name, without scope or brackets. With no lookup function, or an
      // id below zero, the reference fails and so does the line.
      const int32_t id = names.variable ? names.variable(name) : -1;
      if (id < 0) return false;
      *word = (uint32_t(id) & kRefIdMask) | kRefScopeInImmediate | (indexed ? 0u : kRefNoIndex) |
              (byReference ? kRefByReference : 0u);
      return true;
    };
    auto operand32 = [&](uint32_t w) { out.words.push_back(w); };
    static const std::map<std::string, uint32_t> kBinary = {{"mul", kMul}, {"div", kDiv}, {"rem", kRem},
        {"mod", kMod}, {"add", kAdd}, {"sub", kSub}, {"and", kAnd}, {"or", kOr}, {"xor", kXor},
        {"shl", kShl}, {"shr", kShr}};
    static const std::map<std::string, int32_t> kBreakFamily = {{"chkindex", -1}, {"pushaf", -2},
        {"popaf", -3}, {"pushac", -4}, {"setowner", -5}, {"isstaticok", -6}, {"setstatic", -7},
        {"savearef", -8}, {"restorearef", -9}, {"isnullish", -10}};
    static const std::map<std::string, int32_t> kCmp = {{"lt", kLess}, {"le", kLessEqual}, {"eq", kEqual},
        {"ne", kNotEqual}, {"ge", kGreaterEqual}, {"gt", kGreater}};
    if (m == "push") {
      if (t1 == int(kImm)) {
        // The value sits in the instruction itself, so no operand word follows.
        out.words.push_back(Word(kPush, kImm, 0, std::atoi(a.c_str()), false));
      } else if (t1 == int(kVar)) {
        int32_t scope;
        uint32_t ref;
        if (!reference(a, &scope, &ref)) return fail("bad variable reference");
        // Recorded before the push, so the index is that of the instruction; ChainNameUses relies
        // on the operand being the very next word.
        out.variables.push_back({out.words.size(), VariableName(a)});
        out.words.push_back(Word(kPush, kVar, 0, scope, true));
        operand32(ref);
      } else {
        out.words.push_back(Word(kPush, uint32_t(t1), 0, 0, true));
        if (t1 == int(kDouble)) {
          const double d = std::strtod(a.c_str(), nullptr);
          uint32_t two[2];
          std::memcpy(two, &d, 8);
          operand32(two[0]);
          operand32(two[1]);
        } else if (t1 == int(kLong)) {
          const int64_t l = std::strtoll(a.c_str(), nullptr, 0);
          // Low half first: 0x100000002 emits 2, then 1.
          operand32(uint32_t(uint64_t(l)));
          operand32(uint32_t(uint64_t(l) >> 32));
        } else if (t1 == int(kFloat)) {
          const float f = std::strtof(a.c_str(), nullptr);
          uint32_t w;
          std::memcpy(&w, &f, 4);
          operand32(w);
        } else if (t1 == int(kInt) && !a.empty() && a[0] == '@') {  // a label's byte offset
          // The instruction is already emitted, so this index is the operand's own, whereas a
          // branch fixup records the instruction word.
          offsetFixups.push_back({out.words.size(), a.substr(1), number});
          operand32(0);
        } else {
          // The remaining types take an integer, so a string is pushed by number, not by its text.
          // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0.
          operand32(uint32_t(std::strtol(a.c_str(), nullptr, 0)));
        }
      }
    } else if (m == "pushloc" || m == "pushglb") {
      const int32_t id = names.variable ? names.variable(a) : -1;
      if (id < 0) return fail("unknown variable");
      out.variables.push_back({out.words.size(), a});
      out.words.push_back(Word(m == "pushloc" ? kPushLocal : kPushGlobal, kVar, 0, m == "pushloc" ? -7 : -5, true));
      operand32(uint32_t(id) | kRefNoIndex);
    } else if (m == "pushbltn") {  // a built-in variable by its index in the table
      // Not recorded in variables, so the chaining step leaves this table index alone.
      out.words.push_back(Word(kPushBuiltin, kVar, 0, 0, true));
      operand32(uint32_t(std::strtol(a.c_str(), nullptr, 0)));
    } else if (m == "pushi") {
      out.words.push_back(Word(kPushImmediate, kInt, 0, std::atoi(a.c_str()), false) | 0x80000000u);
    } else if (m == "pop") {
      int32_t scope;
      uint32_t ref;
      if (!reference(a, &scope, &ref)) return fail("bad variable reference");
      out.variables.push_back({out.words.size(), VariableName(a)});
      out.words.push_back(Word(kPop, uint32_t(t1), uint32_t(t2), scope, true));
      operand32(ref);
    } else if (m == "swap") {
      // A swap is a pop whose first type is the immediate type. It has no operand; its immediate
      // is the entry width in 4-byte units.
      const int32_t e = EntryWidth(uint32_t(t1)) / 4;
      out.words.push_back(Word(kPop, kImm, uint32_t(t1), e, false));
    } else if (m == "popz") {
      out.words.push_back(Word(kPopNull, uint32_t(t1), 0, 0, false) | 0x80000000u);
    } else if (m == "dup") {
      out.words.push_back(Word(kDup, uint32_t(t1), 0, std::atoi(a.c_str()), false) | 0x80000000u);
    } else if (m == "dupswap") {
      // The first number fills bits 0 to 10, the second bits 11 to 14, and bit 15 marks the swap
      // form: 4 and 2 give 0x9004. With bit 15 set, the cast to int16_t makes the immediate
      // negative.
      const int32_t imm = 0x8000 | (std::atoi(a.c_str()) & 0x7FF) | ((std::atoi(b.c_str()) & 0xF) << 11);
      out.words.push_back(Word(kDup, uint32_t(t1), 0, int16_t(imm), false) | 0x80000000u);
    } else if (m == "conv") {
      out.words.push_back(Word(kConv, uint32_t(t1), uint32_t(t2), 0, false));
    } else if (kBinary.count(m)) {
      out.words.push_back(Word(kBinary.at(m), uint32_t(t1), uint32_t(t2), 0, false));
    } else if (m == "neg" || m == "not") {
      out.words.push_back(Word(m == "neg" ? kNeg : kNot, uint32_t(t1), 0, 0, false) | 0x80000000u);
    } else if (m == "set") {
      if (!kCmp.count(a)) return fail("unknown comparison");
      // The comparison code goes in the second byte of the immediate, leaving the low byte zero.
      out.words.push_back(Word(kSet, uint32_t(t1), uint32_t(t2), kCmp.at(a) << 8, false));
    } else if (m == "b" || m == "bt" || m == "bf") {
      // The offset stays 0 until all labels are known, which lets a branch go forward as well as
      // back.
      fixups.push_back({out.words.size(), a, number});
      out.words.push_back(BranchWord(m == "b" ? kBranch : m == "bt" ? kBranchTrue : kBranchFalse, 0));
    } else if (m == "pushenv" || (m == "popenv" && a != "break")) {
      // `pushenv.v` takes the struct on top as its target.
      const uint32_t valueTarget = m == "pushenv" && parts.size() > 1 && t1 == int(kVar) ? 1u << 23 : 0u;
      fixups.push_back({out.words.size(), a, number});
      // Bit 23 lies just above the 23-bit offset field, so patching the label later does not erase
      // it.
      out.words.push_back(BranchWord(m == "pushenv" ? kPushEnv : kPopEnv, 0) | valueTarget);
    } else if (m == "popenv") {  // leaving the block early
      // Takes no label and must not get a fixup: its marker bits reach into the offset field,
      // which a patch would overwrite.
      out.words.push_back(BranchWord(kPopEnv, 0) | 0x00F00000u);
    } else if (kBreakFamily.count(m)) {
      // The operation is a negative number in the low 16 bits: chkindex (-1) gives 0xFFFFFFFF,
      // pushac (-4) gives 0xFFFFFFFC.
      out.words.push_back(0xFFFF0000u | (uint32_t(kBreakFamily.at(m)) & 0xFFFF));
    } else if (m == "pushref") {
      out.words.push_back(0xFFF20000u | (uint32_t(-11) & 0xFFFF));
      operand32(uint32_t(std::strtoul(a.c_str(), nullptr, 0)));
    } else if (m == "callv") {
      // Only the count is encoded; with no function named, there is no operand word and nothing to
      // chain.
      out.words.push_back(Word(kCall, kVar, 0, std::atoi(a.c_str()), false) | 0x80000000u);
    } else if (m == "call" && !a.empty() && a[0] == '#') {  // a raw function id
      // Here the count is the second argument. The id is not recorded in functions, so it survives
      // chaining unchanged.
      out.words.push_back(Word(kCall, kInt, 0, std::atoi(b.c_str()), true) | 0x80000000u);
      operand32(uint32_t(std::strtoul(a.c_str() + 1, nullptr, 0)));
    } else if (m == "call") {
      const int32_t id = names.function ? names.function(a) : -1;
      if (id < 0) return fail("unknown function");
      out.functions.push_back({out.words.size(), a});
      out.words.push_back(Word(kCall, kInt, 0, std::atoi(b.c_str()), true) | 0x80000000u);
      operand32(uint32_t(id));
    } else if (m == "ret") {
      out.words.push_back(Word(kRet, uint32_t(t1), 0, 0, false) | 0x80000000u);
    } else if (m == "exit") {
      out.words.push_back(Word(kExit, uint32_t(t1), 0, 0, false) | 0x80000000u);
    } else if (m == "word") {
      out.words.push_back(uint32_t(std::strtoul(a.c_str(), nullptr, 0)));
    } else {
      return fail("unknown mnemonic " + m);
    }
  }
  for (const Fixup& f : fixups) {
    auto it = labels.find(f.label);
    if (it == labels.end()) {
      number = f.line;
      return fail("unknown label " + f.label);
    }
    // Branches count in words from the branch word itself, not from the one after it. A branch at
    // word 10 to a label at word 4 gives -6, stored as 0x7FFFFA; the mask keeps the opcode bits
    // above.
    const int32_t offset = int32_t(it->second) - int32_t(f.word);
    out.words[f.word] = (out.words[f.word] & 0xFF800000u) | (uint32_t(offset) & 0x7FFFFF);
  }
  for (const Fixup& f : offsetFixups) {
    auto it = labels.find(f.label);
    if (it == labels.end()) {
      number = f.line;
      return fail("unknown label " + f.label);
    }
    // Unlike a branch, this is an absolute distance in bytes from the start of the code: a label
    // at word 5 gives 20.
    out.words[f.word] = uint32_t(it->second * 4);
  }
  return out;
}

}  // namespace bw::datawin

namespace bw::datawin {

// Rewrites the operands in place and appends one use per distinct name to each list. The code must
// have assembled without error, since the recorded indexes are applied to its words directly, and
// start must be the place where word 0 is written.
void ChainNameUses(AssembledCode& code, Label start, std::vector<NameUse>& variables,
                   std::vector<NameUse>& functions) {
  // Variable chains run through the instruction words; the operand keeps its top five bits and
  // holds the byte distance to the next use. Function chains run through the operand words
  // themselves, each holding the distance to the next.
  auto chain = [&](const std::vector<NameRef>& refs, std::vector<NameUse>& uses, bool variable) {
    std::map<std::string, std::vector<size_t>> byName;
    // The map sorts by name; this list keeps the order of first appearance for the output.
    std::vector<std::string> order;
    for (const NameRef& r : refs) {
      if (!byName.count(r.name)) order.push_back(r.name);
      byName[r.name].push_back(r.word);
    }
    for (const std::string& name : order) {
      const std::vector<size_t>& at = byName[name];
      for (size_t i = 0; i < at.size(); ++i) {
        // Uses at words 2, 7 and 9 store 20, 8 and 0, the last ending the chain; the count in
        // NameUse also gives its length.
        const uint32_t distance = i + 1 < at.size() ? uint32_t(4 * (at[i + 1] - at[i])) : 0;
        uint32_t& operand = code.words[at[i] + 1];
        operand = variable ? (operand & 0xF8000000u) | (distance & 0x07FFFFFFu) : distance;
      }
      NameUse use;
      use.name = name;
      use.count = uint32_t(at.size());
      // A variable's first use points at its instruction, a function's at the operand one word
      // later. With start at offset 100 and a first use at word 3, that is 112 or 116.
      use.first = Label{start.chunk, start.offset + uint32_t(4 * at[0]) + (variable ? 0u : 4u)};
      uses.push_back(use);
    }
  };
  chain(code.variables, variables, true);
  chain(code.functions, functions, false);
}

}  // namespace bw::datawin

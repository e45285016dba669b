#pragma once
// A small assembler for interpreter bytecode, for test data and hand-written code entries.
//
// One instruction per line; `;` starts a comment; `name:` defines a label. Type suffixes follow
// the mnemonic, the first naming t1 (the top entry; the source of `conv`, the form of `pop`), the
// second t2: .d .f .i .l .b .v .s .ds .e .u.
//   push.d 1.5 | push.i 3 | push.l 7 (64-bit) | push.b 1 | push.s 4 (string index) | push.e -3
//   push.i @LABEL (the label's byte offset, as a try block's handler)
//   push.v SCOPE.NAME | push.v SCOPE.NAME[]   (the [] form pops an array index first;
//   SCOPE.NAME[&] reads the element by reference, as a pointer value to it)
//   pushloc NAME | pushglb NAME | pushi 12 | pushbltn INDEX (built-in variable by table index)
//   pop.v.T SCOPE.NAME[]  | popz.T | dup.T N | dupswap.T K M | swap.T   (exchange two top entries)
//   conv.FROM.TO | add.T1.T2 (also sub mul div rem mod and or xor shl shr) | neg.T | not.T
//   set.T1.T2 lt|le|eq|ne|ge|gt | b LABEL | bt LABEL | bf LABEL | call NAME ARGC
//   ret.T | exit | word 0xHEX   (any raw word)
//   call #ID ARGC (a raw function id: scripts from 100000, extension functions above 500000)
//   callv ARGC (the function value on top, the value choosing self under it, then the arguments)
//   pushenv LABEL | pushenv.v LABEL (the struct on top) | popenv LABEL | popenv break
//   chkindex pushaf popaf pushac setowner isstaticok setstatic savearef restorearef isnullish
//   pushref WORD
// SCOPE is self, other, global, builtin, local, stack (a value target popped from the stack) or
// a number.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datawin/name_use.h"

namespace bw::datawin {

struct BytecodeNames {
  std::function<int32_t(const std::string&)> variable;  // the id of a variable name
  std::function<int32_t(const std::string&)> function;  // the id of a function name, -1 none
};

// A use of a name in the words: the instruction's word index (its operand follows it).
struct NameRef {
  size_t word;
  std::string name;
};

struct AssembledCode {
  std::vector<uint32_t> words;
  std::vector<NameRef> variables, functions;  // every variable and function use, in order
  std::string error;  // "line N: ..." when the text does not assemble
};

AssembledCode AssembleBytecode(const std::string& text, const BytecodeNames& names);

// For a data file of the newer layout: turns the uses of each name in `code` (whose first word
// is at `start` in the code chunk) into the occurrence chains that the loader follows to patch in
// the ids, and gives the variable and function chunks' entries for them. The rewritten words do
// not depend on `start`, so the code can be chained once to write it and again, with its place,
// for the entries.
void ChainNameUses(AssembledCode& code, Label start, std::vector<NameUse>& variables,
                   std::vector<NameUse>& functions);

}  // namespace bw::datawin

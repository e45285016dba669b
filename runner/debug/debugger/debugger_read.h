#pragma once
// The debugger link's read commands (frame status, watches, the picked instance and batches of
// them), the compiled expressions that watches and breakpoint conditions share, and the game's
// debug information file.
//
// A compiled expression: text source (unused); u32 code length and the code; u32 variable group
// count, each {text name; u32 count; count x {u32 scope kind, u32 code offset}}; u32 function
// group count, each {text name; u32 count; count x u32 code offset}; u32 string count and the
// strings; u32 string-push count and their code offsets.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"

class vxSocket;

namespace bw {

class DebugPacketReader;
class DebugReply;

struct CompiledExpression {
  std::vector<uint8_t> code;
  std::vector<std::string> strings;
  bool unresolvedName = false;  // some variable or function name has no id
  // Some fix-up does not land on an instruction of its kind (a variable's push or pop, a call's
  // function word, a string push), or names a string constant the expression does not have.
  bool misplacedFixUp = false;
  // Whether the expression may run: every name resolved and every fix-up in its place.
  bool Runnable() const { return !unresolvedName && !misplacedFixUp; }
};

enum class ExpressionForm { kWatch, kCondition };

// The most interpreter instructions one evaluation runs: a watch whose code loops ends there.
extern int64_t g_debugEvaluationStepBound;

// Reads an expression and applies its fix-ups (variable ids, function ids, string pushes). False
// when the packet ends inside it. A fix-up is applied only where it lands on an instruction of
// its kind; any other leaves the code unpatched and the expression not runnable.
bool Debug_ReadCompiledExpression(DebugPacketReader& in, ExpressionForm form, CompiledExpression* out);
// Runs a fixed-up expression on the interpreter with the stopped script's self, other and locals;
// errors are suppressed and make the result the string "Unable to evaluate", and so does a run
// past g_debugEvaluationStepBound instructions (the scripts it calls included).
RValue Debug_EvaluateCode(const CompiledExpression& expression);
// A breakpoint condition's value (the string "Unable to evaluate" when it cannot run).
RValue Debug_EvaluateCondition(const std::vector<uint8_t>& condition);

// Wraps the packet, answers one read command (a batch included) and sends the reply.
void Debug_AnswerReadCommand(vxSocket* client, uint32_t command, const uint8_t* bytes, int32_t length);
// The body of one read command; false for a command it does not know (nothing written).
bool Debug_ReadCommand(uint32_t command, DebugReply& reply, DebugPacketReader& in);

// A text read from the packet into new memory, and a text written to a reply ("<null>" for null).
std::string Debug_ReadString(DebugPacketReader& in);
void Debug_WriteString(DebugReply& reply, const char* text);

// The reply to the debug-information-file command (header included).
void Debug_WriteVxDebug(DebugReply& reply);

// The frame rate sampled per serviced frame.
double Debug_FrameRate();

}  // namespace bw

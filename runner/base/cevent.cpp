#include "runner/base/cevent.h"

#include <cstring>

#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr uint64_t kActionRecordSize = 36;  // the code index is its ninth word
constexpr uint64_t kCodeIndexOffset = 32;

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace
}  // namespace bw

CEvent::CEvent() = default;

CEvent::~CEvent() { delete code; }

int32_t CEvent::CodeIndexOf(uint32_t actionListOffset, const uint8_t* image, uint64_t imageSize) {
  if (image == nullptr || actionListOffset == 0) return -1;
  // The list must hold a first action and every record must lie inside the image: a damaged
  // file must not make the runner read beyond its data.
  if (static_cast<uint64_t>(actionListOffset) + 8 > imageSize) return -1;
  if (bw::ReadU32(image + actionListOffset) == 0) return -1;
  const uint32_t action = bw::ReadU32(image + actionListOffset + 4);
  if (action == 0 || static_cast<uint64_t>(action) + bw::kActionRecordSize > imageSize) return -1;
  return static_cast<int32_t>(bw::ReadU32(image + action + bw::kCodeIndexOffset));
}

void CEvent::BindCodeIndex(int32_t codeIndex) {
  if (codeIndex == -1) return;
  delete code;
  code = new CCode(codeIndex, 0);
}

bool CEvent::CodeUnitsInUse() { return bw::Value_GameDataCodeChunk() != nullptr || bw::Value_CompiledMode(); }

void CEvent::BindCode(uint32_t actionListOffset, const uint8_t* image, uint64_t imageSize) {
  if (CodeUnitsInUse()) BindCodeIndex(CodeIndexOf(actionListOffset, image, imageSize));
}

void CEvent::Execute(CInstance* self, CInstance* other) {
  if (code == nullptr) return;
  // Nearly every event is a compiled event routine, which takes self and other only and writes
  // no result: it runs here, with the unit run's checks and effects (nothing while execution is
  // off, the pending error cleared, relative arguments off for the event) but no scratch result.
  const CompiledRoutineEntry* entry = code->compiledEntry;
  if (entry != nullptr && entry->routine != nullptr && !code->scriptForm && (code->kind == 1 || code->kind == 2))
      [[likely]] {
    if (!bw::Value_CodeExecutionEnabled()) return;
    struct RestoreRelative {
      bool relative;
      ~RestoreRelative() { RelativeArgumentFlag = relative; }
    } restore{RelativeArgumentFlag};
    RelativeArgumentFlag = false;
    bw::Value_SetErrorPending(false);
    using EventRoutine = void (*)(CInstance*, CInstance*);
    reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(entry->routine))(self, other);
    return;
  }
  struct Restore {
    bool relative;
    RValue scratch;
    ~Restore() {
      RelativeArgumentFlag = relative;
      bw::RValue_ReleaseIfRefNoThrow(&scratch);
    }
  } restore{RelativeArgumentFlag, {}};
  bw::Value_InitUndefined(&restore.scratch);
  restore.scratch.flags = 0;
  RelativeArgumentFlag = false;
  bw::Code_ExecuteOrReport(self, other, code, &restore.scratch, 0);
}

#pragma once
// A whole room's rollback state: the managed instances of the current room written with the
// rollback value format, the list of their ids, and the way back (matching instances by id,
// destroying managed instances the state does not list, recreating those that are gone). Also
// the room-entry check that warns about instance references a state cannot carry.

#include <cstdint>
#include <unordered_set>
#include <vector>

class CInstance;
class IBuffer;
struct RValue;

// The id list handed out by a save: int32 count, then the ids in saved order; malloc'd, freed
// by its keeper with std::free.
using RollbackIdList = int32_t;

namespace bw {
// The managed instances a state holds: managed, neither destroyed nor awaiting a deferred
// destruction, in the room's all-instances order.
std::vector<CInstance*> Rollback_StateSavedInstances();

// Appends the instance count and records at the buffer's position.
bool RollbackState_Save(IBuffer* buffer, RollbackIdList** idList, int32_t* idListBytes,
                        int32_t* count);
// Reads them back into the current room; idList may be null (a full load after the caller
// changed rooms and removed the managed instances).
bool RollbackState_Load(IBuffer* buffer, const RollbackIdList* idList, int32_t idListBytes);
// Reads them into new instances outside any room, which the caller deletes
// (Rollback_StateDeleteDetached). Pending instance references stay unresolved.
bool RollbackState_ReadDetached(IBuffer* buffer, std::vector<CInstance*>* instances);
void Rollback_StateDeleteDetached(std::vector<CInstance*>* instances);
}  // namespace bw

class RollbackRefCheck {
 public:
  explicit RollbackRefCheck(const std::vector<CInstance*>& instances);
  void CheckInstance(CInstance* instance);

 private:
  void Walk(CInstance* checked, const RValue& value, int32_t variableId);
  std::unordered_set<const void*> visited_;
  std::unordered_set<int32_t> ids_;
};

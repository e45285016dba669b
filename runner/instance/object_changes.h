#pragma once
// The step's object changes applied at a safe point: every instance on the changed-object list
// leaves its old object's instance lists and joins its new object's.

namespace bw {
void Instance_CommitObjectChanges();
}  // namespace bw

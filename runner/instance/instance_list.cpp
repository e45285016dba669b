#include "runner/instance/instance_list.h"

#include "runner/value/memory/invariant.h"
#include "runner/value/memory/memory_manager.h"

void InstanceList::Append(CInstance* inst) {
  // The append writes through the tail alone: a tail that is not the last node, or ends that
  // disagree with the count, would leave the new node out of a walk from the head.
  BW_ASSERT((head_ == nullptr) == (tail_ == nullptr) && (head_ == nullptr) == (count_ == 0) &&
                (tail_ == nullptr || tail_->next == nullptr),
            "an instance list's ends and count agree");
  auto* node = static_cast<InstanceListNode*>(BW_ALLOC(sizeof(InstanceListNode)));
  node->next = nullptr;
  node->prev = tail_;
  node->instance = inst;
  (tail_ != nullptr ? tail_->next : head_) = node;
  tail_ = node;
  ++count_;
}

bool InstanceList::Remove(CInstance* inst) {
  // An instance is in a list at most once, so the search may run from both ends at once: the
  // instances that leave are mostly the oldest or the newest.
  InstanceListNode* found = nullptr;
  for (InstanceListNode *front = head_, *back = tail_; front != nullptr;
       front = front->next, back = back->prev) {
    if (front->instance == inst) {
      found = front;
      break;
    }
    if (back->instance == inst) {
      found = back;
      break;
    }
    if (front == back || front->next == back) break;
  }
  if (found == nullptr) return false;
  // Unlinked through neighbours that do not point back at it, the node would stay reachable
  // from one end after it is freed.
  BW_ASSERT((found->prev != nullptr ? found->prev->next == found : head_ == found) &&
                (found->next != nullptr ? found->next->prev == found : tail_ == found),
            "an instance list's links point both ways");
  (found->prev != nullptr ? found->prev->next : head_) = found->next;
  (found->next != nullptr ? found->next->prev : tail_) = found->prev;
  --count_;
  BW_FREE(found);
  return true;
}

void InstanceList::Clear() {
  InstanceListNode* n = head_;
  while (n != nullptr) {
    InstanceListNode* next = n->next;
    BW_FREE(n);
    n = next;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
}

#include "runner/instance/instance_list.h"

#include "runner/value/memory/memory_manager.h"

void InstanceList::Append(CInstance* inst) {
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

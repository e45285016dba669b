#include "runner/instance/instance_list.h"

#include "runner/value/memory_manager.h"

void InstanceList::Append(CInstance* inst) {
  auto* node = static_cast<InstanceListNode*>(BW_ALLOC(sizeof(InstanceListNode)));
  node->next = nullptr;
  node->prev = tail_;
  node->instance = inst;
  (tail_ != nullptr ? tail_->next : head_) = node;
  tail_ = node;
  ++count_;
}

void InstanceList::Remove(CInstance* inst) {
  for (InstanceListNode* n = head_; n != nullptr; n = n->next) {
    if (n->instance != inst) continue;
    (n->prev != nullptr ? n->prev->next : head_) = n->next;
    (n->next != nullptr ? n->next->prev : tail_) = n->prev;
    --count_;
    BW_FREE(n);
    return;
  }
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

#pragma once
// InstanceList: the instances of an object type, in the order they joined, as a list of nodes
// chained both ways with head, tail and count. Appends are constant-time; walkers take the next
// node before acting, and nodes only go at the frame's safe points.

#include <cstddef>
#include <cstdint>

class CInstance;

struct InstanceListNode {
  InstanceListNode* next;
  InstanceListNode* prev;
  CInstance* instance;
};

class InstanceList {
 public:
  InstanceList() = default;
  ~InstanceList() { Clear(); }
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

  void Append(CInstance* inst);
  // Removes the first node that holds the instance; false when none does.
  bool Remove(CInstance* inst);
  void Clear();

  InstanceListNode* Head() const { return head_; }
  int32_t Count() const { return count_; }

  // Range-for over the instances, head to tail.
  class Iterator {
   public:
    explicit Iterator(InstanceListNode* n) : node_(n) {}
    CInstance* operator*() const { return node_->instance; }
    Iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return node_ != o.node_; }

   private:
    InstanceListNode* node_;
  };
  Iterator begin() const { return Iterator(head_); }
  Iterator end() const { return Iterator(nullptr); }
  bool empty() const { return count_ == 0; }
  size_t size() const { return static_cast<size_t>(count_); }
  CInstance* front() const { return head_ != nullptr ? head_->instance : nullptr; }

 private:
  InstanceListNode* head_ = nullptr;
  InstanceListNode* tail_ = nullptr;
  int32_t count_ = 0;
};

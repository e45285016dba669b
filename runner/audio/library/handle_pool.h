#pragma once
// Handles for records: the oldest freed handle is reused first, else a counter gives a new one.
// Oldest first, so a handle just freed is the last to come back: a script still holding it is
// less likely to reach the record that replaced it. Handles start at 0. Not thread-safe: each
// pool is used from the main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

namespace bw {

template <typename T>
class HandlePool {
 public:
  int32_t Add(std::unique_ptr<T> record) {
    int32_t handle = next_;
    if (!freed_.empty()) {
      handle = freed_.front();
      freed_.pop_front();
    } else {
      ++next_;
    }
    records_[handle] = std::move(record);
    return handle;
  }
  T* Find(int32_t handle) {
    auto it = records_.find(handle);
    return it == records_.end() ? nullptr : it->second.get();
  }
  void Release(int32_t handle) {
    if (records_.erase(handle)) freed_.push_back(handle);
  }
  void Clear() {
    records_.clear();
    freed_.clear();
    next_ = 0;
  }
  size_t Count() const { return records_.size(); }
  std::unordered_map<int32_t, std::unique_ptr<T>>& Records() { return records_; }

 private:
  std::unordered_map<int32_t, std::unique_ptr<T>> records_;
  std::deque<int32_t> freed_;
  int32_t next_ = 0;
};

}  // namespace bw

#pragma once
// SettingScope: a thread's or the process's on-off setting turned on for a scope and put back as
// it was after it. `Set` turns the setting to its argument and returns the setting before.

namespace bw {

template <bool (*Set)(bool)>
class SettingScope {
 public:
  SettingScope() : previous_(Set(true)) {}
  ~SettingScope() { Set(previous_); }
  SettingScope(const SettingScope&) = delete;
  SettingScope& operator=(const SettingScope&) = delete;

 private:
  bool previous_;
};

}  // namespace bw

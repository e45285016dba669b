#pragma once
// The guard under which the texture loading manager and the sprite image requests touch what
// decode jobs share with the main thread: it takes the manager's "TextureLoadMutex" and gives it
// back on every exit path.

#include <cstdint>

class TextureLoadManager;

struct TextureLoadLockGuard {
  // Takes the manager's lock; a null manager holds nothing.
  explicit TextureLoadLockGuard(TextureLoadManager* manager);
  ~TextureLoadLockGuard();
  TextureLoadLockGuard(const TextureLoadLockGuard&) = delete;
  TextureLoadLockGuard& operator=(const TextureLoadLockGuard&) = delete;

  TextureLoadManager* manager;  // null once released
};

namespace bw {
// Unlocks the manager's mutex when the guard holds one, else nothing; the guard holds nothing
// afterwards, so a second release is harmless.
void LockGuard_Release(TextureLoadLockGuard* guard);
}  // namespace bw

#include "runner/graphics/texture_load_lock.h"

#include "runner/graphics/texture_load_manager.h"

TextureLoadLockGuard::TextureLoadLockGuard(TextureLoadManager* owner) : manager(owner) {
  if (manager != nullptr) manager->lock.Lock();
}

TextureLoadLockGuard::~TextureLoadLockGuard() { bw::LockGuard_Release(this); }

void bw::LockGuard_Release(TextureLoadLockGuard* guard) {
  if (guard->manager == nullptr) return;
  guard->manager->lock.Unlock();
  guard->manager = nullptr;
}

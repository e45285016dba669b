#include "runner/graphics/texture_load_lock.h"

#include "runner/graphics/texture_load_manager.h"

TextureLoadLockGuard::TextureLoadLockGuard(TextureLoadManager* owner) : manager(owner) {
  if (manager != nullptr) manager->lock.Lock();
}

TextureLoadLockGuard::~TextureLoadLockGuard() { bw::Graphics_LockGuardRelease(this); }

void bw::Graphics_LockGuardRelease(TextureLoadLockGuard* guard) {
  if (guard->manager == nullptr) return;
  guard->manager->lock.Unlock();
  guard->manager = nullptr;
}

#include "runner/io/mutex.h"

Mutex::Mutex(const char* name) { Init(name); }

Mutex::~Mutex() {
  delete m_pSection;
  m_pSection = nullptr;
}

void Mutex::Init(const char*) {
  if (m_pSection == nullptr) m_pSection = new std::recursive_mutex;
}

bool Mutex::Lock() {
  m_pSection->lock();
  return true;
}

void Mutex::Unlock() { m_pSection->unlock(); }

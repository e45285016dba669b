#include "runner/io/mutex.h"

Mutex::Mutex(const char* name) : m_pSection(nullptr) { Init(name); }

Mutex::~Mutex() {
  delete m_pSection;
  m_pSection = nullptr;
}

// Storage made by the caller may hold anything: the section is always made afresh.
void Mutex::Init(const char*) { m_pSection = new std::recursive_mutex; }

bool Mutex::Lock() {
  m_pSection->lock();
  return true;
}

void Mutex::Unlock() { m_pSection->unlock(); }

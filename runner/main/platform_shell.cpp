#include "runner/main/platform_shell.h"

#include "runner/base/shared_runner_block.h"
#include "runner/value/memory/memory_manager.h"

// The common controls and the image library of the windowing system need no start-up here: SDL
// was started with the process, and images are decoded by the runner itself.
void bw::Platform_InitShell() {
  MemoryManager::Init();
  bw::SharedRunnerBlock_Attach();
}

#pragma once
// Whether a rollback game runs, which rollback multiplayer (runner/net) sets. Only then can a
// write into an instance's variables be refused (the managed-object rule, the runtime hook
// instanceWriteRefused), so variable access tests this plain flag first and the ordinary write
// makes no call through the hook table.

extern bool RollbackGameRunning;

#pragma once
// Stand-in until runner/net builds the sockets: none exist, so shutdown has none to close.

void Sockets_FreeAll();

// Stand-in until runner/net builds the sockets (see sockets_standin.h).
#include "runner/net/sockets_standin.h"

void Sockets_FreeAll() {}

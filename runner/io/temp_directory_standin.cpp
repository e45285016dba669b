// Stand-in until runner/io builds the per-run temporary folder (see temp_directory_standin.h).
#include "runner/io/temp_directory_standin.h"

void TempDirectory_Create() {}

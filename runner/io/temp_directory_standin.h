#pragma once
// Stand-in until runner/io builds the per-run temporary folder with the folder support: until
// then the run has none (temp_directory reads undefined).

void TempDirectory_Create();

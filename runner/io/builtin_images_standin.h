#pragma once
// Stand-in until runner/io builds the runner's built-in images: the runner carries none yet.

void BuiltinImages_Register();

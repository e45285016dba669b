// Stand-in until runner/io builds the runner's built-in images (see builtin_images_standin.h).
#include "runner/io/builtin_images_standin.h"

void BuiltinImages_Register() {}

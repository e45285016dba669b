#pragma once
// The string built-ins of the math group, as three runs of its registration table. Each list calls
// X(name, argc) in registration order with the registered argument count (-1 variadic); each
// routine is named for its built-in.
//   STRING_CONVERSION_BUILTINS: `string`, between `bool` and `int64`
//   STRING_FORMAT_BUILTINS:     `string_format`, between `handle_parse` and `chr`
//   STRING_BUILTINS:            `string_length` .. `string_foreach`, after `ord`

#include "runner/value/rvalue.h"

#define STRING_CONVERSION_BUILTINS(X)
#define STRING_FORMAT_BUILTINS(X)
#define STRING_BUILTINS(X)

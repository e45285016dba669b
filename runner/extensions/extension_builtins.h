#pragma once
// The extension queries and the native-library built-ins (external_define, external_call,
// external_free) of the miscellaneous group, and the option readers offered to native
// extensions.

#include <string>

#include "runner/value/heap/rvalue.h"

#define BW_EXTENSION_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_EXTENSION_BUILTIN(extension_exists);
BW_EXTENSION_BUILTIN(extension_get_version);
BW_EXTENSION_BUILTIN(extension_get_options);
BW_EXTENSION_BUILTIN(extension_get_option_count);
BW_EXTENSION_BUILTIN(extension_get_option_names);
BW_EXTENSION_BUILTIN(extension_get_option_value);
BW_EXTENSION_BUILTIN(external_define);
BW_EXTENSION_BUILTIN(external_call);
BW_EXTENSION_BUILTIN(external_free);

namespace bw {
// The miscellaneous group's io runs, each in its table order with its argument counts: the
// native-library built-ins (left out while native calls are restricted) and the extension
// queries. The window handles and the clipboard are desktop_builtins.h's runs.
void Extensions_ExtensionBuiltinsRegisterNativeCalls();
void Extensions_ExtensionBuiltinsRegisterQueries();

std::string Extension_GetVersionText(const char* extension);
std::string Extension_GetOptionText(const char* extension, const char* option);
void Extension_GetOptionValueByName(RValue* result, const char* extension, const char* option);
double Extension_GetOptionReal(const char* extension, const char* option);
}  // namespace bw

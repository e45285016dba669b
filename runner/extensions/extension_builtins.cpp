/*
 * Gives scripts the extension queries and the calls into native libraries, and gives C++ code a
 * few lookups by extension name. A query turns the package name into an index through PackageArg
 * and hands it to the matching Extension_ function, which fills the result. The native calls work
 * on an id: external_define returns it and external_call passes it on. The two register functions
 * add these built-ins to the function registry, each group on its own.
 */
#include "runner/extensions/extension_builtins.h"

#include <cstdlib>

#include "runner/extensions/extension_packages.h"
#include "runner/extensions/native_calls.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {


// The package named by argument 0, after the call's own argument-count check.
bool PackageArg(const char* builtin, const char* needs, int argc, int wanted, RValue* args,
                int32_t* package) {
  // False means only a wrong argument count, with *package left unset. An unknown name still
  // returns true, with whatever index the lookup gave.
  if (argc != wanted) {
    Runtime_ReportError("%s() - requires %s to be passed in", builtin, needs);
    return false;
  }
  *package = Extension_FindByName(Arg_GetString(args, 0));
  return true;
}

// Reports but returns nothing, so it gives its callers no status to test.
void CheckWallpaper(const char* name) {
  if (Extensions_NativeLiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", name);
}

}  // namespace
}  // namespace bw

void extension_exists(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (!bw::PackageArg("extension_exists", "one argument", argc, 1, args, &p)) return;
  // An index of 0 or more means the package was found; the other queries pass the index on without
  // this test.
  bw::RValue_InitReal(&result, p >= 0 ? 1.0 : 0.0);
}

void extension_get_version(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_version", "one argument", argc, 1, args, &p))
    bw::Extension_GetVersion(p, &result);
}

void extension_get_options(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_options", "one argument", argc, 1, args, &p))
    bw::Extension_GetOptions(p, &result);
}

void extension_get_option_count(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_option_count", "one argument", argc, 1, args, &p))
    bw::Extension_GetOptionCount(p, &result);
}

void extension_get_option_names(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_option_names", "one argument", argc, 1, args, &p))
    bw::Extension_GetOptionNames(p, &result);
}

void extension_get_option_value(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  // Argument 1 is read only once PackageArg has confirmed that there are two.
  if (bw::PackageArg("extension_get_option_value", "two arguments", argc, 2, args, &p))
    bw::Extension_GetOptionValue(p, bw::Arg_GetString(args, 1), &result);
}

void external_define(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Set first, so each error return below leaves -1 as the script's result.
  bw::RValue_InitReal(&result, -1.0);
  bw::CheckWallpaper("external_define");
  // Five fixed arguments, the last being the parameter count, then one type per parameter: two
  // parameters need argc 7. Testing argc first keeps args[4] in range, and the equality also rules
  // out a negative count.
  if (argc <= 4 || argc != bw::RValue_ToInt32(&args[4]) + 5) {
    bw::Runtime_ReportError("Wrong number of arguments to external_define()");
    return;
  }
  const int32_t count = bw::RValue_ToInt32(&args[4]);
  // Must stay ahead of the loop below, which fills the 16 entries of flags.
  if (count > 16) {
    bw::Runtime_ReportError("DLL functions can have at most 16 arguments");
    return;
  }
  int32_t flags[16] = {};
  for (int32_t i = 0; i < count; ++i) flags[i] = bw::RValue_ToInt32(&args[5 + i]) == 1 ? 1 : 0;
  // Beyond four parameters each type must be 0: five parameters with a single 1 are refused, while
  // four may mix both types.
  if (count > 4) {
    for (int32_t i = 0; i < count; ++i) {
      if (bw::RValue_ToInt32(&args[5 + i]) != 0) {
        bw::Runtime_ReportError("DLL functions with more than 4 arguments cannot have string arguments");
        return;
      }
    }
  }
  const int32_t id = bw::DLL_Define(bw::Arg_GetString(args, 0), bw::Arg_GetString(args, 1),
                                              bw::RValue_ToInt32(&args[2]), count, flags, bw::RValue_ToInt32(&args[3]) == 1);
  if (id < 0) {
    bw::Runtime_ReportError("Error defining an external function.");
    return;
  }
  bw::RValue_InitReal(&result, double(id));
}

void external_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::CheckWallpaper("external_call");
  // A call without arguments is treated like a negative id and returns -1, so the -1 of a failed
  // external_define can be passed in without reaching DLL_Call.
  const int32_t id = argc > 0 ? bw::RValue_ToInt32(&args[0]) : -1;
  if (id < 0) {
    bw::RValue_InitReal(&result, -1.0);
    return;
  }
  // The id is dropped: with argc 4 the function gets three arguments, starting at args[1].
  bw::DLL_Call(self, other, id, argc - 1, args + 1, &result);
}

void external_free(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("external_free");
  bw::DLL_Free(bw::Arg_GetString(args, 0));
}

void bw::Extensions_ExtensionBuiltinsRegisterNativeCalls() {
  // Registered with -1 because the number of arguments varies; both functions look at argc
  // themselves.
  Function_Add("external_define", external_define, -1);
  Function_Add("external_call", external_call, -1);
  Function_Add("external_free", external_free, 1);
}

void bw::Extensions_ExtensionBuiltinsRegisterQueries() {
  Function_Add("extension_exists", extension_exists, 1);
  Function_Add("extension_get_version", extension_get_version, 1);
  Function_Add("extension_get_options", extension_get_options, 1);
  Function_Add("extension_get_option_count", extension_get_option_count, 1);
  Function_Add("extension_get_option_names", extension_get_option_names, 1);
  Function_Add("extension_get_option_value", extension_get_option_value, 2);
}

std::string bw::Extension_GetVersionText(const char* extension) {
  RValue v;
  v.flags = 0;
  Extension_GetVersion(Extension_FindByName(extension), &v);
  // Copied into a std::string before the value is released, so the returned text does not depend
  // on it.
  std::string text = bw::Value_Text(v);
  bw::RValue_ReleaseIfRef(&v);
  return text;
}

void bw::Extension_GetOptionValueByName(RValue* result, const char* extension, const char* option) {
  Extension_GetOptionValue(Extension_FindByName(extension), option, result);
}

double bw::Extension_GetOptionReal(const char* extension, const char* option) {
  RValue v;
  v.flags = 0;
  Extension_GetOptionValue(Extension_FindByName(extension), option, &v);
  // A bool gives exactly 1 or 0, whatever non-zero number it holds.
  const double d = v.Kind() == KIND_BOOL ? (v.real != 0 ? 1.0 : 0.0) : v.real;
  bw::RValue_ReleaseIfRef(&v);
  return d;
}

std::string bw::Extension_GetOptionText(const char* extension, const char* option) {
  RValue v;
  v.flags = 0;
  Extension_GetOptionValue(Extension_FindByName(extension), option, &v);
  // A bool becomes "1" or "0" here and does not go through Value_Text, which matches the numbers
  // of Extension_GetOptionReal.
  std::string text = v.Kind() == KIND_BOOL ? (v.real != 0 ? "1" : "0") : bw::Value_Text(v);
  bw::RValue_ReleaseIfRef(&v);
  return text;
}

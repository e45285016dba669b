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
  if (argc != wanted) {
    Value_RuntimeReportError("%s() - requires %s to be passed in", builtin, needs);
    return false;
  }
  *package = Extensions_FindByName(Value_ArgGetString(args, 0));
  return true;
}

void CheckWallpaper(const char* name) {
  if (Extensions_NativeLiveWallpaper()) Value_RuntimeReportError("Error :: %s invalid in a Live Wallpaper\n", name);
}

}  // namespace
}  // namespace bw

void extension_exists(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (!bw::PackageArg("extension_exists", "one argument", argc, 1, args, &p)) return;
  bw::Value_InitReal(&result, p >= 0 ? 1.0 : 0.0);
}

void extension_get_version(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_version", "one argument", argc, 1, args, &p))
    bw::Extensions_GetVersion(p, &result);
}

void extension_get_options(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_options", "one argument", argc, 1, args, &p))
    bw::Extensions_GetOptions(p, &result);
}

void extension_get_option_count(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_option_count", "one argument", argc, 1, args, &p))
    bw::Extensions_GetOptionCount(p, &result);
}

void extension_get_option_names(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_option_names", "one argument", argc, 1, args, &p))
    bw::Extensions_GetOptionNames(p, &result);
}

void extension_get_option_value(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t p;
  if (bw::PackageArg("extension_get_option_value", "two arguments", argc, 2, args, &p))
    bw::Extensions_GetOptionValue(p, bw::Value_ArgGetString(args, 1), &result);
}

void external_define(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::Value_InitReal(&result, -1.0);
  bw::CheckWallpaper("external_define");
  if (argc <= 4 || argc != bw::Value_ToInt32(&args[4]) + 5) {
    bw::Value_RuntimeReportError("Wrong number of arguments to external_define()");
    return;
  }
  const int32_t count = bw::Value_ToInt32(&args[4]);
  if (count > 16) {
    bw::Value_RuntimeReportError("DLL functions can have at most 16 arguments");
    return;
  }
  int32_t flags[16] = {};
  for (int32_t i = 0; i < count; ++i) flags[i] = bw::Value_ToInt32(&args[5 + i]) == 1 ? 1 : 0;
  if (count > 4) {
    for (int32_t i = 0; i < count; ++i) {
      if (bw::Value_ToInt32(&args[5 + i]) != 0) {
        bw::Value_RuntimeReportError("DLL functions with more than 4 arguments cannot have string arguments");
        return;
      }
    }
  }
  const int32_t id = bw::Extensions_DllDefine(bw::Value_ArgGetString(args, 0), bw::Value_ArgGetString(args, 1),
                                              bw::Value_ToInt32(&args[2]), count, flags, bw::Value_ToInt32(&args[3]) == 1);
  if (id < 0) {
    bw::Value_RuntimeReportError("Error defining an external function.");
    return;
  }
  bw::Value_InitReal(&result, double(id));
}

void external_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::CheckWallpaper("external_call");
  const int32_t id = argc > 0 ? bw::Value_ToInt32(&args[0]) : -1;
  if (id < 0) {
    bw::Value_InitReal(&result, -1.0);
    return;
  }
  bw::Extensions_DllCall(self, other, id, argc - 1, args + 1, &result);
}

void external_free(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::CheckWallpaper("external_free");
  bw::Extensions_DllFree(bw::Value_ArgGetString(args, 0));
}

void bw::Extensions_ExtensionBuiltinsRegisterNativeCalls() {
  Value_FunctionAdd("external_define", external_define, -1);
  Value_FunctionAdd("external_call", external_call, -1);
  Value_FunctionAdd("external_free", external_free, 1);
}

void bw::Extensions_ExtensionBuiltinsRegisterQueries() {
  Value_FunctionAdd("extension_exists", extension_exists, 1);
  Value_FunctionAdd("extension_get_version", extension_get_version, 1);
  Value_FunctionAdd("extension_get_options", extension_get_options, 1);
  Value_FunctionAdd("extension_get_option_count", extension_get_option_count, 1);
  Value_FunctionAdd("extension_get_option_names", extension_get_option_names, 1);
  Value_FunctionAdd("extension_get_option_value", extension_get_option_value, 2);
}

std::string bw::Extensions_GetVersionText(const char* extension) {
  RValue v;
  v.flags = 0;
  Extensions_GetVersion(Extensions_FindByName(extension), &v);
  std::string text = bw::Value_Text(v);
  bw::Value_ReleaseIfRef(&v);
  return text;
}

void bw::Extensions_GetOptionValueByName(RValue* result, const char* extension, const char* option) {
  Extensions_GetOptionValue(Extensions_FindByName(extension), option, result);
}

double bw::Extensions_GetOptionReal(const char* extension, const char* option) {
  RValue v;
  v.flags = 0;
  Extensions_GetOptionValue(Extensions_FindByName(extension), option, &v);
  const double d = v.Kind() == KIND_BOOL ? (v.real != 0 ? 1.0 : 0.0) : v.real;
  bw::Value_ReleaseIfRef(&v);
  return d;
}

std::string bw::Extensions_GetOptionText(const char* extension, const char* option) {
  RValue v;
  v.flags = 0;
  Extensions_GetOptionValue(Extensions_FindByName(extension), option, &v);
  std::string text = v.Kind() == KIND_BOOL ? (v.real != 0 ? "1" : "0") : bw::Value_Text(v);
  bw::Value_ReleaseIfRef(&v);
  return text;
}

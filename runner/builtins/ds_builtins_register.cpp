// The data-structure built-ins' registration, in the order and with the counts of ds_builtins.h.
#include "runner/builtins/ds_builtins.h"
#include "runner/value/objects/function_registry.h"

void bw::Ds_RegisterBuiltins() {
#define DS_REGISTER_BUILTIN(name, argc) bw::Function_Add(#name, &name, argc);
  DS_BUILTINS(DS_REGISTER_BUILTIN)
#undef DS_REGISTER_BUILTIN
  bw::Value_FunctionSetDirectForm("ds_list_size", 1, &bw::Builtins_DsListSizeDirect);
  bw::Value_FunctionSetDirectForm("ds_list_clear", 1, &bw::Builtins_DsListClearDirect);
  bw::Value_FunctionSetDirectForm("ds_list_find_value", 2, &bw::Builtins_DsListFindValueDirect);
  bw::Value_FunctionSetDirectForm("ds_list_delete", 2, &bw::Builtins_DsListDeleteDirect);
}

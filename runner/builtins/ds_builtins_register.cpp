// The data-structure built-ins' registration, in the order and with the counts of ds_builtins.h.
#include "runner/builtins/ds_builtins.h"
#include "runner/value/objects/function_registry.h"

void Ds_RegisterBuiltins() {
#define DS_REGISTER_BUILTIN(name, argc) Function_Add(#name, &name, argc);
  DS_BUILTINS(DS_REGISTER_BUILTIN)
#undef DS_REGISTER_BUILTIN
  bw::Function_SetDirectForm("ds_list_size", 1, &bw::DsListSize_Direct);
  bw::Function_SetDirectForm("ds_list_clear", 1, &bw::DsListClear_Direct);
  bw::Function_SetDirectForm("ds_list_find_value", 2, &bw::DsListFindValue_Direct);
  bw::Function_SetDirectForm("ds_list_delete", 2, &bw::DsListDelete_Direct);
}

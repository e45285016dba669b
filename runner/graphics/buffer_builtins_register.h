#pragma once
// The buffer built-ins' registration (runner/io's buffer built-ins with the asynchronous saves and
// loads of this folder, in one table whose order fixes their indexes).

void Buffer_RegisterBuiltins();

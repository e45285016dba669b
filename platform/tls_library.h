#pragma once
// The TLS libraries (ssl and crypto), opened the first time a secure connection is made
// (platform/lazy_library.h): linked at start-up they are the largest pair of libraries the
// runner maps and relocates before its first frame, for games that never open a wss:// socket.
// Their functions are called by their own names: each one the runner calls is defined in
// tls_calls.cpp and forwards to the library's own.

#include <string>

namespace bw::host {

// Opens both libraries once; false, with the loader's text in *error, when one is missing. A
// secure connection calls it before its first TLS call, so that a missing library fails that
// connection and does not end the process.
bool TlsLibrary_Open(std::string* error);

}  // namespace bw::host

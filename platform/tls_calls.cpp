/*
 * Defines the OpenSSL functions the runner calls under their own names, so callers use the
 * ordinary headers. Each entry pairs a function with the library object it is looked up in, and
 * the shared macro builds the forwarding definition. SSL_CTX_ctrl and SSL_ctrl are listed because
 * header macros such as SSL_CTX_set_min_proto_version expand to them.
 */
#include "platform/tls_library.h"

#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/lazy_library.h"

#define BW_TLS_STRINGIFY_(x) #x
// The second step lets the argument expand before # quotes it: a version of 3 gives "libssl.so.3",
// where one step would give the macro's name as text.
#define BW_TLS_STRINGIFY(x) BW_TLS_STRINGIFY_(x)

namespace bw {
namespace {

// The sonames of the version whose headers this file is compiled with.
host::LazyLibrary g_crypto("libcrypto.so." BW_TLS_STRINGIFY(OPENSSL_SHLIB_VERSION));
host::LazyLibrary g_ssl("libssl.so." BW_TLS_STRINGIFY(OPENSSL_SHLIB_VERSION));

}  // namespace
}  // namespace bw

namespace bw::host {

bool TlsLibrary_Open(std::string* error) {
  // libssl itself depends on libcrypto, which is listed first.
  return LazyLibraries_Open({&g_crypto, &g_ssl}, error);
}

}  // namespace bw::host

// The entries stand outside namespace bw, hence the bw:: added here. Parentheses around params and
// args keep their commas within one macro argument.
#define BW_TLS_CALL(library, result, name, params, args) \
  BW_LAZY_LIBRARY_CALL(bw::library, result, name, params, args)

// libssl
BW_TLS_CALL(g_ssl, const SSL_METHOD*, TLS_client_method, (void), ())
BW_TLS_CALL(g_ssl, SSL_CTX*, SSL_CTX_new, (const SSL_METHOD* method), (method))
BW_TLS_CALL(g_ssl, long, SSL_CTX_ctrl, (SSL_CTX* ctx, int cmd, long larg, void* parg), (ctx, cmd, larg, parg))
BW_TLS_CALL(g_ssl, int, SSL_CTX_set_default_verify_paths, (SSL_CTX* ctx), (ctx))
BW_TLS_CALL(g_ssl, void, SSL_CTX_set_verify, (SSL_CTX* ctx, int mode, SSL_verify_cb callback), (ctx, mode, callback))
BW_TLS_CALL(g_ssl, SSL*, SSL_new, (SSL_CTX* ctx), (ctx))
BW_TLS_CALL(g_ssl, void, SSL_free, (SSL* ssl), (ssl))
BW_TLS_CALL(g_ssl, long, SSL_ctrl, (SSL* ssl, int cmd, long larg, void* parg), (ssl, cmd, larg, parg))
BW_TLS_CALL(g_ssl, int, SSL_set_fd, (SSL* ssl, int fd), (ssl, fd))
BW_TLS_CALL(g_ssl, X509_VERIFY_PARAM*, SSL_get0_param, (SSL* ssl), (ssl))
BW_TLS_CALL(g_ssl, int, SSL_set1_host, (SSL* ssl, const char* hostname), (ssl, hostname))
BW_TLS_CALL(g_ssl, int, SSL_connect, (SSL* ssl), (ssl))
BW_TLS_CALL(g_ssl, int, SSL_read, (SSL* ssl, void* buf, int num), (ssl, buf, num))
BW_TLS_CALL(g_ssl, int, SSL_write, (SSL* ssl, const void* buf, int num), (ssl, buf, num))
BW_TLS_CALL(g_ssl, int, SSL_get_error, (const SSL* ssl, int ret), (ssl, ret))

// libcrypto
BW_TLS_CALL(g_crypto, unsigned long, ERR_get_error, (void), ())
BW_TLS_CALL(g_crypto, int, X509_VERIFY_PARAM_set1_ip_asc, (X509_VERIFY_PARAM* param, const char* ipasc),
            (param, ipasc))

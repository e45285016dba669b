#include "platform/tls_library.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>

namespace bw::tls_calls_test {

// The TLS libraries open on first use and the runner's calls reach them: a client context with
// its settings, a connection on a socket, a host to check, and the error queue.
TEST(TlsLibrary, CallsReachTheLibrariesOnceOpened) {
  std::string error;
  ASSERT_TRUE(host::TlsLibrary_Open(&error)) << error;
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION), 1);
  EXPECT_EQ(SSL_CTX_get_min_proto_version(ctx), TLS1_2_VERSION);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL* ssl = SSL_new(ctx);
  ASSERT_NE(ssl, nullptr);
  EXPECT_EQ(SSL_set1_host(ssl, "localhost"), 1);
  EXPECT_EQ(X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1"), 1);
  EXPECT_EQ(X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "not an address"), 0);
  ERR_get_error();
  // Not a socket: the handshake fails as a system error, reported without ending the process.
  EXPECT_EQ(SSL_set_fd(ssl, -1), 1);
  const int r = SSL_connect(ssl);
  EXPECT_LE(r, 0);
  EXPECT_NE(SSL_get_error(ssl, r), SSL_ERROR_NONE);
  SSL_free(ssl);
  SSL_CTX_free(ctx);
}

}  // namespace bw::tls_calls_test

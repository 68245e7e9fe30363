/*
 * Offers one TLS connection on loopback under a certificate that no client has reason to trust,
 * and records whether the handshake failed. The constructor listens and makes the identity, then a
 * thread accepts, shakes hands and writes refused_. Joining that thread makes the result final,
 * and both handshake_refused and the destructor may do it.
 */
#include "testing/loopback_tls_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "testing/loopback_http_server.h"

namespace testing_support {
namespace {

struct Identity {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
};

Identity self_signed_identity() {
  Identity identity;
  identity.key.reset(EVP_EC_gen("P-256"));
  identity.certificate.reset(X509_new());
  X509* cert = identity.certificate.get();
  if (!identity.key || !cert) throw std::runtime_error("cannot make a key");
  // The version field counts from zero, so 2 means X.509 v3.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Validity runs from an hour ago to a day from now, so the dates give a client no ground to
  // refuse.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509_set_pubkey(cert, identity.key.get());
  // Signing comes last because the signature covers the fields set above.
  if (X509_sign(cert, identity.key.get(), EVP_sha256()) == 0) throw std::runtime_error("cannot sign");
  return identity;
}

}  // namespace

LoopbackTlsListener::LoopbackTlsListener() {
  listen_fd_ = listen_on_loopback(4, port_);
  auto identity = std::make_shared<Identity>(self_signed_identity());
  thread_ = std::thread([this, identity] {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    // The destructor's shutdown ends a pending accept this way, and refused_ then stays false.
    if (fd < 0) return;
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, identity->certificate.get());
    SSL_CTX_use_PrivateKey(context, identity->key.get());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    refused_ = SSL_accept(ssl) != 1;
    // SSL_set_fd left the descriptor with this thread: SSL_free does not close it.
    SSL_free(ssl);
    SSL_CTX_free(context);
    ::close(fd);
  });
}

LoopbackTlsListener::~LoopbackTlsListener() {
  ::shutdown(listen_fd_, SHUT_RDWR);
  // The thread must have ended before the descriptor it accepts on is closed.
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
}

bool LoopbackTlsListener::handshake_refused() {
  // Blocks until a client has connected and finished, so start the client first; a second call
  // finds the thread joined and gives the same answer.
  if (thread_.joinable()) thread_.join();
  return refused_;
}

}  // namespace testing_support

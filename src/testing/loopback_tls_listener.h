// Test helper: a TLS listener on 127.0.0.1 with a certificate it made itself
// (self-signed, for 127.0.0.1), so a client that verifies certificates
// against the system's store must refuse it. It takes one connection, tries
// the handshake and then closes.
#pragma once

#include <atomic>
#include <thread>

namespace testing_support {

class LoopbackTlsListener {
 public:
  // Throws when it cannot listen or make its certificate.
  LoopbackTlsListener();
  ~LoopbackTlsListener();
  LoopbackTlsListener(const LoopbackTlsListener&) = delete;
  LoopbackTlsListener& operator=(const LoopbackTlsListener&) = delete;

  int port() const { return port_; }
  // Whether a client connected and the handshake did not complete; waits
  // for the connection's end.
  bool handshake_refused();

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> refused_{false};
  std::thread thread_;
};

}  // namespace testing_support

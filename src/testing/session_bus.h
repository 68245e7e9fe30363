// Test helper: a private D-Bus session bus for one test, so a program under
// test can be a first instance and its windows reach an accessibility bus of
// their own (which the session bus starts when a program asks for it). The
// daemon and what it started end with the helper.
#pragma once

#include <sys/types.h>

#include <string>

#include "testing/temp_dir.h"

namespace testing_support {

class SessionBus {
 public:
  // Throws when the daemon does not start or its socket does not appear.
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // The value for DBUS_SESSION_BUS_ADDRESS.
  const std::string& address() const { return address_; }

 private:
  TempDir dir_;
  pid_t group_ = -1;
  std::string address_;
};

// Whether dbus-daemon is installed.
bool session_bus_available();

}  // namespace testing_support

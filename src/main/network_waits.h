// Calls waiting on another server (the model server, Discord, a download
// host), bounded by the shell that carries them. The loopback shell holds a
// connection for every call until it is answered, so calls that wait minutes
// on a server that does not answer could otherwise take every connection and
// shut out sign-in and every other call. A call is counted from the moment
// it starts to wait (its first exchange, or joining a run that waits) until
// it has been answered; a call that answers without going out is never
// counted, whatever its command.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "main/command_call.h"
#include "net/wait_watch.h"

namespace app {

// The places a shell gives out, one for each call that waits at once.
class NetworkWaitPlaces {
 public:
  explicit NetworkWaitPlaces(std::size_t count) : count_(count) {}
  // False when every place is held.
  bool take();
  void give_back();
  std::size_t count() const { return count_; }

 private:
  const std::size_t count_;
  std::atomic<std::size_t> taken_{0};
};

// The answer of a call that would wait while every place is held.
std::string too_many_waiting_text(std::size_t places);

// The watch of one call, on every thread that works for it: takes a place
// when the call first starts to wait and holds it until `finish`, just before
// the call's answer is sent (or the watch ends), so a caller that sends its
// next call on the answer finds the place free. With no place free it answers
// the call with the refusal at once and refuses every wait of the call, so
// its body ends without one. Without places (a shell that sets none) every
// wait is let through.
class CallWaitWatch final : public net::WaitWatch {
 public:
  CallWaitWatch(std::shared_ptr<NetworkWaitPlaces> places, Responder responder);
  ~CallWaitWatch() override;
  CallWaitWatch(const CallWaitWatch&) = delete;
  CallWaitWatch& operator=(const CallWaitWatch&) = delete;

  bool may_wait() override;
  // Gives the place back, if one is held.
  void finish();

 private:
  enum class State { NotWaiting, Holding, Refused, Finished };

  std::shared_ptr<NetworkWaitPlaces> places_;
  Responder responder_;
  std::mutex mutex_;
  State state_ = State::NotWaiting;
};

}  // namespace app

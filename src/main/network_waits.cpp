/*
 * Limits how many calls wait for another server at once: a watch takes a place on its first
 * may_wait, answers the call with an error if none is free, and gives the place back in finish, at
 * the latest on destruction.
 */
#include "main/network_waits.h"

#include "base/format.h"

namespace app {

bool NetworkWaitPlaces::take() {
  std::size_t taken = taken_.load();
  // A failed exchange reloads taken, so the limit is checked again before each new try.
  do {
    if (taken >= count_) return false;
  } while (!taken_.compare_exchange_weak(taken, taken + 1));
  return true;
}

void NetworkWaitPlaces::give_back() { taken_.fetch_sub(1); }

std::string too_many_waiting_text(std::size_t places) {
  return ov::format(
      "Too many calls are waiting for another server ({} at once). Try again when one of them has answered.", places);
}

CallWaitWatch::CallWaitWatch(std::shared_ptr<NetworkWaitPlaces> places, Responder responder)
    : places_(std::move(places)), responder_(std::move(responder)) {}

CallWaitWatch::~CallWaitWatch() { finish(); }

void CallWaitWatch::finish() {
  std::lock_guard guard(mutex_);
  // Only a held place goes back, so calling finish twice returns it once.
  if (state_ == State::Holding) places_->give_back();
  state_ = State::Finished;
}

bool CallWaitWatch::may_wait() {
  if (!places_) return true;
  std::lock_guard guard(mutex_);
  if (state_ == State::NotWaiting) {
    state_ = places_->take() ? State::Holding : State::Refused;
    if (state_ == State::Refused) responder_.send(error_answer(too_many_waiting_text(places_->count())));
  }
  return state_ == State::Holding || state_ == State::Finished;
}

}  // namespace app

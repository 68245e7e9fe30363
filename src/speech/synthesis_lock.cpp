/*
 * Counts a caller as waiting until it gets the mutex; the shared instance is never destroyed, so
 * it stays usable during process exit.
 */
#include "speech/synthesis_lock.h"

namespace speech {

std::unique_lock<std::mutex> SpeechSynthesisLock::hold() {
  ++waiting_;
  std::unique_lock lock(mutex_);
  --waiting_;
  return lock;
}

SpeechSynthesisLock& SpeechSynthesisLock::process() {
  static SpeechSynthesisLock* lock = new SpeechSynthesisLock;
  return *lock;
}

}  // namespace speech

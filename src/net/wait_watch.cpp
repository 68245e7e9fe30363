/*
 * Keeps one watch pointer per thread; `WatchedWaits` objects restore it like a stack, so they must
 * end in reverse order.
 */
#include "net/wait_watch.h"

namespace net {
namespace {

thread_local WaitWatch* current = nullptr;

}  // namespace

WatchedWaits::WatchedWaits(WaitWatch* watch) : before_(current) { current = watch; }

WatchedWaits::~WatchedWaits() { current = before_; }

WaitWatch* current_wait_watch() { return current; }

bool may_wait_now() { return current == nullptr || current->may_wait(); }

}  // namespace net

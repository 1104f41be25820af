#pragma once
// Cancellation of web requests on one thread: while an AbortScope lives, every
// transfer started on its thread ends within a few tens of milliseconds once
// `shouldAbort` returns true, with its routine's quiet failure result.
// Scopes nest; any of them can abort.

#include <functional>

namespace quenlit {

class AbortScope {
 public:
  explicit AbortScope(std::function<bool()> shouldAbort);
  ~AbortScope();
  AbortScope(const AbortScope&) = delete;
  AbortScope& operator=(const AbortScope&) = delete;

 private:
  std::function<bool()> shouldAbort_;
};

// Whether a scope alive on the calling thread asks to abort.
bool AbortRequested();

}  // namespace quenlit

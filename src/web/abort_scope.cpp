#include "web/abort_scope.h"

#include <algorithm>
#include <vector>

namespace quenlit {
namespace {

thread_local std::vector<const std::function<bool()>*> tScopes;

}  // namespace

AbortScope::AbortScope(std::function<bool()> shouldAbort) : shouldAbort_(std::move(shouldAbort)) {
  tScopes.push_back(&shouldAbort_);
}

AbortScope::~AbortScope() {
  std::erase(tScopes, &shouldAbort_);
}

bool AbortRequested() {
  return std::any_of(tScopes.begin(), tScopes.end(),
                     [](const std::function<bool()>* check) { return *check && (*check)(); });
}

}  // namespace quenlit

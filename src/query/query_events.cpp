#include "query/query_events.h"

#include "query/system_texts.h"

namespace quenlit {

const Text& StateText(QueryState state) {
  switch (state) {
    case QueryState::kBusy:
      return Texts().stateBusy;
    case QueryState::kFailed:
      return Texts().stateFailed;
    case QueryState::kDone:
      break;
  }
  return Texts().stateDone;
}

}  // namespace quenlit

// Suggestion replies of any shape: no crash, no hang, and a list only within
// its bounds.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "query/suggestion_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const std::string headers = input.ConsumeRandomLengthString(256);
  const std::string reply = input.ConsumeRemainingBytesAsString();
  for (const auto& list : {ParseSuggestionReply(reply), ParseSuggestionResponse(headers, reply)}) {
    if (!list) continue;
    Check(list->size() <= kMaxSuggestions);
    for (const Text& item : *list) Check(item.size() <= kMaxSuggestionBytes);
  }
  return 0;
}

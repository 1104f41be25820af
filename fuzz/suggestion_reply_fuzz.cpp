// Suggestion replies of any shape: no crash, no hang, and a list only within
// its bounds.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "query/keyword_suggestions.h"
#include "query/suggestion_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const std::string headers = input.ConsumeRandomLengthString(256);
  const Text keyword = input.ConsumeRandomLengthString(64);
  const std::string reply = input.ConsumeRemainingBytesAsString();
  for (const auto& parsed :
       {ParseSuggestionReply(reply), ParseSuggestionResponse(headers, reply)}) {
    if (reply.size() > kMaxSuggestionReply) Check(!parsed);
  }
  const Suggestions shown = ReadSuggestions(headers, reply, keyword);
  Check(shown.items.size() <= kMaxSuggestions);
  Check(shown.count >= static_cast<int>(shown.items.size()));
  for (const Text& item : shown.items) {
    Check(item.size() <= kMaxSuggestionBytes);
    Check(item != keyword);
  }
  if (!ParseSuggestionResponse(headers, reply)) Check(shown.count == 0 && shown.items.empty());
  return 0;
}

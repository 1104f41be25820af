// The pattern object over an arbitrary pattern and subject, then every read.
// Reads must agree with the subject: each group is a part of the subject's
// text, out-of-range reads are empty, and copies read what the original does.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "text/regex_object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  RegexOptions options;
  options.caseSensitive = input.ConsumeBool();
  options.multiline = input.ConsumeBool();
  options.global = input.ConsumeBool();
  options.quoteMarker = input.ConsumeBool();
  const std::string pattern = input.ConsumeRandomLengthString(256);
  const RegexSubject subject(input.ConsumeRemainingBytesAsString());
  const std::string_view text = subject.text();

  RegexObject regex;
  const bool ok = regex.Create(pattern, subject, options);
  const RegexObject copy = regex;
  const int matches = regex.MatchCount();
  const int groups = regex.GroupCount();
  Check(ok || matches == 0);
  Check(options.global || matches <= 1);
  Check(groups >= 0);
  for (int m = 0; m <= matches + 1; ++m) {
    for (int g = 0; g <= groups + 1; ++g) {
      const std::string_view group = regex.SubMatchView(m, g);
      Check(copy.SubMatchView(m, g) == group);
      if (m < 1 || m > matches || g < 1 || g > groups) Check(group.empty());
      if (group.empty()) continue;
      Check(group.data() >= text.data() &&
            group.data() + group.size() <= text.data() + text.size());
    }
  }
  return 0;
}

// The pattern object over an arbitrary pattern and subject, then every read.
// Reads must agree with the subject: each position points at its text, views
// equal copies, and replacing every match by itself (or by nothing) gives the
// subject back (or the subject less the matches).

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
  const std::string replacement = input.ConsumeRandomLengthString(32);
  const std::string subject = input.ConsumeRemainingBytesAsString();

  RegexObject regex;
  const bool ok = regex.Create(pattern, subject, options);
  const RegexObject copy = regex;
  const int matches = regex.MatchCount();
  Check(ok || matches == 0);
  Check(options.global || matches <= 1);
  const int groups = regex.SubMatchCount();
  regex.GetPattern();
  for (int m = 0; m <= matches + 1; ++m) {
    for (int g = 0; g <= groups + 1; ++g) {
      long position = 0;
      const Text text =
          g == 0 ? regex.MatchText(m, &position) : regex.SubMatchText(m, g, &position);
      if (g > 0) Check(regex.SubMatchView(m, g) == text);
      Check(copy.SubMatchView(m, g) == regex.SubMatchView(m, g));
      if (position == -2) continue;
      Check(position >= 0 && static_cast<std::size_t>(position) + text.size() <= subject.size());
      Check(AsciiLower(subject.substr(position, text.size())) == AsciiLower(text));
    }
  }
  if (ok) {
    std::size_t matched = 0;
    for (int m = 1; m <= matches; ++m) matched += regex.MatchText(m).size();
    Check(regex.Replace("$&") == subject);
    Check(regex.Replace("").size() == subject.size() - matched);
    regex.Replace(replacement);
  }
  return 0;
}

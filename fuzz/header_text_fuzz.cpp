// Header and cookie text helpers over arbitrary header blocks, addresses and
// cookie texts: no crash, no hang, and a cut text is a part of its source.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "web/cookie_text.h"
#include "web/header_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const bool flag = input.ConsumeBool();
  const std::string left = input.ConsumeRandomLengthString(16);
  const std::string right = input.ConsumeRandomLengthString(16);
  const std::string entry = input.ConsumeRandomLengthString(128);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const Text between = TextBetween(text, left, right);
  Check(text.find(between) != std::string::npos);
  HeaderName(text);
  HeaderValue(text);

  UrlHost(text, flag);
  UrlPort(text);
  UrlPath(text);

  CookieName(entry);
  CookieName(NormalizeSetCookie(text));
  return 0;
}

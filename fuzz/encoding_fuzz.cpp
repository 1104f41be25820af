// The code page conversions and percent-encoding over arbitrary bytes: UTF-8
// out is always valid (checked by the C library's own decoder), code page 936
// text survives a round trip through UTF-8 (and RoundTripsThroughUtf8 knows
// which bytes do), the pattern engine's one-pass copy of UTF-8 equals the
// copy of its conversion, and percent-encoding decodes back.

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "fuzz_check.h"
#include "text/encoding.h"
#include "text/iconv_handle.h"
#include "text/regex_subject.h"

namespace quenlit {
namespace {

bool ValidUtf8(std::string_view text) {
  static IconvHandle check("UTF-8", "UTF-8");
  std::vector<unsigned char> out(text.size() + 1);
  return check.ConvertWhole(text, out.data(), out.size()) == static_cast<long>(text.size());
}

// The value of an upper-case hexadecimal digit; aborts on anything else.
int HexValue(char c) {
  Check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

std::string PercentDecoded(std::string_view encoded) {
  std::string bytes;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      bytes += encoded[i];
      continue;
    }
    Check(i + 2 < encoded.size());
    bytes += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
    i += 2;
  }
  return bytes;
}

}  // namespace
}  // namespace quenlit

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const bool keepUnreserved = input.ConsumeBool();
  const bool toUtf8 = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const std::string utf8 = AnsiToUtf8(bytes);
  Check(ValidUtf8(utf8));
  const Text text = Utf8ToAnsi(bytes);
  Check(Utf8ToAnsi(AnsiToUtf8(text)) == text);
  Check(RoundTripsThroughUtf8(bytes) == (Utf8ToAnsi(utf8) == bytes));

  // The one-pass engine copy of UTF-8 bytes is the copy of their conversion.
  PageBuffer pages;
  pages.Append(bytes);
  const auto fused = RegexSubject::ForGroupsFromUtf8(std::move(pages)).prepared();
  const auto converted = RegexSubject(text).prepared();
  Check(fused->engineText() == converted->utf8);

  const Text encoded = UrlEncode(bytes, keepUnreserved, toUtf8);
  for (char c : encoded) {
    Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '.' || c == '%');
  }
  Check(PercentDecoded(encoded) == (toUtf8 ? utf8 : bytes));
  return 0;
}

#include "text/charset_to_ansi.h"

#include <errno.h>
#include <iconv.h>

#include <memory>
#include <string>

#include "text/encoding.h"

namespace quenlit {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvPointer = std::unique_ptr<void, IconvCloser>;

constexpr std::size_t kChunk = 16 * 1024;

}  // namespace

std::optional<Text> CharsetToAnsi(std::string_view bytes, std::string_view charset) {
  const std::string from(charset);
  const iconv_t opened = iconv_open("UTF-8", from.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const IconvPointer cd(opened);
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 2);
  char buffer[kChunk];
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; never written through
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const bool failed = iconv(opened, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
    const int error = failed ? errno : 0;
    utf8.append(buffer, static_cast<std::size_t>(out - buffer));
    if (error == EILSEQ) {
      utf8 += '?';
      ++in;
      --inLeft;
      iconv(opened, nullptr, nullptr, nullptr, nullptr);  // a stateful charset starts over
    } else if (failed && error != E2BIG) {                // an incomplete sequence at the end
      utf8 += '?';
      inLeft = 0;
    }
  }
  // A stateful charset may owe a closing shift sequence.
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(opened, nullptr, nullptr, &out, &outLeft);
  utf8.append(buffer, static_cast<std::size_t>(out - buffer));
  return Utf8ToAnsi(utf8);
}

Text PageBytesToAnsi(std::string_view bytes, const DeclaredCharset& declared,
                     CharsetFamily fallback) {
  switch (declared.family) {
    case CharsetFamily::kUtf8:
      return Utf8ToAnsi(bytes);
    case CharsetFamily::kCp936:
      return Text(bytes);
    case CharsetFamily::kOther:
      if (std::optional<Text> text = CharsetToAnsi(bytes, declared.name)) return *std::move(text);
      break;
    case CharsetFamily::kNone:
      break;
  }
  return fallback == CharsetFamily::kUtf8 ? Utf8ToAnsi(bytes) : Text(bytes);
}

}  // namespace quenlit

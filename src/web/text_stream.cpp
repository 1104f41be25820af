#include "web/text_stream.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "text/encoding.h"

namespace quenlit {
namespace {

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (valid()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

bool IsUtf8Name(std::string_view name) {
  const Text lower = AsciiLower(name);
  return lower == "utf-8" || lower == "utf8";
}

// `bytes` in `charset` as UTF-8; each invalid or incomplete sequence becomes U+FFFD.
std::string ToUtf8(const std::string& bytes, const std::string& charset) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  Iconv cd("UTF-8", charset);
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; never written through
  std::size_t inLeft = bytes.size();
  std::size_t used = 0;
  auto convert = [&](char** from, std::size_t* fromLeft) {
    for (;;) {
      char* to = out.data() + used;
      std::size_t toLeft = out.size() - used;
      const std::size_t result = iconv(cd.get(), from, fromLeft, &to, &toLeft);
      used = out.size() - toLeft;
      if (result != static_cast<std::size_t>(-1) || errno != E2BIG) return result;
      out.resize(out.size() * 2);
    }
  };
  while (inLeft > 0) {
    if (convert(&in, &inLeft) != static_cast<std::size_t>(-1)) break;
    if (out.size() - used < kReplacement.size()) out.resize(out.size() * 2);
    out.replace(used, kReplacement.size(), kReplacement);
    used += kReplacement.size();
    const std::size_t skip = errno == EINVAL ? inLeft : 1;  // EINVAL: cut short at the end
    in += skip;
    inLeft -= skip;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  convert(nullptr, nullptr);
  out.resize(used);
  return out;
}

}  // namespace

bool TextStream::SetCharset(std::string_view name) {
  const bool plausible =
      !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '_' || c == '.' || c == ':';
      });
  if (!plausible) return false;
  const std::string candidate(name);
  if (!IsUtf8Name(candidate) && !Iconv("UTF-8", candidate).valid()) return false;
  charset_ = candidate;
  return true;
}

Text TextStream::ReadText() const {
  if (charset_.empty()) return BytesToText(bytes_);
  return BytesToText(Utf8ToAnsi(IsUtf8Name(charset_) ? bytes_ : ToUtf8(bytes_, charset_)));
}

}  // namespace quenlit

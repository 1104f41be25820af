// The charset re-decoding of fetched pages: the name a page's <meta> tag
// declares (picked from real names, or arbitrary), then the page's bytes read
// back through it. The text that comes out stops before any zero character.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "web/text_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  static const char* const kNames[] = {
      "utf-8",       "UTF8",   "gbk",    "gb18030",    "big5",   "iso-8859-1",
      "shift_jis",   "euc-kr", "utf-16", "UTF-16BE",   "utf-32", "utf-7",
      "iso-2022-jp", "koi8-r", "cp1252", "hz-gb-2312", "euc-jp", "windows-1251"};
  const std::string name =
      input.ConsumeBool() ? input.PickValueInArray(kNames) : input.ConsumeRandomLengthString(24);
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  TextStream stream;
  stream.Write(bytes.substr(0, bytes.size() / 2));
  const bool known = stream.SetCharset(name);
  Check(known || stream.Charset().empty());
  stream.Write(bytes.substr(bytes.size() / 2));
  Check(stream.ReadText().find('\0') == std::string::npos);
  return 0;
}

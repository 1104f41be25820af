#pragma once
// The charset a page declares: in its response's Content-Type header or, failing
// that, in a <meta> tag near its start. Pure and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlit {

enum class CharsetFamily {
  kNone,   // nothing declared, or nothing usable: the source's fixed choice applies
  kUtf8,   // UTF-8
  kCp936,  // GBK, GB2312, GB18030, CP936 and their aliases: read as code page 936
  kOther,  // another charset that iconv reads
};

struct DeclaredCharset {
  CharsetFamily family = CharsetFamily::kNone;
  // The label lower-cased, without quotes and spaces; empty for kNone.
  std::string name;

  bool operator==(const DeclaredCharset&) const = default;
};

// Only the start of a body is searched for <meta>, as browsers do.
inline constexpr std::size_t kMetaScanBytes = 4096;

// A charset label's family. Surrounding spaces and quotes are dropped and
// letter case does not count. "utf-8" and "utf8" are kUtf8; "gbk", "gb2312",
// "gb18030", "cp936", "x-gbk", "csgb2312", "gb_2312-80", "euc-cn", "ms936" and
// "windows-936" kCp936; any other name of 1 to 40 letters, digits and
// "-_.:()" that iconv can read kOther; anything else, the empty label
// included, kNone.
DeclaredCharset NormalizeCharset(std::string_view label);

// The charset parameter of the first Content-Type line (name in any letter
// case) of a raw response header block; kNone when there is none.
DeclaredCharset CharsetFromHeaders(std::string_view headerBlock);

// The first usable declaration among the <meta charset="…"> and
// <meta http-equiv="Content-Type" content="…; charset=…"> tags that lie
// wholly within the first kMetaScanBytes of `body`: tag and attribute names
// in any letter case, attribute values quoted or not. kNone when there is none.
DeclaredCharset CharsetFromMeta(std::string_view body);

// The page's charset: the header's when it names a usable one, else the meta tag's.
DeclaredCharset DeclaredPageCharset(std::string_view headerBlock, std::string_view body);

}  // namespace quenlit

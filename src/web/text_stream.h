#pragma once
// The stream that re-decodes a page in the character set it declares: bytes
// go in, text in a named character set comes out, delivered as code page 936
// text (characters that code page lacks, and invalid bytes, become "?").

#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

class TextStream {
 public:
  // Appends bytes to the stream.
  void Write(std::string_view bytes) { bytes_.append(bytes); }

  // Sets the character set of the bytes by name ("utf-8", "GBK", "big5",
  // "iso-8859-1", ... in any letter case). Returns false and keeps the previous
  // one for a name the system does not know.
  bool SetCharset(std::string_view name);
  const std::string& Charset() const { return charset_; }

  // All bytes written, decoded in the character set, as code page 936 text up
  // to the first zero character. Without a charset the bytes are taken as
  // code page 936 text.
  Text ReadText() const;

 private:
  std::string bytes_;
  std::string charset_;
};

}  // namespace quenlit

#include "query/suggestion_reply.h"

#include <string>

#include "text/ascii_search.h"
#include "text/char_codec.h"
#include "text/charset_to_ansi.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

constexpr int kMaxDepth = 16;
constexpr std::string_view kJsonpOpening = "window.baidu.sug(";

void AppendCodePoint(Text& out, char32_t cp) {
  char utf8[4];
  out += Utf8ToAnsi(std::string_view(utf8, EncodeUtf8(cp, utf8)));
}

// A JSON reader over code page 936 text that keeps only the suggestion list.
class ReplyReader {
 public:
  explicit ReplyReader(std::string_view text) : text_(text) {}

  // Reads the top-level object at the current position into the list.
  bool ReadReplyObject() {
    SkipSpace();
    return Peek() == '{' && ReadObject(0, Role::kTop);
  }

  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  bool Consume(char c) {
    SkipSpace();
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  bool sawList() const { return list_ != List::kNone; }
  SuggestionReplyStrings Take() { return std::move(strings_); }

 private:
  // What an object being read is: the reply itself, an item of "g", or anything else.
  enum class Role { kTop, kGroupItem, kOther };
  enum class List { kNone, kFromS, kFromG };

  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }

  bool ReadObject(int depth, Role role) {
    if (depth >= kMaxDepth) return false;
    ++at_;  // "{"
    bool first = true;
    while (true) {
      SkipSpace();
      if (Peek() == '}' && first) break;
      Text key;
      if (!ReadKey(key) || !Consume(':')) return false;
      SkipSpace();
      if (!ReadMember(key, depth, role)) return false;
      first = false;
      if (Consume(',')) continue;
      if (Peek() != '}') return false;
      break;
    }
    ++at_;  // "}"
    return true;
  }

  bool ReadMember(const Text& key, int depth, Role role) {
    // "s" wins over "g" wherever it stands.
    if (role == Role::kTop && (key == "s" || (key == "g" && list_ != List::kFromS))) {
      if (Peek() != '[') return false;
      list_ = key == "s" ? List::kFromS : List::kFromG;
      strings_.items.clear();
      return ReadArray(depth + 1, list_);
    }
    if (key == "q" && Peek() == '"' && role != Role::kOther) {
      Text text;
      if (!ReadString(text)) return false;
      if (role == Role::kTop) {
        strings_.keyword = std::move(text);
      } else {
        strings_.items.push_back(std::move(text));
      }
      return true;
    }
    return ReadValue(depth + 1);
  }

  // An array; with `list`, its items are the suggestions (strings for "s",
  // objects for "g"), and other items make the reply malformed.
  bool ReadArray(int depth, List list = List::kNone) {
    if (depth >= kMaxDepth) return false;
    ++at_;  // "["
    SkipSpace();
    if (Peek() == ']') {
      ++at_;
      return true;
    }
    while (true) {
      SkipSpace();
      if (list == List::kFromS) {
        Text item;
        if (Peek() != '"' || !ReadString(item)) return false;
        strings_.items.push_back(std::move(item));
      } else if (list == List::kFromG) {
        if (Peek() != '{' || !ReadObject(depth + 1, Role::kGroupItem)) return false;
      } else if (!ReadValue(depth + 1)) {
        return false;
      }
      if (Consume(',')) continue;
      return Consume(']');
    }
  }

  bool ReadValue(int depth) {
    SkipSpace();
    const char c = Peek();
    if (c == '{') return ReadObject(depth, Role::kOther);
    if (c == '[') return ReadArray(depth);
    if (c == '"') {
      Text ignored;
      return ReadString(ignored);
    }
    for (std::string_view word : {"true", "false", "null"}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    }
    return ReadNumber();
  }

  bool ReadNumber() {
    const std::size_t start = at_;
    if (Peek() == '-') ++at_;
    const std::size_t digits = at_;
    while (at_ < text_.size() &&
           std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
    return at_ > digits && text_[digits] >= '0' && text_[digits] <= '9' && at_ > start;
  }

  // A quoted key, or a bare one of letters, digits, "_" and "$".
  bool ReadKey(Text& key) {
    if (Peek() == '"') return ReadString(key);
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
                        (c >= '0' && c <= '9' && at_ > start);
      if (!word) break;
      ++at_;
    }
    key.assign(text_.substr(start, at_ - start));
    return !key.empty();
  }

  bool ReadHex4(char32_t& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // A "\u" escape (after the "u"), taking a following low surrogate with it.
  bool ReadUnicodeEscape(Text& out) {
    char32_t cp = 0;
    if (!ReadHex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
      const std::size_t mark = at_;
      at_ += 2;
      char32_t low = 0;
      if (!ReadHex4(low)) return false;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendCodePoint(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      at_ = mark;  // not a pair: the next escape stands alone
    }
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += '?';
    } else {
      AppendCodePoint(out, cp);
    }
    return true;
  }

  bool ReadString(Text& out) {
    ++at_;  // opening quote
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (IsLeadByte(c)) {
        out.append(text_.substr(at_, 2));  // a trail byte may look like "\"
        at_ += 2;
        continue;
      }
      ++at_;
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          if (!ReadUnicodeEscape(out)) return false;
          break;
        default:
          return false;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  List list_ = List::kNone;
  SuggestionReplyStrings strings_;
};

}  // namespace

std::optional<SuggestionReplyStrings> ParseSuggestionReply(std::string_view reply) {
  if (reply.size() > kMaxSuggestionReply) return std::nullopt;
  std::string_view text = TrimAsciiSpace(reply);
  const bool jsonp = text.starts_with(kJsonpOpening);
  if (jsonp) text.remove_prefix(kJsonpOpening.size());
  ReplyReader reader(text);
  if (!reader.ReadReplyObject()) return std::nullopt;
  if (jsonp) {
    if (!reader.Consume(')')) return std::nullopt;
    reader.Consume(';');
  }
  if (!reader.AtEnd() || !reader.sawList()) return std::nullopt;
  return reader.Take();
}

std::optional<SuggestionReplyStrings> ParseSuggestionResponse(std::string_view headerBlock,
                                                              std::string_view body) {
  if (body.size() > kMaxSuggestionReply) return std::nullopt;
  return ParseSuggestionReply(
      PageBytesToAnsi(body, DeclaredPageCharset(headerBlock, body), CharsetFamily::kCp936));
}

}  // namespace quenlit

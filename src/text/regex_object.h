#pragma once
// The pattern object of the extraction stages, the charset detection and the
// suggestion parser: one Create compiles a pattern and runs it over a subject;
// the other calls read what that run found. Patterns use a JavaScript-like
// dialect ("." never matches a line feed, a "{" that starts no quantifier is a
// literal, lazy quantifiers, \w \d \s \b ASCII-only) and match characters of the
// code page 936 subject, not bytes.
//
// Indices are 1-based. Reads out of range give "" (or 0); nothing throws.
// One object is used on one thread at a time.

#include <memory>
#include <string_view>

#include "text/gbk_text.h"
#include "text/regex_subject.h"

namespace quenlit {

// How a pattern is read and run; the defaults are the extraction stages' usual ones.
struct RegexOptions {
  bool caseSensitive = false;  // letter case is ignored unless set
  bool multiline = true;       // "^" and "$" also match at line feeds
  bool global = true;          // every match, else the first
  bool quoteMarker = false;    // "#引号" in the pattern stands for a double quote
};

class RegexObject {
 public:
  RegexObject();
  ~RegexObject();
  RegexObject(const RegexObject&);  // shares the compiled pattern and the matches
  RegexObject& operator=(const RegexObject&);
  RegexObject(RegexObject&&) noexcept;
  RegexObject& operator=(RegexObject&&) noexcept;

  // Compiles `pattern` as `options` say and finds its matches in `subject`.
  // Returns false, with no matches, when the pattern is rejected or the run
  // exceeds the engine's limits (a hostile pattern or page): on the work of
  // each match, and on the whole scan's in proportion to the subject's length
  // (room for a cheap match every 16 bytes, and for about 100,000 of them on a
  // shorter subject). The same input always gives the same result. True
  // otherwise (also with 0 matches).
  bool Create(std::string_view pattern, std::string_view subject, RegexOptions options = {});
  // The same over a subject made ready once for several patterns.
  bool Create(std::string_view pattern, const RegexSubject& subject, RegexOptions options = {});

  // The pattern of the last Create, after the quote marker step; "" before.
  Text GetPattern() const;

  // The subject with the matches replaced. `replacement` understands $1..$99,
  // $&, $`, $' and $$; other "$" stay literal.
  Text Replace(std::string_view replacement) const;

  int MatchCount() const;

  // Text of match `index`; with `position`, also a 0-based byte offset in the
  // subject: where that text is first found from the match's UTF-16 index
  // read as a 1-based byte position, so on text with multi-byte characters
  // possibly before the match (-2 when not found).
  Text MatchText(int index, long* position = nullptr) const;

  // Text of group `subIndex` of match `matchIndex`; "" for a group that took
  // no part in the match.
  Text SubMatchText(int matchIndex, int subIndex, long* position = nullptr) const;

  // Cheap read of a group: a view into the subject kept by this object, valid
  // until the next Create or destruction. Empty when out of range.
  std::string_view SubMatchView(int matchIndex, int subIndex) const;

  // Number of groups of the first match; 0 when there is no match.
  int SubMatchCount() const;

  // Number of capture groups in the pattern of the last Create, whatever it
  // matched; 0 before, or when the pattern was rejected.
  int GroupCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quenlit

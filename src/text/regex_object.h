#pragma once
// The pattern object of the extraction stages and of the sources file's
// checks: one Create compiles a pattern and runs it over a subject; the other
// calls read what that run found. Patterns use a JavaScript-like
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

  int MatchCount() const;

  // Text of group `subIndex` (1 and up) of match `matchIndex`: a view into the
  // subject kept by this object (and by copies sharing its run), valid until
  // the last of them is given a new Create or destroyed. Empty when out of
  // range, and for a group that took no part in the match.
  std::string_view SubMatchView(int matchIndex, int subIndex) const;

  // Number of capture groups in the pattern of the last Create, whatever it
  // matched; 0 before, or when the pattern was rejected.
  int GroupCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quenlit

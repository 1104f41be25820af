#pragma once
// A subject text made ready for the pattern object once: the text, its UTF-8
// copy for the engine and the map from the copy's offsets back to the text's.
// Several RegexObject::Create calls over one page share it, so the page is
// converted once, not once per pattern. Immutable; cheap to copy (shared).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "text/utf8_offset_map.h"

namespace quenlit {

class RegexSubject {
 public:
  struct Prepared {
    Text text;
    std::string utf8;
    // The engine's UTF-8 when it was made of fetched pages, or is those
    // pages themselves (`utf8` is then empty).
    PageBuffer utf8Pages;
    Utf8OffsetMap map;
    bool ok = false;  // false when the text is too long for the map
    // False for a subject made for group reads only: `text` and `map` are
    // then empty.
    bool textKept = true;

    // The UTF-8 the pattern engine scans.
    std::string_view engineText() const {
      return utf8Pages.empty() ? std::string_view(utf8) : utf8Pages.view();
    }
  };

  // Copies and converts `text` (code page 936).
  explicit RegexSubject(std::string_view text = {});

  // The same, keeping `text` itself as the subject's text (move a text in
  // that is no longer needed).
  static RegexSubject FromText(Text text);

  // The subject of Utf8ToAnsi(`utf8`), made in one pass over `utf8`, for
  // callers that read only match counts and group texts: only the UTF-8 copy
  // is kept (the pages' size once, not twice plus a map), and a pattern run
  // converts the texts of its groups as it finds them. text() is empty. The
  // pages themselves are the copy when every character comes back from the
  // code page as it came.
  static RegexSubject ForGroupsFromUtf8(PageBuffer utf8);

  // The same for the code page 936 text in `pages`, made of pieces ending at
  // `ends` (ascending, the last at pages.size()), when each piece comes back
  // whole from UTF-8 (RoundTripsThroughUtf8): the pieces are converted one by
  // one, the memory of each given back once converted, and the text is never
  // held twice. nullopt, with `pages` as it was, when one does not.
  static std::optional<RegexSubject> ForGroupsFromCp936(PageBuffer& pages,
                                                        std::span<const std::size_t> ends);

  std::string_view text() const { return prepared_->text; }
  // The text, shared with this subject.
  std::shared_ptr<const Text> SharedText() const { return {prepared_, &prepared_->text}; }
  const std::shared_ptr<const Prepared>& prepared() const { return prepared_; }

 private:
  explicit RegexSubject(std::shared_ptr<const Prepared> prepared)
      : prepared_(std::move(prepared)) {}

  std::shared_ptr<const Prepared> prepared_;
};

}  // namespace quenlit

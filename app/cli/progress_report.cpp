#include "cli/progress_report.h"

#include "cli/styled_text.h"
#include "query/html_to_text.h"

namespace quenlit {
namespace {

constexpr std::string_view kClearToEnd = "\x1b[K";

}  // namespace

ProgressReport::ProgressReport(std::ostream& err, bool shown, bool live, int columns)
    : err_(err), shown_(shown), live_(live), columns_(columns) {}

void ProgressReport::Show(const Text& text) {
  if (!shown_) return;
  std::lock_guard lock(mutex_);
  if (started_ && text == last_) return;
  last_ = text;
  // The texts carry page fragments as the site wrote them ("&quot;", "&#47;").
  const StyledText shown = PlainText(HtmlToText(text));
  if (live_) {
    const int room = columns_ > 0 ? columns_ - 1 : -1;
    err_ << '\r' << RenderStyled(shown, room, false, false) << kClearToEnd << std::flush;
  } else {
    err_ << RenderStyled(shown, -1, false, false) << '\n' << std::flush;
  }
  started_ = true;
}

void ProgressReport::End() {
  std::lock_guard lock(mutex_);
  if (live_ && started_) err_ << '\r' << kClearToEnd << std::flush;
  started_ = false;
}

}  // namespace quenlit

#pragma once
// The status bar's progress texts on stderr while a query runs.

#include <mutex>
#include <ostream>

#include "text/gbk_text.h"

namespace quenlit {

class ProgressReport {
 public:
  // `shown` false: Show does nothing. `live` (stderr is a terminal): each text
  // overwrites the one before on a single line, cut to `columns` - 1 columns
  // (0: not cut) so that it never wraps; otherwise one line per text.
  // `err` must outlive the report.
  ProgressReport(std::ostream& err, bool shown, bool live, int columns);

  // Shows a code page 936 text, its markup and character references decoded,
  // unless it equals the one shown last. Safe to call from any thread.
  void Show(const Text& text);
  // Clears the live line, so that what follows starts on an empty line.
  void End();

 private:
  std::mutex mutex_;
  std::ostream& err_;
  const bool shown_;
  const bool live_;
  const int columns_;
  bool started_ = false;
  Text last_;
};

}  // namespace quenlit

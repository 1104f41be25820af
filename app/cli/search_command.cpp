#include "cli/search_command.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/outcome_notes.h"
#include "cli/progress_report.h"
#include "cli/result_json.h"
#include "cli/styled_text.h"
#include "cli/text_table.h"
#include "query/detail_view.h"
#include "query/query_engine.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// The status bar as the window would show it: the last state and progress
// texts, the progress texts passed on as they come.
class StatusEvents final : public QueryEvents {
 public:
  explicit StatusEvents(ProgressReport& progress) : progress_(progress) {}

  void Progress(const Text& text) override {
    progressText_ = text;
    progress_.Show(text);
  }
  void State(QueryState state) override { state_ = state; }
  void RowsCleared() override {}
  void RowsAdded(const std::vector<RowCells>&) override {}
  void CellsChanged(const std::vector<CellUpdate>&) override {}
  void Finished(const QueryEnd& end) override { outcome_ = end.outcome; }

  // Read once the query's thread has ended.
  const Text& StateText() const { return quenlit::StateText(state_); }
  bool Done() const { return state_ == QueryState::kDone; }
  const Text& ProgressText() const { return progressText_; }
  const QueryOutcome& Outcome() const { return outcome_; }

 private:
  ProgressReport& progress_;
  QueryState state_ = QueryState::kBusy;
  Text progressText_;
  QueryOutcome outcome_;
};

void WriteJsonLines(const std::vector<Result>& results, bool resolve, const SourceTraits& traits,
                    std::ostream& out) {
  for (std::size_t row = 0; row < results.size(); ++row) {
    const std::optional<Text> open = resolve ? AddressToOpen(results[row], traits) : std::nullopt;
    // Flushed line by line: resolving takes a request per row.
    out << ResultJson(static_cast<int>(row), results[row], resolve, open) << '\n' << std::flush;
  }
}

// Index, title, abstract and address; title and abstract from the colour-
// marked texts, so that emphasis can be coloured.
void WriteResultTable(const std::vector<Result>& results, bool resolve, const SourceTraits& traits,
                      const TerminalInfo& terminal, bool colour, std::ostream& out) {
  std::vector<TableRow> table;
  for (std::size_t row = 0; row < results.size(); ++row) {
    const Result& result = results[row];
    const Text address =
        resolve ? AddressToOpen(result, traits).value_or(Text()) : result.address.value_or(Text());
    table.push_back({PlainText(std::to_string(row + 1)), ColourMarkedText(result.question),
                     result.answer ? ColourMarkedText(*result.answer) : PlainText(result.abstract),
                     PlainText(address)});
  }
  WriteTable(table, terminal.stdoutIsTerminal ? terminal.stdoutColumns : 0, colour, out);
  out << std::flush;
}

}  // namespace

int RunSearch(const CliOptions& options, const SourceRow& row, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal, const SiteHosts& hosts) {
  ProgressReport progress(err, options.verbose || terminal.stderrIsTerminal,
                          terminal.stderrIsTerminal, terminal.stderrColumns);
  StatusEvents status(progress);
  std::vector<Result> results;
  {
    QueryEngine engine(status);
    SearchRequest request;
    request.source = options.source;
    request.row = row;
    request.pages = options.pages;
    request.keyword = options.keyword;
    request.verificationHosts = hosts.VerificationHosts;
    engine.Start(std::move(request));
    engine.Wait();
    results = engine.Results();
  }
  progress.End();

  if (options.json) {
    WriteJsonLines(results, options.resolve, row.traits, out);
  } else {
    WriteResultTable(results, options.resolve, row.traits, terminal,
                     WantsColour(options.colour, terminal), out);
  }
  err << PrintableText(AnsiToUtf8(status.StateText())) << '\n'
      << PrintableText(AnsiToUtf8(status.ProgressText())) << '\n';
  // Missing pages, then the reason a failed query gives, last.
  for (const Text& note : OutcomeNotes(status.Outcome())) {
    err << PrintableText(AnsiToUtf8(note)) << '\n';
  }
  err << std::flush;
  return status.Done() ? kExitDone : FailedQueryStatus(status.Outcome().kind);
}

}  // namespace quenlit

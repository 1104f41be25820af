#include "cli/search_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/outcome_notes.h"
#include "cli/progress_report.h"
#include "cli/result_listing.h"
#include "cli/result_prompt.h"
#include "cli/row_actions.h"
#include "cli/styled_text.h"
#include "query/source_queries.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

ListingFormat FormatOf(const CliOptions& options) {
  return options.json  ? ListingFormat::kJson
         : options.csv ? ListingFormat::kCsv
                       : ListingFormat::kTable;
}

std::vector<SearchRequest> Requests(const CliOptions& options, std::span<const SourceRow> sources,
                                    const SiteHosts& hosts) {
  const std::optional<TimeRange> range =
      options.time ? RangeEnding(*options.time, UnixNow()) : std::nullopt;
  std::vector<SearchRequest> requests;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SearchRequest request;
    request.source = options.allSources ? static_cast<int>(i) : options.source;
    request.row = sources[i];
    request.pages = options.pages;
    request.firstPage = options.startPage;
    request.timeRange = range;
    request.keyword = options.keyword;
    request.verificationHosts = hosts.VerificationHosts;
    requests.push_back(std::move(request));
  }
  return requests;
}

void Line(std::ostream& err, const Text& text) {
  err << PrintableText(AnsiToUtf8(text)) << '\n';
}

std::string CountLine(std::size_t rows) {
  return "共列出" + std::to_string(rows) + "条结果\n";
}

// The closing lines of one source's group as the status bar and the
// engine's notes give them, and its exit status.
int ReportOne(const SourceStatus& status, std::size_t rows, std::ostream& err) {
  Line(err, StateText(status.state));
  Line(err, status.progress);
  err << CountLine(rows);
  // Missing pages, then the reason a failed query gives, last.
  for (const Text& note : OutcomeNotes(status.outcome)) Line(err, note);
  return status.state == QueryState::kDone ? kExitDone : FailedQueryStatus(status.outcome.kind);
}

// Several sources: one line per source, each source's notes after its
// name, the count last. Done when any source listed rows; else the mildest
// failure's status.
int ReportAll(const SourceQueries& queries, std::span<const SourceRow> sources,
              std::span<const std::size_t> rows, std::ostream& err) {
  bool anyDone = false;
  int worst = kExitBlocked;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const SourceStatus status = queries.StatusOf(i);
    const std::string name = PrintableText(AnsiToUtf8(sources[i].name)) + "：";
    const bool done = status.state == QueryState::kDone;
    anyDone = anyDone || done;
    if (!done) worst = std::min(worst, FailedQueryStatus(status.outcome.kind));
    // A failed source may still have listed rows; its count says so, and
    // its closing text gives the reason when no note does.
    lines.push_back(name + (rows[i] > 0 ? "列出" + std::to_string(rows[i]) + "条结果" : "没有列出结果"));
    const std::vector<Text> notes = OutcomeNotes(status.outcome);
    for (const Text& note : notes) lines.push_back(name + PrintableText(AnsiToUtf8(note)));
    if (!done && notes.empty() && !status.progress.empty()) {
      lines.push_back(name + PrintableText(AnsiToUtf8(status.progress)));
    }
  }
  Line(err, StateText(anyDone ? QueryState::kDone : QueryState::kFailed));
  for (const std::string& line : lines) err << line << '\n';
  std::size_t total = 0;
  for (const std::size_t count : rows) total += count;
  err << CountLine(total);
  return anyDone ? kExitDone : worst;
}

}  // namespace

std::vector<SourceRow> QueriedSources(const CliOptions& options, std::span<const SourceRow> table) {
  if (options.allSources) return {table.begin(), table.end()};
  return {table[static_cast<std::size_t>(options.source)]};
}

int RunSearch(const CliOptions& options, std::span<const SourceRow> sources, std::ostream& out,
              std::ostream& err, const TerminalInfo& terminal, const SiteHosts& hosts,
              std::istream& in) {
  const bool tagged = options.allSources;
  ProgressReport progress(err, options.verbose || terminal.stderrIsTerminal,
                          terminal.stderrIsTerminal, terminal.stderrColumns);
  SourceQueries queries([&](std::size_t source, const Text& text) {
    progress.Show(tagged ? sources[source].name + Utf8ToAnsi("：") + text : text);
  });
  ResultListing listing(FormatOf(options), tagged, options.resolve,
                        WantsColour(options.colour, terminal), terminal);
  std::vector<std::size_t> listed(sources.size(), 0);  // each source's rows so far

  // Waits for the group of pages under way and lists its rows, in source order.
  const auto listGroup = [&] {
    queries.Wait();
    progress.End();
    std::vector<ListedRow> rows;
    std::vector<std::size_t> added(sources.size(), 0);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      std::vector<Result> results = queries.ResultsOf(i);
      for (std::size_t r = listed[i]; r < results.size(); ++r) {
        rows.push_back({&sources[i], std::move(results[r])});
      }
      added[i] = results.size() - std::min(listed[i], results.size());
      listed[i] = results.size();
    }
    listing.Add(std::move(rows), out);
    const int status = tagged ? ReportAll(queries, sources, added, err)
                              : ReportOne(queries.StatusOf(0), added[0], err);
    err << std::flush;
    return status;
  };

  queries.Start(Requests(options, sources, hosts));
  int status = listGroup();
  if (options.open &&
      !OpenRow(listing, static_cast<std::size_t>(*options.open), ChildWait::kUntilEnd, err) &&
      status == kExitDone) {
    status = kExitNothingFound;
  }
  if (options.interactive && terminal.stdinIsTerminal && terminal.stdoutIsTerminal) {
    const auto more = [&] {
      if (queries.StartMore()) {
        listGroup();
      } else {
        err << "quenlit-cli：没有下一组页面可取\n" << std::flush;
      }
    };
    RunPrompt(listing, more, in, out, err);
  }
  return status;
}

}  // namespace quenlit

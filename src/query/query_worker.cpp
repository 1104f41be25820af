#include "query/query_worker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/tick_count.h"
#include "query/early_rows.h"
#include "query/extraction.h"
#include "query/page_fetch.h"
#include "query/query_cookies.h"
#include "query/system_texts.h"
#include "text/encoding.h"
#include "text/regex_subject.h"

namespace quenlit {
namespace {

// Rows go to the list this many at a time, each batch followed by the
// progress texts of its rows: the list grows in a few layout passes and the
// progress pane still names every result.
constexpr std::size_t kBatch = 64;

constexpr std::array<int, 4> kPageCounts = {1, 2, 3, 5};

bool Known(const SearchRequest& request) {
  return request.source >= 0 &&
         std::ranges::find(kPageCounts, request.pages) != kPageCounts.end() &&
         request.firstPage >= 1 && request.firstPage <= kMaxFirstPage;
}

// The query's pages: what each verdict says, and their text made ready for
// the stages.
struct Pages {
  std::vector<PageVerdict> verdicts;
  RegexSubject subject;
};

// An empty text for a source or page count that fetches nothing, nothing once stopped.
// Rows found before the last page is in go to `early`, when it is set.
std::optional<Pages> FetchPages(const SearchRequest& request, QueryEvents& events,
                                const std::stop_token& stop, EarlyRows* early) {
  if (!Known(request)) return Pages{{}, RegexSubject(Text())};
  std::function<void(const ResultPages&)> arrived;
  if (early) {
    arrived = [&](const ResultPages& soFar) {
      if (soFar.pages.size() < static_cast<std::size_t>(request.pages) && !stop.stop_requested())
        early->PagesIn(soFar);
    };
  }
  std::optional<ResultPages> fetched = FetchResultPages(request, stop, arrived);
  if (!fetched) return std::nullopt;
  if (fetched->cookiesDropped > 0) {
    events.Progress(Utf8ToAnsi("已丢弃超出上限的Cookie" + std::to_string(fetched->cookiesDropped) +
                               "个（每个站点最多" + std::to_string(kMaxCookiesPerHost) +
                               "个，每个最多" + std::to_string(kMaxCookieBytes) + "字节）"));
  }
  Pages pages;
  for (const FetchedPage& page : fetched->pages) pages.verdicts.push_back(page.verdict);
  pages.subject = JoinPages(*std::move(fetched), request.row.traits.pageEncoding);
  return pages;
}

// The answer stage reads only the page: it is cut out beside the question
// and address stages, for every match, and kept for the rows the question
// stage gives.
std::future<AnswerStage> StartAnswerStage(const RegexSubject& page, const SearchRequest& request) {
  // Run in place of the wait when no thread can be had.
  return std::async(std::launch::async | std::launch::deferred, [&page, &request] {
    return ExtractAnswers(page, request.row.answerPattern, request.row.traits, kMaxResults);
  });
}

void ReportFailure(QueryEvents& events) {
  events.Progress(Texts().queryFailed);
  events.State(QueryState::kFailed);
}

// The question stage found nothing: pane 1 says why, told from the pages.
void End(QueryEvents& events, QueryOutcome outcome) {
  events.Progress(OutcomePaneText(outcome));
  events.State(QueryState::kFailed);
  QueryEnd end;
  end.outcome = std::move(outcome);
  events.Finished(end);
}

// Each batch of rows (or cells) through `emit`, then the progress texts of
// its matches.
template <typename Item, typename Emit>
void InBatches(QueryEvents& events, const std::vector<Item>& items,
               const std::vector<Text>& progress, Emit emit) {
  const std::size_t count = std::max(items.size(), progress.size());
  for (std::size_t begin = 0; begin < count; begin += kBatch) {
    const std::size_t end = std::min(count, begin + kBatch);
    if (begin < items.size()) {
      const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
      emit(std::vector<Item>(
          first, items.begin() + static_cast<std::ptrdiff_t>(std::min(end, items.size()))));
    }
    for (std::size_t i = begin; i < std::min(end, progress.size()); ++i) {
      events.Progress(progress[i]);
    }
  }
}

// Whether the row's layout is to read pages its patterns found no rows in:
// it has one and a page arrived that is no verification page.
bool LayoutApplies(const SearchRequest& request, const std::vector<PageVerdict>& verdicts) {
  return !request.row.layout.results.empty() &&
         std::ranges::any_of(verdicts, [](const PageVerdict& verdict) {
           return verdict.kind == PageVerdictKind::kFetched;
         });
}

// The closing texts and events of a query that found rows.
void Done(QueryEvents& events, const std::vector<Result>& results, std::uint32_t startTick,
          bool cut, QueryOutcome outcome) {
  const std::uint32_t elapsed = TickCount() - startTick;
  // Said where it stays in view: after the elapsed time.
  events.Progress(ElapsedText(startTick, startTick + elapsed) +
                  (cut ? Texts().resultsCut : Text()));
  events.State(QueryState::kDone);
  events.Finished({true, results.front(), std::move(outcome)});
}

// A layout's rows come whole, as the web search's do: listed with the
// question stage's texts, then the other stages' opening texts.
void ShowLayoutRows(QueryEvents& events, ResultStore& store, QuestionStage stage,
                    std::uint32_t startTick, QueryOutcome outcome) {
  events.RowsCleared();
  events.Progress(Texts().questionsStart);
  const bool cut = stage.matches > static_cast<int>(stage.results.size());
  store.Publish(stage.results);
  std::vector<RowCells> rows;
  rows.reserve(stage.results.size());
  for (const Result& result : stage.results) rows.push_back({result.title, result.abstract});
  InBatches(events, rows, stage.progress, [&](const auto& batch) { events.RowsAdded(batch); });
  events.Progress(Texts().answersStart);
  events.Progress(Texts().addressesStart);
  Done(events, stage.results, startTick, cut, std::move(outcome));
}

}  // namespace

void RunQuery(const SearchRequest& request, QueryEvents& events, ResultStore& store,
              std::stop_token stop) {
  const std::uint32_t startTick = TickCount();
  events.Progress(Texts().fetchingPages);
  // A row given by its layout alone has no patterns to run; without a layout
  // the row's patterns run even when empty, as the row says.
  const bool patterns = !request.row.questionPattern.empty() || request.row.layout.results.empty();
  EarlyRows early(request, events, store);
  // The three stages scan the same text: it is made ready for them once.
  std::optional<Pages> pages =
      FetchPages(request, events, stop, patterns && events.WantsEarlyRows() ? &early : nullptr);
  if (!pages || stop.stop_requested()) return;
  const RegexSubject* page = &pages->subject;
  const SourceTraits& traits = request.row.traits;
  const auto outcome = [&](bool rowsFound) {
    return DescribeOutcome(pages->verdicts, Known(request) ? request.pages : 0, rowsFound,
                           kTypicalEmptyPageBytes, request.firstPage);
  };

  std::future<AnswerStage> answerStage;
  QuestionStage questions;
  if (patterns) {
    answerStage = StartAnswerStage(*page, request);
    questions = ExtractQuestions(*page, request.row.questionPattern, traits);
  }
  // A rejected pattern is the row's own fault: the layout does not stand in
  // for it, and the query ends keeping the list.
  if ((!patterns || (questions.accepted && questions.results.empty())) &&
      LayoutApplies(request, pages->verdicts)) {
    QuestionStage byLayout =
        ExtractByLayout(*page, request.row.layout, request.row.addressPrefix, traits);
    if (stop.stop_requested()) return;
    if (!byLayout.results.empty()) {
      return ShowLayoutRows(events, store, std::move(byLayout), startTick, outcome(true));
    }
  }
  if (!questions.accepted) {
    early.Abandon();
    return End(events, outcome(false));
  }
  early.Begin(questions.results.size());
  events.Progress(Texts().questionsStart);
  if (questions.results.empty()) return End(events, outcome(false));
  const bool cut = questions.matches > static_cast<int>(questions.results.size());
  std::vector<Result> results = std::move(questions.results);
  store.Publish(results);
  std::vector<RowCells> rows;
  rows.reserve(results.size());
  for (const Result& result : results) rows.push_back({result.title, result.abstract});
  InBatches(events, rows, questions.progress, [&](const auto& batch) { early.Add(batch); });
  if (stop.stop_requested()) return;

  const AddressStage addresses =
      MatchAddresses(*page, request.row.addressPattern, request.row.addressPrefix, traits);
  AnswerStage answers = answerStage.get();
  if (answers.abstracts.size() > results.size()) answers.abstracts.resize(results.size());
  if (!answers.accepted) {
    ReportFailure(events);  // and the address stage still runs
  } else {
    events.Progress(Texts().answersStart);
    if (answers.matches == 0) {
      ReportFailure(events);
    } else {
      std::vector<CellUpdate> cells;
      for (std::size_t r = 0; r < answers.abstracts.size(); ++r) {
        results[r].abstract = answers.abstracts[r];
        cells.push_back({static_cast<int>(r), 1, answers.abstracts[r]});
      }
      for (std::size_t r = 0; r < results.size(); ++r) {
        if (r < answers.answers.size()) results[r].answer = answers.answers[r];
        if (!results[r].answer) results[r].answer = Texts().noAbstract;
      }
      store.Publish(results);
      InBatches(events, cells, answers.progress,
                [&](const auto& batch) { events.CellsChanged(batch); });
    }
  }
  if (stop.stop_requested()) return;

  const auto addressFailure = [&] {
    ReportFailure(events);
    QueryEnd end;
    end.outcome = outcome(true);
    events.Finished(end);
  };
  if (!addresses.accepted) return addressFailure();
  events.Progress(Texts().addressesStart);
  // Rows from the question stand without addresses: "查看原文" has nothing to open.
  if (addresses.matches == 0 && !traits.rowsFromQuestion) return addressFailure();
  for (std::size_t r = 0; r < results.size() && r < addresses.addresses.size(); ++r) {
    results[r].address = addresses.addresses[r];
  }
  store.Publish(results);
  for (const Text& text : addresses.progress) events.Progress(text);
  Done(events, results, startTick, cut, outcome(true));
}

}  // namespace quenlit

// What a layout costs. Over one generated page of the web search's blocks as
// served since 2021 (1.3 MB, ten results its patterns do not match): the
// built-in layout as the query's thread runs it (parse, XPath, the texts'
// steps), the three pattern scans over the same page, and libxml2's bare
// parse of it, the floor. Then a one-page query over loopback HTTPS of a
// page of the same size that the patterns match, with and without the row's
// layout: such a page pays nothing for it. And HtmlToText beside libxml2's
// bare parse of the same fragment.

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <cstdio>
#include <string>

#include "bench/row_count_events.h"
#include "bench/run_benchmarks.h"
#include "fixture_sites.h"
#include "query/extraction.h"
#include "query/html_to_text.h"
#include "query/query_engine.h"
#include "query/source_table.h"
#include "robustness/result_pages.h"
#include "text/encoding.h"
#include "text/regex_subject.h"

namespace quenlit {
namespace {

constexpr int kWebSearch = 4;
constexpr std::size_t kPageBytes = 1300 * 1000;

std::string Page(bool todaysShape, const std::string& host) {
  test::ResultPageShape shape;
  shape.source = kWebSearch;
  shape.host = host;
  shape.size = kPageBytes;
  shape.todaysShape = todaysShape;
  return test::ResultPage(shape);
}

const std::string& TodaysPage() {
  static const std::string page = Page(true, SiteHosts().WebSearchHost);
  return page;
}

void BM_BareParse(benchmark::State& state) {
  const std::string& page = TodaysPage();
  for (auto _ : state) {
    // The options the layout parses with.
    xmlDoc* doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                 HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                     HTML_PARSE_NONET | HTML_PARSE_COMPACT);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

void BM_Layout(benchmark::State& state) {
  const SourceRow row = SourceTable()[kWebSearch];
  const RegexSubject subject = RegexSubject::FromText(Utf8ToAnsi(TodaysPage()));
  std::size_t rows = 0;
  for (auto _ : state) {
    const QuestionStage stage = ExtractByLayout(subject, row.layout, row.addressPrefix, row.traits);
    rows = stage.results.size();
    benchmark::DoNotOptimize(stage);
  }
  if (rows != 10) state.SkipWithError("the layout did not find the ten results");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(TodaysPage().size()));
}

void BM_PatternScans(benchmark::State& state) {
  const SourceRow row = SourceTable()[kWebSearch];
  const RegexSubject subject = RegexSubject::FromText(Utf8ToAnsi(TodaysPage()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExtractQuestions(subject, row.questionPattern, row.traits));
    benchmark::DoNotOptimize(ExtractAnswers(subject, row.answerPattern, row.traits, kMaxResults));
    benchmark::DoNotOptimize(
        MatchAddresses(subject, row.addressPattern, row.addressPrefix, row.traits));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(TodaysPage().size()));
}

// A one-page query of a page the patterns match, the row with its layout
// (range 1) or without.
void BM_PatternPageQuery(benchmark::State& state) {
  static test::FixtureSites sites;
  static const std::string page = Page(false, sites.Host(kWebSearch));
  sites.AnswerPage(kWebSearch, 1, [](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  RowCountEvents events;
  QueryEngine engine(events);
  SearchRequest request;
  request.source = kWebSearch;
  request.row = SourceTable(sites.hosts())[kWebSearch];
  if (state.range(0) == 0) request.row.layout = {};
  request.pages = 1;
  request.keyword = "keyword";
  for (auto _ : state) {
    engine.Start(request);
    engine.Wait();
  }
  if (events.state != QueryState::kDone || events.rows != 10) {
    state.SkipWithError("the patterns did not list the ten results");
  }
}

// Whether HtmlToText (gumbo) should move onto libxml2 too: what it takes for
// one abstract of a result, beside libxml2's bare parse of the same fragment,
// the least a libxml2 HtmlToText would take.
constexpr std::string_view kAbstract =
    "<span class=\" newTimeFactor_before_abs m\">2021年3月1日&nbsp;</span>第一个程序打印 "
    "<em>Hello</em> World，&ldquo;你好&rdquo;&#47;程序员的第一行输出，<b>C#</b> 与 "
    "<a href=\"/x?a=1&amp;b=2\">示例</a><br>第二行：常见问题与解答……";

void BM_HtmlToText(benchmark::State& state) {
  const Text fragment = Utf8ToAnsi(kAbstract);
  for (auto _ : state) benchmark::DoNotOptimize(HtmlToText(fragment));
}

void BM_FragmentParse(benchmark::State& state) {
  for (auto _ : state) {
    xmlDoc* doc =
        htmlReadMemory(kAbstract.data(), static_cast<int>(kAbstract.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}

BENCHMARK(BM_HtmlToText)->Name("html_to_text_gumbo/abstract")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FragmentParse)->Name("libxml2_bare_parse/abstract")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParse)->Name("libxml2_bare_parse/1.3MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout)->Name("layout/web_search/1.3MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternScans)->Name("three_pattern_scans/1.3MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPageQuery)
    ->Name("query_https/pattern_page/1.3MB/with_layout")
    ->Arg(1)
    ->ArgName("")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPageQuery)
    ->Name("query_https/pattern_page/1.3MB/without_layout")
    ->Arg(0)
    ->ArgName("")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PrintSummary(const RunTable& runs) {
  const RunFigures* bare = FindRun(runs, "libxml2_bare_parse/1.3MB");
  const RunFigures* layout = FindRun(runs, "layout/web_search/1.3MB");
  const RunFigures* scans = FindRun(runs, "three_pattern_scans/1.3MB");
  if (bare && layout && scans && bare->seconds > 0) {
    const double ratio = layout->seconds / bare->seconds;
    std::printf(
        "\nA layout over a 1.3 MB page: %.1f ms; the three pattern scans %.1f ms; libxml2's bare "
        "parse %.1f ms; layout / bare parse %.2fx (target <= 1.3x: %s)\n",
        layout->seconds * 1e3, scans->seconds * 1e3, bare->seconds * 1e3, ratio,
        ratio <= 1.3 ? "met" : "not met");
  }
  const RunFigures* gumbo = FindRun(runs, "html_to_text_gumbo/abstract");
  const RunFigures* fragment = FindRun(runs, "libxml2_bare_parse/abstract");
  if (gumbo && fragment) {
    std::printf("One abstract: HtmlToText (gumbo) %.2f us, libxml2's bare parse of it %.2f us\n",
                gumbo->seconds * 1e6, fragment->seconds * 1e6);
  }
  const RunFigures* with = FindRun(runs, "query_https/pattern_page/1.3MB/with_layout/1/real_time");
  const RunFigures* without =
      FindRun(runs, "query_https/pattern_page/1.3MB/without_layout/0/real_time");
  if (with && without) {
    std::printf(
        "A page the patterns match, one-page query: %.2f ms with the layout, %.2f ms "
        "without\n",
        with->seconds * 1e3, without->seconds * 1e3);
  }
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv, quenlit::PrintSummary);
}

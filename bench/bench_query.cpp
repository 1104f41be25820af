// Extraction time of a five-page query per source: the three stages (with the
// page made ready for the pattern engine) over the joined pages, on in-memory
// controls, reported as page text processed per second.

#include <benchmark/benchmark.h>

#include <string>

#include "fixture_sites.h"
#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "query/extraction.h"
#include "query/opening_state.h"
#include "query/source_table.h"
#include "text/encoding.h"
#include "text/regex_subject.h"

namespace quenlit {
namespace {

// Script and style that a result page carries besides its results, with no
// match of any source's patterns.
std::string Boilerplate(std::size_t bytes) {
  std::string filler = "<script>var s_domain={\"base\":\"https://example.test\"};</script>\n";
  const std::string line =
      "<style>.c-container{margin:0 0 14px;word-wrap:break-word} .c-tools{display:none}</style>\n"
      "<script>window.bds.comm.ubsurl='/s.gif';function f(a,b){return a<b?a:b}</script>\n";
  while (filler.size() < bytes) filler += line;
  return filler;
}

// Five result pages of `source`, about 70 kB each and about ten results a
// page, joined and in code page 936 as the worker hands them to the stages.
Text FivePages(test::FixtureSites& sites, int source) {
  std::string joined;
  for (int page = 1; page <= 5; ++page) {
    std::string results = sites.Page(source, 1);
    if (source == 1 || source == 3) results = AnsiToUtf8(results);
    std::string body = Boilerplate(60 * 1024);
    for (int copy = 0; copy < 10 / (source == 3 ? 1 : 2); ++copy) body += results;
    joined += body;
  }
  return Utf8ToAnsi(joined);
}

void BM_ExtractFivePages(benchmark::State& state) {
  const int source = static_cast<int>(state.range(0));
  test::FixtureSites sites;
  const Text pages = FivePages(sites, source);
  MemoryControls controls;
  SetOpeningState(controls);
  controls.SetCurrentIndex(names::kSourceCombo, source);
  SelectSource(controls);
  long results = 0;
  for (auto _ : state) {
    ResultStore store;
    const RegexSubject page(pages);
    if (ExtractQuestions(controls, store, page) > 0) {
      ExtractAnswers(controls, store, page);
      MatchAddresses(controls, store, page);
    }
    results = store.QuestionCount();
  }
  if (results == 0) state.SkipWithError("the stages found nothing");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pages.size()));
  state.counters["results"] = static_cast<double>(results);
  state.counters["page_kB"] = static_cast<double>(pages.size()) / 1024;
}
BENCHMARK(BM_ExtractFivePages)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlit

BENCHMARK_MAIN();

// The engine's part of a five-page query once the pages are fetched, per
// source: the UTF-8 conversion where the source sends UTF-8, the three
// extraction stages (HtmlToText included) as the query's thread runs them, over five
// generated result pages of about 300 kB. Then the same extraction by the peer
// a user would otherwise write (bench/peer_extract.py, Python's re), timed by
// the script itself in this run; the ratio of the two is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/peer_rules.h"
#include "bench/run_benchmarks.h"
#include "query/extraction.h"
#include "query/source_table.h"
#include "robustness/result_pages.h"
#include "text/encoding.h"
#include "text/regex_subject.h"

namespace quenlit {
namespace {

constexpr int kPages = 5;

std::string SiteHost(int source) {
  const SiteHosts hosts;
  const std::string* host[] = {&hosts.ExperienceSiteHost, &hosts.AnswersSiteHost,
                               &hosts.EncyclopediaSiteHost, &hosts.LibrarySiteHost,
                               &hosts.WebSearchHost};
  return *host[source];
}

// The five pages of `source` as the site sends them.
const std::vector<std::string>& Pages(int source) {
  static std::map<int, std::vector<std::string>> pages;
  std::vector<std::string>& five = pages[source];
  if (five.empty()) {
    for (int page = 1; page <= kPages; ++page) {
      five.push_back(test::ResultPage({source, SiteHost(source), page}));
    }
  }
  return five;
}

std::size_t PageBytes(int source) {
  std::size_t bytes = 0;
  for (const std::string& page : Pages(source)) bytes += page.size();
  return bytes;
}

void BM_Engine(benchmark::State& state) {
  const int source = static_cast<int>(state.range(0));
  std::string joined;
  for (const std::string& page : Pages(source)) joined += page.substr(0, page.find('\0'));
  const SourceRow row = SourceTable()[static_cast<std::size_t>(source)];
  long results = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PageBuffer fetched;  // as the worker holds the pages it fetched
    fetched.Append(joined);
    state.ResumeTiming();

    const RegexSubject page = row.traits.pageEncoding == CharsetFamily::kUtf8
                                  ? RegexSubject::ForGroupsFromUtf8(std::move(fetched))
                                  : RegexSubject(fetched.view());
    const QuestionStage questions = ExtractQuestions(page, row.questionPattern, row.traits);
    const int rows = static_cast<int>(questions.results.size());
    if (rows > 0) {
      benchmark::DoNotOptimize(ExtractAnswers(page, row.answerPattern, row.traits, rows));
      benchmark::DoNotOptimize(
          MatchAddresses(page, row.addressPattern, row.addressPrefix, row.traits));
    }
    results = rows;
  }
  if (results != 10 * kPages) state.SkipWithError("not every result was found");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(joined.size()));
  state.counters["results"] = static_cast<double>(results);
}
// The peer script, running for the whole program over the same pages, which
// it reads from a folder of its own.
class Peer {
 public:
  Peer()
      : folder_(std::filesystem::temp_directory_path() /
                ("quenlit-peer-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    std::vector<std::vector<std::string>> files(kSourceCount);
    for (int source = 0; source < kSourceCount; ++source) {
      for (int page = 0; page < kPages; ++page) {
        const std::string name =
            "s" + std::to_string(source) + "p" + std::to_string(page) + ".html";
        std::ofstream(folder_ / name, std::ios::binary) << Pages(source)[page];
        files[source].push_back(name);
      }
    }
    std::ofstream(folder_ / "sources.json") << PeerRulesJson(files);
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{PythonInterpreter(), "-B", QUENLIT_PEER_SCRIPT, folder_.string()});
  }
  ~Peer() {
    process_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Seconds of one extraction of `source` and its number of results; a
  // negative time when the script failed.
  std::pair<double, long> Extract(int source) {
    process_->WriteLine(std::to_string(source));
    const auto line = process_->ReadLine();
    double seconds = -1;
    long results = 0;
    if (line && std::sscanf(line->c_str(), "%lf %ld", &seconds, &results) == 2)
      return {seconds, results};
    return {-1, 0};
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ChildProcess> process_;
};

void BM_Peer(benchmark::State& state) {
  static Peer peer;
  const int source = static_cast<int>(state.range(0));
  long results = 0;
  for (auto _ : state) {
    const auto [seconds, found] = peer.Extract(source);
    if (seconds < 0) {
      state.SkipWithError("the peer script failed");
      break;
    }
    state.SetIterationTime(seconds);
    results = found;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PageBytes(source)));
  state.counters["results"] = static_cast<double>(results);
}
// Each source's engine run right before its peer run: a ratio of two figures
// taken minutes apart on a shared machine would say little.
void RegisterPairs() {
  for (int source = 0; source < kSourceCount; ++source) {
    benchmark::RegisterBenchmark("engine/five_pages/source", BM_Engine)
        ->Arg(source)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("peer_python_re/five_pages/source", BM_Peer)
        ->Arg(source)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

// Engine against peer throughput, from the runs' figures.
void PrintRatios(const RunTable& runs) {
  std::printf("\nEngine against the peer (Python re), page text per second:\n");
  for (int source = 0; source < kSourceCount; ++source) {
    const std::string suffix = "/five_pages/source/" + std::to_string(source);
    const RunFigures* engine = FindRun(runs, "engine" + suffix);
    const RunFigures* peer = FindRun(runs, "peer_python_re" + suffix + "/manual_time");
    if (!engine || !peer || peer->bytesPerSecond <= 0) continue;
    const double e = engine->bytesPerSecond, p = peer->bytesPerSecond;
    std::printf("  source %d: engine %8.1f MB/s, peer %6.1f MB/s, ratio %6.1fx\n", source, e / 1e6,
                p / 1e6, e / p);
  }
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  quenlit::RegisterPairs();
  return quenlit::RunBenchmarks(argc, argv, quenlit::PrintRatios);
}

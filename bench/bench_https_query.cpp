// A five-page query end to end against a loopback HTTPS server, per source:
// start to "状态：完成" through the engine's events, the real request
// routines, connection pools and extraction. Beside it, the same five pages
// fetched by a bare libcurl client over one kept-alive connection: what the
// server and the wire cost by themselves. The added latency of the query over
// that is printed at the end, with the connections the queries opened.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/row_count_events.h"
#include "bench/run_benchmarks.h"
#include "query/query_engine.h"
#include "query/source_table.h"
#include "robustness/hostile_sites.h"
#include "support/test_certificates.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

constexpr int kPages = 5;

// The sites, answering every page from pages made once.
class Sites {
 public:
  Sites() {
    for (int source = 0; source < 5; ++source) {
      for (int page = 1; page <= kPages; ++page)
        pages_[source].push_back(sites_.Page(source, page));
    }
    sites_.Answer(
        [this](const test::HostileSites::PageRequest& request, httplib::Response& response) {
          const auto& pages = pages_[request.source];
          response.set_content(pages[std::min<std::size_t>(request.page, pages.size()) - 1],
                               "text/html");
        });
  }
  static Sites& Get() {
    static Sites sites;
    return sites;
  }
  int Connections() { return sites_.server().connection_count(); }
  const SiteHosts& hosts() const { return sites_.hosts(); }
  std::string Url(int source, int page) {
    return sites_.server().url("/s" + std::to_string(source) + "/search?word=x" +
                               (page > 1 ? "&pn=" + std::to_string((page - 1) * 10) : ""));
  }

 private:
  test::HostileSites sites_;
  std::array<std::vector<std::string>, 5> pages_;
};

// New connections of the first query (of the first run) and, later, per query.
struct Connections {
  int firstQuery = -1;
  double perQuery = 0;
};
std::map<int, Connections> gConnections;

void BM_Query(benchmark::State& state) {
  const int source = static_cast<int>(state.range(0));
  Sites& sites = Sites::Get();
  RowCountEvents events;
  QueryEngine engine(events);
  SearchRequest request;
  request.source = source;
  request.row = SourceTable(sites.hosts())[static_cast<std::size_t>(source)];
  request.pages = kPages;
  request.keyword = "keyword";
  const auto query = [&] {
    engine.Start(request);
    engine.Wait();
  };
  // The framework calls this function more than once: the first query of
  // the first call is the one that finds no connection open.
  const int cold = sites.Connections();
  query();
  if (gConnections[source].firstQuery < 0)
    gConnections[source].firstQuery = sites.Connections() - cold;
  if (events.state != QueryState::kDone) {
    state.SkipWithError("the query did not list its results");
    return;
  }
  const int before = sites.Connections();
  for (auto _ : state) query();
  Connections& connections = gConnections[source];
  connections.perQuery =
      static_cast<double>(sites.Connections() - before) / static_cast<double>(state.iterations());
  state.counters["requests/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kPages), benchmark::Counter::kIsRate);
  state.counters["new_connections/query"] = connections.perQuery;
  state.counters["rows"] = events.rows;
}
BENCHMARK(BM_Query)
    ->Name("query_https/five_pages/source")
    ->DenseRange(0, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

void BM_BareFetch(benchmark::State& state) {
  const int source = static_cast<int>(state.range(0));
  Sites& sites = Sites::Get();
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_CAINFO, test::TestCertificates::Shared().ca_file().c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  std::vector<std::string> urls;
  for (int page = 1; page <= kPages; ++page) urls.push_back(sites.Url(source, page));
  for (auto _ : state) {
    for (const std::string& url : urls) {
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("fetch failed");
    }
  }
  curl_easy_cleanup(curl);
  state.counters["requests/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kPages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareFetch)
    ->Name("bare_libcurl/five_pages/source")
    ->DenseRange(0, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PrintSummary(const RunTable& runs) {
  std::printf(
      "\nFive-page query over loopback HTTPS against a bare libcurl fetch of the same pages:\n");
  for (const auto& [source, f] : gConnections) {
    const std::string suffix = "/five_pages/source/" + std::to_string(source) + "/real_time";
    const RunFigures* query = FindRun(runs, "query_https" + suffix);
    const RunFigures* bare = FindRun(runs, "bare_libcurl" + suffix);
    if (!query || !bare) continue;
    const double q = query->seconds * 1e3, b = bare->seconds * 1e3;
    std::printf(
        "  source %d: query %6.1f ms, bare fetch %6.1f ms, added %6.1f ms; connections: first "
        "query %d, then %.2f per query\n",
        source, q, b, q - b, f.firstQuery, f.perQuery);
  }
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv, quenlit::PrintSummary);
}

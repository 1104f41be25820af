// Throughput of the text layer on page-like text: the UTF-8 to code page 936
// conversion that every query runs over all fetched pages, and global scans of
// the extraction patterns over the converted text.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/run_benchmarks.h"
#include "text/encoding.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

constexpr std::size_t kPageTextSize = 4 * 1024 * 1024;

// Chinese words of 2..6 characters from the first level of GB 2312 (every code
// there is a character).
std::string ChineseWord(std::mt19937& random) {
  std::string word;
  for (unsigned n = 2 + random() % 5; n > 0; --n) {
    word += static_cast<char>(0xB0 + random() % 0x28);
    word += static_cast<char>(0xA1 + random() % 0x5E);
  }
  return word;
}

// Result-list markup, mostly ASCII with some Chinese (about a tenth of the
// bytes), in code page 936.
const Text& PageText() {
  static const Text text = [] {
    std::mt19937 random(42);
    Text page;
    while (page.size() < kPageTextSize) {
      page += "<div class=\"result c-container\" id=\"" + std::to_string(random() % 100000) +
              "\" data-tools='{\"title\":\"x\",\"url\":\"http://example.test/link\"}'>\n";
      page += "  <h3 class=\"t\"><a href=\"/article/" + std::to_string(random()) +
              ".html\" target=\"_blank\">" + ChineseWord(random) + " keyword " +
              ChineseWord(random) + "</a> <em>new</em>\n";
      page += "<span class=\"succ-times\">" + std::to_string(random() % 1000) + "</span>\n";
      page += "  <span class=\"abstract\">" + ChineseWord(random) +
              " some abstract text that goes on for a while, " + ChineseWord(random) +
              "</span><br>\n";
      page += "  <div class=\"c-abstract\">about the result: " + ChineseWord(random) +
              " a longer summary line with <b>bold</b> and <i>more</i> text</div>"
              "<div class=\"c-tools\" data-tools='{\"title\":\"" +
              ChineseWord(random) +
              "\",\"url\":\"http://example.test/link?url=" + std::to_string(random()) +
              "\"}'></div>\n</div>\n"
              "<script type=\"text/javascript\">var bds = {se: {}, comm: {did: \"\"}};</script>\n";
    }
    return page;
  }();
  return text;
}

const std::string& PageUtf8() {
  static const std::string text = AnsiToUtf8(PageText());
  return text;
}

void BM_Utf8ToAnsi(benchmark::State& state) {
  const std::string& utf8 = PageUtf8();
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToAnsi(utf8));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_Utf8ToAnsi)->Unit(benchmark::kMillisecond);

void BM_AnsiToUtf8(benchmark::State& state) {
  const Text& text = PageText();
  for (auto _ : state) benchmark::DoNotOptimize(AnsiToUtf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiToUtf8)->Unit(benchmark::kMillisecond);

struct ScanCase {
  const char* label;
  const char* pattern;
  bool multiline;
};
const ScanCase kScans[] = {
    {"question", "target=\"_blank\">(.*?)</a>.*\\n<span class=\"succ-times\">", true},
    {"answer", "<span class=\"abstract\">(.*?)</span><br>", true},
    {"address", "<a href=\"/article(.*?)\"", false},
    {"three groups", "c-abstract\">(.*?)</div>.*?{\"title\":\"(.*?)\",\"url\":\"(.*?)\"}'", true},
};

// Create (conversion, compilation, global scan) plus reading every first group,
// as an extraction stage does.
void BM_RegexScan(benchmark::State& state) {
  const ScanCase& scan = kScans[state.range(0)];
  const Text& text = PageText();
  int matches = 0;
  for (auto _ : state) {
    RegexObject regex;
    if (!regex.Create(scan.pattern, text, {.multiline = scan.multiline})) {
      state.SkipWithError("Create failed");
      break;
    }
    matches = regex.MatchCount();
    for (int k = 1; k <= matches; ++k) benchmark::DoNotOptimize(regex.SubMatchView(k, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(std::string(scan.label) + ", " + std::to_string(matches) + " matches");
}
BENCHMARK(BM_RegexScan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv);
}

#include "query/sources_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "gbk_literal.h"
#include "query/sources_file_reader.h"
#include "support/config_home.h"

namespace quenlit {
namespace {

using testing::G;

std::vector<std::string> Names(const std::vector<SourceRow>& table) {
  std::vector<std::string> names;
  for (const SourceRow& row : table) names.push_back(AnsiToUtf8(row.name));
  return names;
}

const std::vector<std::string> kBuiltInNames = {"百度经验", "百度知道", "百度百科", "百度文库",
                                                "百度一下"};

// A complete [[source]] table; `extra` lines go at its end.
std::string Source(const std::string& name, const std::string& extra = "") {
  return "[[source]]\n"
         "name = '" +
         name +
         "'\n"
         "search = 'https://example.org/find?q='\n"
         "question = '<h3>(.*?)</h3>'\n"
         "answer = '<p class=\"a\">(.*?)</p>'\n"
         "address = '<a href=\"(.*?)\">'\n"
         "prefix = 'https://example.org'\n" +
         extra;
}

// A [[source]] table given by a layout; `layout` holds the [source.layout]
// table's lines.
std::string LayoutSource(const std::string& layout, const std::string& patterns = "") {
  return "[[source]]\nname = '版式'\nsearch = 'https://example.org/?q='\nprefix = ''\n" + patterns +
         "[source.layout]\n" + layout;
}
const std::string kLayoutLines =
    "results = '//li'\ntitle = 'h3'\nabstract = 'p'\naddress = 'a/@href'\n";

struct FileCase {
  std::string label;
  std::string text;
  std::vector<std::string> names;  // the table in force; the built-in one on a problem
  std::string problem;             // a part of the one problem, "" for none
};

TEST(SourcesFile, MergesOrReportsEachKindOfFile) {
  std::vector<std::string> added = kBuiltInNames;
  added.push_back("例子");
  std::vector<std::string> addedTwo = added;
  addedTwo.push_back("second");
  std::vector<std::string> withLayout = kBuiltInNames;
  withLayout.push_back("版式");
  std::vector<std::string> withoutFirst(kBuiltInNames.begin() + 1, kBuiltInNames.end());
  const std::vector<FileCase> cases = {
      {"empty file", "", kBuiltInNames, ""},
      {"comments only", "# nothing yet\n", kBuiltInNames, ""},
      {"override keeps its place", Source("百度知道"), kBuiltInNames, ""},
      {"added source after the five", Source("例子"), added, ""},
      {"added sources in file order", Source("例子") + Source("second"), addedTwo, ""},
      {"disabled built-in", "[[source]]\nname = '百度经验'\nenabled = false\n", withoutFirst, ""},
      {"disabled added source", Source("例子", "enabled = false\n"), kBuiltInNames, ""},
      {"syntax error", "[[source]]\nname = 'x\n", kBuiltInNames, "sources.toml:2:"},
      {"unknown key", Source("例子", "colour = 'red'\n"), kBuiltInNames,
       "sources.toml:8:1: source \"例子\": unknown key \"colour\""},
      {"missing key", Source("例子").replace(Source("例子").find("question"), 8, "# "),
       kBuiltInNames, "source \"例子\": missing key \"question\""},
      {"missing name", "[[source]]\nenabled = false\n", kBuiltInNames,
       "source 1: missing key \"name\""},
      {"rejected pattern",
       Source("例子") + "[[source]]\nname = 'b'\nsearch = 'http://b/'\n"
                        "question = '(.*?'\nanswer = '(a)'\naddress = '(b)'\n"
                        "prefix = ''\n",
       kBuiltInNames, "sources.toml:11:12: source \"b\": key \"question\" is a pattern"},
      {"pattern without a capture group",
       Source("例子").replace(Source("例子").find("(.*?)</h3>"), 5, ".*?"), kBuiltInNames,
       "sources.toml:4:12: source \"例子\": key \"question\" is a pattern without a capture group"},
      {"only a group that captures nothing",
       Source("例子").replace(Source("例子").find("(.*?)\">"), 5, "(?:.*?)"), kBuiltInNames,
       "source \"例子\": key \"address\" is a pattern without a capture group"},
      {"address without a group where the question yields all",
       Source("例子", "question_yields_all = true\n")
           .replace(Source("例子").find("(.*?)\">"), 5, ".*?"),
       added, ""},
      {"bytes that are no UTF-8", Source("例子") + "# \xff\n", kBuiltInNames,
       "sources.toml:8:3: the file is not valid UTF-8 here"},
      {"surrogate in a string", "[[source]]\nname = 'a\xed\xa0\x80'\n", kBuiltInNames,
       "sources.toml:2:10: the file is not valid UTF-8 here"},
      {"overlong form in a key", "[[source]]\nn\xc0\xafme = 'a'\n", kBuiltInNames,
       "sources.toml:2:2: the file is not valid UTF-8 here"},
      {"wrong type", Source("例子", "page_step = '20'\n"), kBuiltInNames,
       "source \"例子\": key \"page_step\" takes a whole number"},
      {"page step zero", Source("例子", "page_step = 0\n"), kBuiltInNames, "key \"page_step\""},
      {"unknown keyword form", Source("例子", "keyword = 'latin1'\n"), kBuiltInNames,
       "key \"keyword\" takes \"as-typed\" or \"utf8-percent\""},
      {"page encoding other than the two", Source("例子", "page_encoding = 'latin1'\n"),
       kBuiltInNames, "key \"page_encoding\" takes \"utf-8\" or \"gbk\""},
      {"search address not on the web",
       Source("例子", "").replace(Source("例子").find("https://example.org/find"), 5, "file:"),
       kBuiltInNames, "key \"search\" takes an http:// or https:// address"},
      {"character code page 936 lacks", Source("ü€😀"), kBuiltInNames,
       "key \"name\" holds a character that code page 936 (GBK) lacks"},
      {"name given twice", Source("例子") + Source("例子"), kBuiltInNames, "given twice"},
      {"every source hidden",
       [] {
         std::string all;
         for (const std::string& name : kBuiltInNames) {
           all += "[[source]]\nname = '" + name + "'\nenabled = false\n";
         }
         return all;
       }(),
       kBuiltInNames, "sources.toml: no source is left enabled"},
      {"source by its layout alone", LayoutSource(kLayoutLines), withLayout, ""},
      {"layout beside the patterns",
       LayoutSource(kLayoutLines + "answer = 'p[2]'\n",
                    "question = 'q'\nanswer = 'a'\naddress = 'b'\n"),
       withLayout, ""},
      {"layout beside some patterns", LayoutSource(kLayoutLines, "question = 'q'\nanswer = 'a'\n"),
       kBuiltInNames, "source \"版式\": missing key \"address\""},
      {"layout key missing", LayoutSource("results = '//li'\ntitle = 'h3'\nabstract = 'p'\n"),
       kBuiltInNames, "source \"版式\": missing key \"layout.address\""},
      {"unknown layout key", LayoutSource(kLayoutLines + "colour = 'red'\n"), kBuiltInNames,
       "sources.toml:10:1: source \"版式\": unknown key \"layout.colour\""},
      {"layout not a table", Source("例子", "layout = '//li'\n"), kBuiltInNames,
       "key \"layout\" must be a [source.layout] table"},
      {"rejected XPath", LayoutSource(kLayoutLines + "answer = 'p['\n"), kBuiltInNames,
       "sources.toml:10:10: source \"版式\": key \"layout.answer\" is an XPath expression"},
      {"layout expression not a string",
       LayoutSource("results = 3\ntitle = 'h3'\nabstract = 'p'\naddress = 'a'\n"), kBuiltInNames,
       "key \"layout.results\" takes a string"},
      {"top-level key", "timeout = 3\n", kBuiltInNames, "unknown key \"timeout\""},
      {"source not a table array", "source = 'x'\n", kBuiltInNames, "[[source]] tables"},
  };
  for (const FileCase& c : cases) {
    const SourcesLoad load = MergeSources(c.text, "sources.toml", SourceTable());
    EXPECT_EQ(Names(load.table), c.names) << c.label;
    if (c.problem.empty()) {
      EXPECT_TRUE(load.problems.empty()) << c.label << ": " << load.problems.front();
    } else {
      ASSERT_EQ(load.problems.size(), 1u) << c.label;
      EXPECT_NE(load.problems.front().find(c.problem), std::string::npos)
          << c.label << ": " << load.problems.front();
    }
  }
}

TEST(SourcesFile, ReadsEveryKeyIntoTheRow) {
  const SourcesLoad load = MergeSources(Source("百度知道",
                                               "keyword = 'utf8-percent'\n"
                                               "page_encoding = 'UTF8'\n"
                                               "request = 'inet'\n"
                                               "question_yields_all = true\n"
                                               "resolve_links = true\n"
                                               "page_step = 1\n"),
                                        "f", SourceTable());
  ASSERT_TRUE(load.problems.empty()) << load.problems.front();
  const SourceRow& row = load.table[1];
  EXPECT_EQ(row.searchAddress, "https://example.org/find?q=");
  EXPECT_EQ(row.questionPattern, "<h3>(.*?)</h3>");
  EXPECT_EQ(row.answerPattern, "<p class=\"a\">(.*?)</p>");
  EXPECT_EQ(row.addressPattern, "<a href=\"(.*?)\">");
  EXPECT_EQ(row.addressPrefix, "https://example.org");
  const SourceTraits expected{
      KeywordForm::kUtf8Percent, CharsetFamily::kUtf8, RequestRoutine::kInet, true, true, 1};
  EXPECT_EQ(row.traits, expected);
  // Keys left out take the defaults, whatever the built-in row had.
  EXPECT_EQ(MergeSources(Source("百度经验"), "f", SourceTable()).table[0].traits, SourceTraits{});
}

TEST(SourcesFile, ReadsALayoutIntoTheRow) {
  const SourcesLoad load = MergeSources(
      LayoutSource(kLayoutLines + "answer = 'p[contains(., \"答\")]'\n"), "f", SourceTable());
  ASSERT_TRUE(load.problems.empty()) << load.problems.front();
  const SourceRow& row = load.table.back();
  EXPECT_EQ(row.layout, (SourceLayout{"//li", "h3", "p", "a/@href", G("p[contains(., \"答\")]")}));
  EXPECT_EQ(row.questionPattern, "");
  // A built-in row the file replaces without a layout has none.
  EXPECT_EQ(MergeSources(Source("百度一下"), "f", SourceTable()).table[4].layout, SourceLayout{});
}

TEST(SourcesFile, ReportsEveryProblemOfAFile) {
  const SourcesLoad load = MergeSources(
      Source("a", "page_step = -1\n") + Source("b", "extra = 1\n"), "f", SourceTable());
  ASSERT_EQ(load.problems.size(), 2u);
  EXPECT_NE(load.problems[0].find("source \"a\""), std::string::npos);
  EXPECT_NE(load.problems[1].find("source \"b\""), std::string::npos);
}

TEST(SourcesFile, PrintedTableReadsBackTheSame) {
  SiteHosts hosts;
  hosts.AnswersSiteHost = "127.0.0.1:4433";
  const auto builtIn = SourceTable(hosts);
  SourceRow awkward = builtIn[4];
  awkward.name = G("引号'与\\反斜杠");
  awkward.questionPattern = "it's \"(.*?)\"\\s+'''\n\t\x7f";
  awkward.addressPrefix = "";
  awkward.traits = {
      KeywordForm::kUtf8Percent, CharsetFamily::kCp936, RequestRoutine::kInet, true, false, 7};
  const std::vector<std::vector<SourceRow>> tables = {
      {builtIn.begin(), builtIn.end()},
      {builtIn[1], builtIn[3], awkward},  // built-in 0, 2 and 4 hidden
  };
  for (const auto& table : tables) {
    const std::string text = SourcesFileText(table, builtIn);
    const SourcesLoad load = MergeSources(text, "printed", builtIn);
    ASSERT_TRUE(load.problems.empty()) << load.problems.front() << "\n" << text;
    EXPECT_EQ(load.table, table) << text;
  }
}

class SourcesFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_ / "quenlit"); }
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  const test::ConfigHome config_;
  const std::filesystem::path& dir_ = config_.path();
};

TEST_F(SourcesFileOnDisk, ReadsTheGivenFileElseTheDefaultOne) {
  const auto builtIn = SourceTable();
  EXPECT_EQ(DefaultSourcesPath(), (dir_ / "quenlit/sources.toml").string());
  EXPECT_EQ(Names(LoadSources(std::nullopt, builtIn).table), kBuiltInNames) << "no file";

  Write(dir_ / "quenlit/sources.toml", Source("默认"));
  Write(dir_ / "given.toml", Source("给定"));
  EXPECT_EQ(Names(LoadSources(std::nullopt, builtIn).table).back(), "默认");
  EXPECT_EQ(Names(LoadSources((dir_ / "given.toml").string(), builtIn).table).back(), "给定");

  const SourcesLoad missing = LoadSources((dir_ / "absent.toml").string(), builtIn);
  EXPECT_EQ(Names(missing.table), kBuiltInNames);
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_NE(missing.problems[0].find("absent.toml: cannot be read"), std::string::npos);
  EXPECT_EQ(LoadSources(dir_.string(), builtIn).problems.size(), 1u) << "a directory";
}

}  // namespace
}  // namespace quenlit

namespace quenlit {
namespace {

// Whatever is at the path, the load ends at once: only a regular file within
// the cap is read, and a problem leaves the built-in table in force.
TEST_F(SourcesFileOnDisk, ReadsOnlyARegularFileWithinTheCap) {
  const auto builtIn = SourceTable();
  const std::filesystem::path pipe = dir_ / "pipe.toml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string atCap = Source("给定");
  while (atCap.size() + 8 <= kMaxSourcesFileBytes) atCap += "# xxxxx\n";
  atCap.append(kMaxSourcesFileBytes - atCap.size(), '#');
  Write(dir_ / "at_cap.toml", atCap);
  Write(dir_ / "over_cap.toml", atCap + "\n");
  struct Case {
    std::string path, problem;  // "" for none: the file's source is in force
  };
  const std::vector<Case> cases = {
      {(dir_ / "at_cap.toml").string(), ""},
      {pipe.string(), "pipe.toml: is a named pipe, not a sources file"},
      {dir_.string(), "is a directory, not a sources file"},
      {"/dev/zero", "/dev/zero: is a device, not a sources file"},
      {(dir_ / "over_cap.toml").string(), "over_cap.toml: is larger than 1048576 bytes"},
      {(dir_ / "absent.toml").string(), "absent.toml: cannot be read"},
  };
  for (const Case& c : cases) {
    const SourcesLoad load = LoadSources(c.path, builtIn);
    if (c.problem.empty()) {
      EXPECT_TRUE(load.problems.empty()) << c.path;
      EXPECT_EQ(Names(load.table).back(), "给定") << c.path;
      continue;
    }
    EXPECT_EQ(Names(load.table), kBuiltInNames) << c.path;
    ASSERT_EQ(load.problems.size(), 1u) << c.path;
    EXPECT_NE(load.problems[0].find(c.problem), std::string::npos) << load.problems[0];
  }
  // A named pipe at the default path is not waited on either.
  std::filesystem::rename(pipe, dir_ / "quenlit/sources.toml");
  const SourcesLoad fromDefault = LoadSources(std::nullopt, builtIn);
  ASSERT_EQ(fromDefault.problems.size(), 1u);
  EXPECT_NE(fromDefault.problems[0].find("is a named pipe"), std::string::npos);
}

}  // namespace
}  // namespace quenlit

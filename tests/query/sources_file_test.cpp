/*
 * Checks how a TOML file of sources is merged over the built-in table, printed back, and found on
 * disk. MergeSources works on text alone and returns the table in force together with the problems
 * it met; LoadSources gets that text from a given path or from the default one under the
 * configuration home. SourcesFileText goes the other way, and its output is merged again to
 * compare the tables. Most tests build their input with Source() or LayoutSource(), whose line
 * numbering the expected messages rely on.
 */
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

// Rows hold their names in the ANSI code page, so they are converted to compare with the UTF-8
// literals here.
std::vector<std::string> Names(const std::vector<SourceRow>& table) {
  std::vector<std::string> names;
  for (const SourceRow& row : table) names.push_back(AnsiToUtf8(row.name));
  return names;
}

// The order matters: merged tables are compared with this list place by place, and an added source
// is expected after its last entry.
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

// A problem in one source undoes the whole merge, not just that source: in the rejected pattern
// case a good source stands before the bad one, and still the built-in table alone is in force. A
// pattern must have a capture group, and "(?:" does not count as one, but the address pattern may
// do without when question_yields_all is true.
TEST(SourcesFile, MergesOrReportsEachKindOfFile) {
  std::vector<std::string> added = kBuiltInNames;
  added.push_back("例子");
  std::vector<std::string> addedTwo = added;
  addedTwo.push_back("second");
  std::vector<std::string> withLayout = kBuiltInNames;
  withLayout.push_back("版式");
  // A disabled built-in row is taken out and leaves no gap, so the rows after it move up by one.
  std::vector<std::string> withoutFirst(kBuiltInNames.begin() + 1, kBuiltInNames.end());
  // Lines and columns in the messages count from 1. A bad key is reported where the key starts and
  // a bad value at its opening quote, which for "question = '" is column 12. The replace() calls
  // change one place of a complete table: writing "# " over the eight letters of "question" turns
  // that line into a comment, so the key is missing.
  const std::vector<FileCase> cases = {
      {"empty file", "", kBuiltInNames, ""},
      {"comments only", "# nothing yet\n", kBuiltInNames, ""},
      {"override keeps its place", Source("百度知道"), kBuiltInNames, ""},
      {"added source after the five", Source("例子"), added, ""},
      {"added sources in file order", Source("例子") + Source("second"), addedTwo, ""},
      {"disabled built-in", "[[source]]\nname = '百度经验'\nenabled = false\n", withoutFirst, ""},
      {"disabled added source", Source("例子", "enabled = false\n"), kBuiltInNames, ""},
      {"syntax error", "[[source]]\nname = 'x\n", kBuiltInNames, "sources.toml 第2行"},
      {"unknown key", Source("例子", "colour = 'red'\n"), kBuiltInNames,
       "sources.toml 第8行第1列：来源“例子”：未知的键“colour”"},
      {"missing key", Source("例子").replace(Source("例子").find("question"), 8, "# "),
       kBuiltInNames, "来源“例子”：缺少键“question”"},
      {"missing name", "[[source]]\nenabled = false\n", kBuiltInNames, "第1个来源：缺少键“name”"},
      {"rejected pattern",
       Source("例子") + "[[source]]\nname = 'b'\nsearch = 'http://b/'\n"
                        "question = '(.*?'\nanswer = '(a)'\naddress = '(b)'\n"
                        "prefix = ''\n",
       kBuiltInNames, "sources.toml 第11行第12列：来源“b”：键“question”是无法使用的正则表达式"},
      {"pattern without a capture group",
       Source("例子").replace(Source("例子").find("(.*?)</h3>"), 5, ".*?"), kBuiltInNames,
       "sources.toml 第4行第12列：来源“例子”：键“question”是没有捕获组的正则表达式"},
      {"only a group that captures nothing",
       Source("例子").replace(Source("例子").find("(.*?)\">"), 5, "(?:.*?)"), kBuiltInNames,
       "来源“例子”：键“address”是没有捕获组的正则表达式"},
      {"address without a group where the question yields all",
       Source("例子", "question_yields_all = true\n")
           .replace(Source("例子").find("(.*?)\">"), 5, ".*?"),
       added, ""},
      {"bytes that are no UTF-8", Source("例子") + "# \xff\n", kBuiltInNames,
       "sources.toml 第8行第3列：此处不是有效的UTF-8文本"},
      {"surrogate in a string", "[[source]]\nname = 'a\xed\xa0\x80'\n", kBuiltInNames,
       "sources.toml 第2行第10列：此处不是有效的UTF-8文本"},
      {"overlong form in a key", "[[source]]\nn\xc0\xafme = 'a'\n", kBuiltInNames,
       "sources.toml 第2行第2列：此处不是有效的UTF-8文本"},
      // The TOML reader must never classify these characters itself: it
      // reads a stand-in for each, and the file's own come back.
      {"letter where a table belongs", "\xc5\x9fsource]]\nname =[sx\n1", kBuiltInNames,
       "sources.toml 第1行第1列：TOML格式错误"},
      {"CJK punctuation as a bare key", Source("例子", "、 = 'x'\n"), kBuiltInNames,
       "sources.toml 第8行第1列：TOML格式错误"},
      {"quoted key shown as written", Source("例子", "\"é、\" = 'x'\n"), kBuiltInNames,
       "sources.toml 第8行第1列：来源“例子”：未知的键“é、”"},
      {"quote stuck to a number", Source("例子", "n = 1'<h6Ǐ cl'\n"), kBuiltInNames,
       "sources.toml 第8行"},
      {"escape of a letter in a multi-line string", Source("例子", "n = \"\"\"a\\é\"\"\"\n"),
       kBuiltInNames, "sources.toml 第8行"},
      {"such characters in values and comments",
       Source("例子").replace(Source("例子").find("<h3>"), 4, "「é") + "# ş、「」\n", added, ""},
      {"wrong type", Source("例子", "page_step = '20'\n"), kBuiltInNames,
       "来源“例子”：键“page_step”须为1到"},
      {"page step zero", Source("例子", "page_step = 0\n"), kBuiltInNames, "键“page_step”"},
      {"time range with a space", Source("例子", "time_range = '&t={start} {end}'\n"),
       kBuiltInNames, "来源“例子”：键“time_range”不能含有空白、控制字符或“#”"},
      {"time range with a fragment", Source("例子", "time_range = '#{start}'\n"), kBuiltInNames,
       "键“time_range”不能含有"},
      {"unknown keyword form", Source("例子", "keyword = 'latin1'\n"), kBuiltInNames,
       "键“keyword”只能是“as-typed”或“utf8-percent”"},
      {"page encoding other than the two", Source("例子", "page_encoding = 'latin1'\n"),
       kBuiltInNames, "键“page_encoding”只能是“utf-8”或“gbk”"},
      {"search address not on the web",
       Source("例子", "").replace(Source("例子").find("https://example.org/find"), 5, "file:"),
       kBuiltInNames, "键“search”须为http://或https://地址"},
      {"character code page 936 lacks", Source("ü€😀"), kBuiltInNames,
       "键“name”含有代码页936（GBK）中没有的字符"},
      {"name given twice", Source("例子") + Source("例子"), kBuiltInNames, "重复出现"},
      {"every source hidden",
       [] {
         // Disables each built-in source and adds none. The merged table would be empty, so this
         // is reported and the built-in table stays in force.
         std::string all;
         for (const std::string& name : kBuiltInNames) {
           all += "[[source]]\nname = '" + name + "'\nenabled = false\n";
         }
         return all;
       }(),
       kBuiltInNames, "sources.toml：没有启用的来源"},
      {"source by its layout alone", LayoutSource(kLayoutLines), withLayout, ""},
      {"layout beside the patterns",
       LayoutSource(kLayoutLines + "answer = 'p[2]'\n",
                    "question = '(q)'\nanswer = '(a)'\naddress = '(b)'\n"),
       withLayout, ""},
      {"layout beside some patterns", LayoutSource(kLayoutLines, "question = 'q'\nanswer = 'a'\n"),
       kBuiltInNames, "来源“版式”：缺少键“address”"},
      {"layout key missing", LayoutSource("results = '//li'\ntitle = 'h3'\nabstract = 'p'\n"),
       kBuiltInNames, "来源“版式”：缺少键“layout.address”"},
      {"unknown layout key", LayoutSource(kLayoutLines + "colour = 'red'\n"), kBuiltInNames,
       "sources.toml 第10行第1列：来源“版式”：未知的键“layout.colour”"},
      {"layout not a table", Source("例子", "layout = '//li'\n"), kBuiltInNames,
       "键“layout”须为[source.layout]表"},
      {"rejected XPath", LayoutSource(kLayoutLines + "answer = 'p['\n"), kBuiltInNames,
       "sources.toml 第10行第10列：来源“版式”：键“layout.answer”是无法使用的XPath表达式"},
      {"layout expression not a string",
       LayoutSource("results = 3\ntitle = 'h3'\nabstract = 'p'\naddress = 'a'\n"), kBuiltInNames,
       "键“layout.results”须为字符串"},
      {"top-level key", "timeout = 3\n", kBuiltInNames, "未知的键“timeout”"},
      {"source not a table array", "source = 'x'\n", kBuiltInNames, "须为[[source]]表"},
  };
  for (const FileCase& c : cases) {
    // The second argument is only the name that the messages start with; no file of that name is
    // read.
    const SourcesLoad load = MergeSources(c.text, "sources.toml", SourceTable());
    EXPECT_EQ(Names(load.table), c.names) << c.label;
    if (c.problem.empty()) {
      // The message after << is evaluated only when the check fails, and then there is a first
      // problem to show.
      EXPECT_TRUE(load.problems.empty()) << c.label << ": " << load.problems.front();
    } else {
      // Exactly one, so that a single mistake does not set off further messages. It also has to
      // stop here on an empty list, because front() follows.
      ASSERT_EQ(load.problems.size(), 1u) << c.label;
      EXPECT_NE(load.problems.front().find(c.problem), std::string::npos)
          << c.label << ": " << load.problems.front();
    }
  }
}

TEST(SourcesFile, ReadsEveryKeyIntoTheRow) {
  // The name is that of a built-in source, so the row is replaced in place and read back at index
  // 1. "UTF8" must be taken like "utf-8", and 1 is the lowest page step allowed, as 0 is a
  // problem.
  const SourcesLoad load = MergeSources(Source("百度知道",
                                               "keyword = 'utf8-percent'\n"
                                               "page_encoding = 'UTF8'\n"
                                               "request = 'inet'\n"
                                               "question_yields_all = true\n"
                                               "resolve_links = true\n"
                                               "page_step = 1\n"
                                               "time_range = '&from={start}&to={end}'\n"),
                                        "f", SourceTable());
  ASSERT_TRUE(load.problems.empty()) << load.problems.front();
  const SourceRow& row = load.table[1];
  EXPECT_EQ(row.searchAddress, "https://example.org/find?q=");
  EXPECT_EQ(row.questionPattern, "<h3>(.*?)</h3>");
  EXPECT_EQ(row.answerPattern, "<p class=\"a\">(.*?)</p>");
  EXPECT_EQ(row.addressPattern, "<a href=\"(.*?)\">");
  EXPECT_EQ(row.addressPrefix, "https://example.org");
  // Positional: the two flags are question_yields_all and resolve_links, and the last value is the
  // page step.
  const SourceTraits expected{
      KeywordForm::kUtf8Percent, CharsetFamily::kUtf8, RequestRoutine::kInet, true, true, 1};
  EXPECT_EQ(row.traits, expected);
  EXPECT_EQ(row.timeRange, "&from={start}&to={end}");
  // Keys left out take the defaults, whatever the built-in row had.
  EXPECT_EQ(MergeSources(Source("百度经验"), "f", SourceTable()).table[0].traits, SourceTraits{});
}

TEST(SourcesFile, ReadsALayoutIntoTheRow) {
  const SourcesLoad load = MergeSources(
      LayoutSource(kLayoutLines + "answer = 'p[contains(., \"答\")]'\n"), "f", SourceTable());
  ASSERT_TRUE(load.problems.empty()) << load.problems.front();
  // The name is not a built-in one, so the source was added at the end.
  const SourceRow& row = load.table.back();
  EXPECT_EQ(row.layout, (SourceLayout{"//li", "h3", "p", "a/@href", G("p[contains(., \"答\")]")}));
  // A source with a layout may leave the patterns out, and they then stay empty.
  EXPECT_EQ(row.questionPattern, "");
  // A built-in row the file replaces without a layout has none.
  EXPECT_EQ(MergeSources(Source("百度一下"), "f", SourceTable()).table[4].layout, SourceLayout{});
}

TEST(SourcesFile, ReportsEveryProblemOfAFile) {
  const SourcesLoad load = MergeSources(
      Source("a", "page_step = -1\n") + Source("b", "extra = 1\n"), "f", SourceTable());
  // One problem from each source, in file order: the page step of -1 in the first does not end the
  // reading before the unknown key in the second.
  ASSERT_EQ(load.problems.size(), 2u);
  EXPECT_NE(load.problems[0].find("来源“a”"), std::string::npos);
  EXPECT_NE(load.problems[1].find("来源“b”"), std::string::npos);
}

// Prints a table as a sources file and merges that text over the same built-in rows, which must
// give back an equal table.
TEST(SourcesFile, PrintedTableReadsBackTheSame) {
  SiteHosts hosts;
  hosts.AnswersSiteHost = "127.0.0.1:4433";
  const auto builtIn = SourceTable(hosts);
  SourceRow awkward = builtIn[4];
  awkward.name = G("引号'与\\反斜杠");
  // Chosen to be hard to quote in TOML. Single quotes rule out a literal string, three of them in
  // a row rule out the multi-line kind, and the 7F character may not stand in any string
  // unescaped. That leaves a string with escapes, where the backslash and the double quotes need
  // one as well.
  awkward.questionPattern = "it's \"(.*?)\"\\s+'''\n\t\x7f";
  awkward.addressPrefix = "";
  // The two flags differ, so printing or reading them in each other's place would show.
  awkward.traits = {
      KeywordForm::kUtf8Percent, CharsetFamily::kCp936, RequestRoutine::kInet, true, false, 7};
  // Merging keeps every built-in row that the text does not mention. For the second table the
  // printed text must therefore also disable the rows left out, or they would come back.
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

// Gives each test a configuration home to put files in. dir_ is initialised from config_, so it
// has to stay declared after it.
class SourcesFileOnDisk : public ::testing::Test {
 protected:
  // The default sources file is looked for in this subdirectory, and writing a file does not
  // create its directory.
  void SetUp() override { std::filesystem::create_directories(dir_ / "quenlit"); }
  void Write(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the bytes and the size as given. The temporary stream is closed at the end
    // of the statement, so the file is complete before a load reads it.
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
  // From here on both files exist, so the last name in the table tells which of them was read.
  Write(dir_ / "given.toml", Source("给定"));
  EXPECT_EQ(Names(LoadSources(std::nullopt, builtIn).table).back(), "默认");
  EXPECT_EQ(Names(LoadSources((dir_ / "given.toml").string(), builtIn).table).back(), "给定");

  // A given path that is absent is a problem. The default file does not step in, though it exists
  // by now: the table is the built-in one, without its source.
  const SourcesLoad missing = LoadSources((dir_ / "absent.toml").string(), builtIn);
  EXPECT_EQ(Names(missing.table), kBuiltInNames);
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_NE(missing.problems[0].find("absent.toml：无法读取"), std::string::npos);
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
  // Opening a named pipe for reading normally waits for a writer, and there is none here, so a
  // load that simply opened the path would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string atCap = Source("给定");
  while (atCap.size() + 8 <= kMaxSourcesFileBytes) atCap += "# xxxxx\n";
  // The loop adds comment lines of 8 bytes while a whole one fits, which leaves 0 to 7 bytes. They
  // are filled with "#", a last comment with no line feed, so the file is exactly as long as the
  // cap and still valid TOML.
  atCap.append(kMaxSourcesFileBytes - atCap.size(), '#');
  Write(dir_ / "at_cap.toml", atCap);
  // The added line feed only ends that last comment, so the one byte over the cap is the sole
  // reason to refuse this file.
  Write(dir_ / "over_cap.toml", atCap + "\n");
  struct Case {
    std::string path, problem;  // "" for none: the file's source is in force
  };
  // /dev/zero never comes to an end, so reading it until end of file would not return. The kind of
  // file has to be known before its content is read.
  const std::vector<Case> cases = {
      {(dir_ / "at_cap.toml").string(), ""},
      {pipe.string(), "pipe.toml：是命名管道，不是来源文件"},
      {dir_.string(), "是目录，不是来源文件"},
      {"/dev/zero", "/dev/zero：是设备，不是来源文件"},
      {(dir_ / "over_cap.toml").string(), "over_cap.toml：大于1048576字节"},
      {(dir_ / "absent.toml").string(), "absent.toml：无法读取"},
  };
  for (const Case& c : cases) {
    const SourcesLoad load = LoadSources(c.path, builtIn);
    if (c.problem.empty()) {
      EXPECT_TRUE(load.problems.empty()) << c.path;
      // The source from the file's first lines is in force, so a file of exactly the cap is still
      // read and merged.
      EXPECT_EQ(Names(load.table).back(), "给定") << c.path;
      continue;
    }
    EXPECT_EQ(Names(load.table), kBuiltInNames) << c.path;
    ASSERT_EQ(load.problems.size(), 1u) << c.path;
    EXPECT_NE(load.problems[0].find(c.problem), std::string::npos) << load.problems[0];
  }
  // A named pipe at the default path is not waited on either.
  std::filesystem::rename(pipe, dir_ / "quenlit/sources.toml");
  // With no path given the load takes the default one, where the pipe now stands.
  const SourcesLoad fromDefault = LoadSources(std::nullopt, builtIn);
  ASSERT_EQ(fromDefault.problems.size(), 1u);
  EXPECT_NE(fromDefault.problems[0].find("是命名管道"), std::string::npos);
}

}  // namespace
}  // namespace quenlit

// quenlit-cli with a sources file: the printed table as a starting point, an
// edited and an added source queried against the fixture sites, and files
// with problems, which exit 2 before any request.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "fixture_sites.h"
#include "support/config_home.h"

namespace quenlit {
namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliSourcesTest : public ::testing::Test {
 protected:
  CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(args, out, err, {}, sites_.hosts());
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  const test::ConfigHome config_;  // no sources file of the user's takes part
  const std::filesystem::path& dir_ = config_.path();
  test::FixtureSites sites_;
};

// The string values of the row's `name` in JSON lines (not its "text"
// object's), up to the first quote in each.
std::vector<std::string> Values(const std::string& jsonLines, const std::string& name) {
  std::vector<std::string> values;
  const std::string key = ", \"" + name + "\": \"";
  for (std::size_t at = jsonLines.find(key); at != std::string::npos;
       at = jsonLines.find(key, at + 1)) {
    const std::size_t begin = at + key.size();
    values.push_back(jsonLines.substr(begin, jsonLines.find('"', begin) - begin));
  }
  return values;
}

std::vector<std::string> Titles(const std::string& jsonLines) {
  return Values(jsonLines, "title");
}

// What a user does when a site changes: print the table, edit a pattern, add
// a source, and query through both.
TEST_F(CliSourcesTest, PrintedTableEditedAndExtendedDrivesTheQuery) {
  const CliRun printed = Cli({"--print-sources"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The experience site's requests and the web search's rows, by their names.
  EXPECT_NE(printed.out.find("headers = 'browser'\nquestion_gives_rows = false\n"),
            std::string::npos);
  EXPECT_NE(
      printed.out.find("question_gives_rows = true\nhtml_texts = true\ndrop_date_span = true\n"),
      std::string::npos);
  std::string text = printed.out;
  const std::string old = R"(question = 'class="ti">(.*?)</a>')";
  const std::size_t at = text.find(old);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, old.size(), R"(question = 'question/(\d+)\.html')");
  const std::string site = "https://" + sites_.Host(1);
  text += "\n[[source]]\nname = '知道答案'\nsearch = '" + site +
          "/search?word='\n"
          "question = '答：</i>(.*?)</dd>'\nanswer = '答：</i>(.*?)</dd>'\naddress = "
          "'question(.*?).fr'\n"
          "prefix = '" +
          site + "/question'\n";
  const std::string file = Write("edited.toml", text);

  const struct {
    const char* source;
    std::vector<std::string> titles;
  } cases[] = {
      {"百度知道", {"1201", "1202", "1203"}},
      {"知道答案", {"选[手机]套要看材质/手感", "可以去官方回收"}},
      {"5", {"选[手机]套要看材质/手感", "可以去官方回收"}},
  };
  for (const auto& c : cases) {
    const CliRun run =
        Cli({"--sources", file, "--source", c.source, "--pages", "1", "--json", "手机"});
    EXPECT_EQ(run.status, 0) << c.source << ": " << run.err;
    EXPECT_EQ(Titles(run.out), c.titles) << c.source << ": " << run.out;
  }
  // The printed file reads back as the table it came from.
  const CliRun again = Cli({"--sources", Write("printed.toml", printed.out), "--print-sources"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, printed.out);
}

// README's "Fixing a source" examples, their hosts pointed at the fixture
// sites: a source by its layout alone, and a pattern over several lines.
TEST_F(CliSourcesTest, ReadmeExamplesQueryTheFixtureSites) {
  const std::string answers = "https://" + sites_.Host(1);
  const std::string experience = "https://" + sites_.Host(0);
  const std::string file = Write("readme.toml", R"toml([[source]]
name = '百度知道'
search = ')toml" + answers + R"toml(/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word='
prefix = ')toml" + answers + R"toml('

[source.layout]
results = '//dl[contains(@class, "dl")]'
title = 'dt/a'
abstract = 'dd'
address = 'dt/a/@href'

[[source]]
name = '百度经验'
search = ')toml" + experience + R"toml(/search?word='
question = '(?s)target="_blank">(.*?)</a>.*?<span class="succ-times">'
answer = '<span class="abstract">(.*?)</span><br>'
address = '<a href="/article(.*?)"'
prefix = ')toml" + experience + R"toml(/article'
keyword = 'utf8-percent'
page_encoding = 'utf-8'
request = 'inet'
)toml");
  const CliRun check = Cli({"--check-sources", file});
  EXPECT_EQ(check.status, 0) << check.err;

  const CliRun layout =
      Cli({"--sources", file, "--source", "百度知道", "--pages", "1", "--json", "手机"});
  EXPECT_EQ(layout.status, 0) << layout.err;
  ASSERT_EQ(Titles(layout.out).size(), 3u) << layout.out;
  EXPECT_EQ(Titles(layout.out)[0], "[手机] 套怎么选？");
  EXPECT_NE(layout.out.find(R"("title": "旧[手机]回收 \"报价\"")"), std::string::npos);
  EXPECT_EQ(Values(layout.out, "address"),
            (std::vector<std::string>{"https://zhidao.baidu.com/question/1201.html?fr=iks&word=x",
                                      answers + "/question/1202.html?fr=iks&word=x",
                                      answers + "/question/1203.html?fr=iks&word=x"}));
  EXPECT_NE(layout.out.find(R"("abstract": "答：选[手机]套要看材质/手感")"), std::string::npos)
      << layout.out;

  const CliRun lines =
      Cli({"--sources", file, "--source", "百度经验", "--pages", "1", "--json", "手机"});
  EXPECT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(Titles(lines.out),
            (std::vector<std::string>{"如何挑选[手机] 壳", "C# 调用 {JSON} 接口的[手机]应用"}));
}

TEST_F(CliSourcesTest, ProblemsExitWithTwoBeforeAnyRequest) {
  const std::string broken = Write("broken.toml", "[[source]]\nname = 'x\n");
  const std::string badPattern =
      Write("pattern.toml",
            "[[source]]\nname = '坏'\nsearch = 'https://e.org/?q='\nquestion = '(.*?'\n"
            "answer = 'a'\naddress = 'b'\nprefix = ''\n");
  const std::string badLayout =
      Write("layout.toml",
            "[[source]]\nname = '版式'\nsearch = 'https://e.org/?q='\nprefix = ''\n"
            "[source.layout]\nresults = '//li'\ntitle = 'h3['\nabstract = 'p'\naddress = 'a'\n");
  const std::string good = Write("good.toml", "[[source]]\nname = '百度经验'\nenabled = false\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // a part of each; "" for none
  } cases[] = {
      {{"--sources", broken, "手机"}, 2, "", broken + " 第2行"},
      {{"--sources", badPattern, "--print-sources"},
       2,
       "",
       badPattern + " 第4行第12列：来源“坏”：键“question”是无法使用的正则表达式"},
      {{"--check-sources", broken}, 2, "", broken + " 第2行"},
      {{"--check-sources", badLayout},
       2,
       "",
       badLayout + " 第7行第9列：来源“版式”：键“layout.title”是无法使用的XPath表达式"},
      {{"--check-sources", (dir_ / "absent.toml").string()}, 2, "", "absent.toml：无法读取"},
      {{"--check-sources", good}, 0, good + "：4个来源可用，所有正则表达式均可编译", ""},
      {{"--check-sources"}, 0, "没有来源文件" + (dir_ / "quenlit/sources.toml").string(), ""},
      {{"--sources", good, "--source", "百度经验", "手机"}, 2, "", "--source只能是0到3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_TRUE(sites_.SearchTargets().empty());
}

// With no --sources, the file in the configuration folder is the one in force.
TEST_F(CliSourcesTest, DefaultFileIsRead) {
  std::filesystem::create_directories(dir_ / "quenlit");
  Write("quenlit/sources.toml", "[[source]]\nname = '百度知道'\nenabled = false\n");
  const CliRun run = Cli({"--print-sources"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("name = '百度知道'\nenabled = false\n"), std::string::npos) << run.out;
  EXPECT_NE(Cli({"--source", "百度知道", "手机"}).status, 0);
}

}  // namespace
}  // namespace quenlit

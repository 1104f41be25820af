// Whole queries through the engine against the fixture sites: rows, results,
// progress and state texts and requests, per source.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine_fixture.h"
#include "platform/thread_priority.h"
#include "query/system_texts.h"

namespace quenlit {
namespace {

using testing::G;

// Builds the expected lists. The engine's texts are in code page 936 while this source is UTF-8,
// so each literal is converted before it is compared.
std::vector<Text> Gbk(std::initializer_list<std::string_view> utf8) {
  std::vector<Text> texts;
  for (std::string_view text : utf8) texts.push_back(G(text));
  return texts;
}

// Adds to the shared fixture a page of any number of results, and readers that turn the recorded
// texts and stored results into plain lists to compare with the list's columns.
class QueryEngineTest : public testing::EngineTest {
 protected:
  // The answers source's request for a page of `rows` results, each with its
  // answer and address, served at /many-rows/list.
  SearchRequest ManyRows(int rows) {
    // Row i has title "t" + i, answer "a" and address number i, so a test can tell from a value
    // which row it came from.
    std::string page;
    for (int i = 0; i < rows; ++i) {
      // Only the answer mark needs converting; the rest is ASCII, which has the same bytes in code
      // page 936.
      page += "<dl><dt><a class=\"ti\">t" + std::to_string(i) + "</a></dt><dd><i>" + G("答：") +
              "</i>a</dd> question/" + std::to_string(i) + ".fr</dl>\n";
    }
    // The server's thread may be reading page_ for a request.
    std::lock_guard lock(pageMutex_);
    // An empty page_ means that no handler is registered yet, so `rows` must be at least 1. Later
    // calls in the same test only replace the page.
    if (page_.empty()) {
      // The handler reads page_ when a request comes in instead of holding a copy, so one
      // registration serves each page set later.
      sites_.server().http().Get("/many-rows/list",
                                 [this](const httplib::Request&, httplib::Response& res) {
                                   std::lock_guard lock(pageMutex_);
                                   res.set_content(page_, "text/html");
                                 });
    }
    // Has to follow the check above: a page_ filled earlier would look as if the handler were
    // already registered.
    page_ = std::move(page);
    SearchRequest request = Request(1, 1, "x");
    // Only the search address changes; the source's patterns stay, so the built page must have the
    // form they look for. The host is the fixture server at its current port.
    request.row.searchAddress =
        "https://127.0.0.1:" + std::to_string(sites_.server().port()) + "/many-rows/list?word=";
    return request;
  }
  // Guards page_ between the test's thread, which sets it, and the server's, which sends it.
  std::mutex pageMutex_;
  std::string page_;

  // Pane 1's texts, the elapsed time (checked for its form) as "ELAPSED".
  std::vector<Text> Progress() {
    std::vector<Text> texts = events_.Progress();
    // The time differs from run to run, so it is replaced by a fixed word. If the last text is
    // something else the list is returned as it is, and the caller's comparison shows the
    // difference.
    if (!texts.empty() && texts.back().starts_with(G("处理耗时："))) {
      // A text with the cut-off note after the seconds fails here, so the test of long pages reads
      // events_ directly.
      EXPECT_TRUE(texts.back().ends_with(G("秒")));
      texts.back() = "ELAPSED";
    }
    return texts;
  }
  // Reads one member from each stored result in row order: Field(&Result::title) gives the titles.
  std::vector<Text> Field(Text Result::*field) {
    std::vector<Text> texts;
    for (const Result& result : engine_.Results()) texts.push_back(result.*field);
    return texts;
  }
  // Chosen for optional members such as the answer. A missing value becomes "-", which keeps it
  // apart from a value that is present but empty.
  std::vector<Text> Field(std::optional<Text> Result::*field) {
    std::vector<Text> texts;
    for (const Result& result : engine_.Results()) texts.push_back((result.*field).value_or("-"));
    return texts;
  }
  // Ended with "状态：完成", row 0 handed over for the detail panes, the rows
  // and the results in step.
  void ExpectSucceededShowingRow0() {
    // The whole list of states is compared, so this helper suits only a test that has run a single
    // query.
    EXPECT_EQ(events_.States(), Gbk({"状态：处理中...", "状态：完成"}));
    const std::vector<QueryEnd> ends = events_.Ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].completed);
    const std::vector<Result> results = engine_.Results();
    ASSERT_FALSE(results.empty());
    // An end without a first result also fails here, because an empty optional equals no result.
    EXPECT_EQ(ends[0].first, results[0]);
    // The left side is what the list was told, the right side what the engine stored. Both must
    // agree row by row.
    EXPECT_EQ(Column(0), Field(&Result::title));
    EXPECT_EQ(Column(1), Field(&Result::abstract));
    EXPECT_FALSE(engine_.Running());
  }
};

TEST_F(QueryEngineTest, ExperienceSourceTwoPagesWithAnEncodedKeyword) {
  // The keyword covers the encoding rules: the underscore becomes %5F, the hyphen and dot stay,
  // the space becomes %20, and other characters go out as their UTF-8 bytes.
  Query(0, 2, "a_b-c.d 教程");
  const std::string search = "/jingyan/search?word=a%5Fb-c.d%20%E6%95%99%E7%A8%8B";
  // The first page is asked for without a page key; the second adds &pn=10.
  EXPECT_EQ(sites_.SearchTargets(), (std::vector<std::string>{search, search + "&pn=10"}));
  // In the list, the searched word stands in [ ] in titles and in 『』 in abstracts.
  EXPECT_EQ(Column(0),
            Gbk({"如何挑选[手机] 壳", "C# 调用 {JSON} 接口的[手机]应用", "旧[手机]怎么回收"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』壳的材质有很多种/硅胶、皮革“哪种好”",
                            R"(用 "HttpClient" 读取接口)", "先备份 数据，再恢复出厂设置"}));
  // The stored texts mark the same word with #6 and #0 instead. A # of the text itself is doubled
  // so that it cannot be taken for a mark: "C#" becomes "C##".
  EXPECT_EQ(
      Field(&Result::question),
      Gbk({"如何挑选#6手机#0 壳", "C## 调用 {JSON} 接口的#6手机#0应用", "旧#6手机#0怎么回收"}));
  EXPECT_EQ(Field(&Result::answer),
            Gbk({"#6手机#0壳的材质有很多种/硅胶、皮革“哪种好”", R"(用 "HttpClient" 读取接口)",
                 "先备份 数据，再恢复出厂设置"}));
  const std::string article = "https://" + sites_.Host(0) + "/article/";
  EXPECT_EQ(Field(&Result::address),
            (std::vector<Text>{article + "3a2f7c2e6b.html", article + "9bc1e0d77f.html",
                               article + "f00d4a12c3.html"}));
  // The progress texts drop the emphasis but keep character references undecoded: "&nbsp;" here is
  // a space in the title above.
  EXPECT_EQ(Progress(),
            Gbk({"正在获取内容页...", "开始查询所有问题...", "查询到问题1：如何挑选手机&nbsp;壳",
                 "查询到问题2：C# 调用 {JSON} 接口的手机应用", "查询到问题3：旧手机怎么回收",
                 "开始查询所有答案...",
                 "查询到答案1：手机壳的材质有很多种&#47;硅胶、皮革&ldquo;哪种好&rdquo;",
                 R"(查询到答案2：用 "HttpClient" 读取接口)",
                 "查询到答案3：先备份&nbsp;数据，再恢复出厂设置", "开始问答网址匹配",
                 "匹配问答1成功", "匹配问答2成功", "匹配问答3成功", "ELAPSED"}));
  ExpectSucceededShowingRow0();
  // The rows come from two pages, two from the first and one from the second, yet are added
  // together.
  EXPECT_EQ(events_.Batches(), 1) << "three rows in one batch";
}

TEST_F(QueryEngineTest, AnswersSourceInCodePage936WithFewerAnswersThanQuestions) {
  Query(1, 1, "手机 & x");
  // The & of the keyword is sent as %26, as a plain one would end the word parameter.
  EXPECT_EQ(sites_.SearchTargets(),
            std::vector<std::string>{"/zhidao/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word="
                                     "%E6%89%8B%E6%9C%BA%20%26%20x"});
  EXPECT_EQ(Column(0), Gbk({"[手机] 套怎么选？", R"(旧[手机]回收 "报价")", "没有回答的问题"}));
  // The third question has no answer. Its cell stays empty, while the stored answer is a sentence
  // pointing to the original page.
  EXPECT_EQ(Column(1), Gbk({"选『手机』套要看材质/手感", "可以去官方回收", ""}));
  EXPECT_EQ(Field(&Result::answer), Gbk({"选#6手机#0套要看材质/手感", "可以去官方回收",
                                         "未能读取此条内容的简介，请点击右下角查看原文..."}));
  const std::string question = "https://" + sites_.Host(1) + "/question/";
  EXPECT_EQ(
      Field(&Result::address),
      (std::vector<Text>{question + "1201.html", question + "1202.html", question + "1203.html"}));
  ExpectSucceededShowingRow0();
}

// Relative addresses go after the prefix; absolute ones, https or plain http,
// stay as they are.
TEST_F(QueryEngineTest, EncyclopediaSourceWithMoreAnswersThanQuestions) {
  Query(2, 1, "手机");
  EXPECT_EQ(Column(0), Gbk({"[手机]（电子通讯设备）", "Phone &amp; [手机] 套", "明文[手机]条目"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』是可以在较广范围内使用的便携式电话终端/全称为移动电话。",
                            "外部条目的摘要", "未加密站点的摘要"}));
  EXPECT_EQ(Field(&Result::answer).size(), 3u) << "the side panel's extra abstract has no row";
  // The first address was relative and gained the prefix. The other two belong to another host and
  // keep their own scheme.
  EXPECT_EQ(Field(&Result::address),
            (std::vector<Text>{"https://" + sites_.Host(2) + "/item/%E6%89%8B%E6%9C%BA/6342",
                               "https://baike.example.org/item/phone",
                               "http://baike.example.org/item/plain"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, LibrarySourceFivePagesOneOfThemFailing) {
  // One failed page does not fail the query: the rows of the others are listed and the state still
  // ends as completed.
  sites_.FailPages(3, {3});
  Query(3, 5, "手机");
  const std::string search = "/wenku/search?word=%E6%89%8B%E6%9C%BA";
  // Pages 2..5 go out together: they arrive in no set order.
  std::vector<std::string> targets = sites_.SearchTargets();
  // Must stop the test on a wrong count, since the sort below starts at the second element.
  ASSERT_EQ(targets.size(), 5u);
  // The first target stays in place because page 1 is asked for before the others. The page keys
  // have equal length, so sorting as text gives page order.
  std::sort(targets.begin() + 1, targets.end());
  EXPECT_EQ(targets, (std::vector<std::string>{search, search + "&pn=10", search + "&pn=20",
                                               search + "&pn=30", search + "&pn=40"}));
  EXPECT_EQ(Column(0), Gbk({"手机维修手册", "手机选购指南.doc"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』维修的基本步骤 与工具", "选购『手机』的十条建议"}));
  const std::string view = "https://" + sites_.Host(3) + "/view/";
  EXPECT_EQ(Field(&Result::address),
            (std::vector<Text>{view + "8f1a2b3c4d.html", view + "77aa88bb99.html"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, WebSearchTakesAllThreeFromTheQuestionPattern) {
  Query(4, 1, "手机");
  EXPECT_EQ(sites_.SearchTargets(), std::vector<std::string>{"/www/s?wd=%E6%89%8B%E6%9C%BA"});
  EXPECT_EQ(Column(0), Gbk({"[手机]壳怎么选 & 买", "C# {教程} 与 [手机]", "本地文件"}));
  // Markup that the progress texts pass on unchanged, while the list and the stored answers show
  // only the date inside it.
  const Text dateSpan = R"(<span class=" newTimeFactor_before_abs m">)";
  EXPECT_EQ(Column(1), Gbk({"2019年5月1日 - 『手机』壳的选购 指南/材质对比",
                            R"(学习 C# 的"第一步")", "一个指向本地文件的跳转"}));
  EXPECT_EQ(Field(&Result::question),
            Gbk({"#6手机#0壳怎么选 & 买", "C## {教程} 与 #6手机#0", "本地文件"}));
  EXPECT_EQ(Field(&Result::answer), Gbk({"2019年5月1日 - #6手机#0壳的选购 指南/材质对比",
                                         R"(学习 C## 的"第一步")", "一个指向本地文件的跳转"}));
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  EXPECT_EQ(Field(&Result::address), (std::vector<Text>{link + "AAA", link + "BBB", link + "CCC"}));
  // The question lines carry the abstracts, not the titles, and no line reports a single answer or
  // a matched address, since the question stage has already taken all three.
  EXPECT_EQ(Progress(),
            Gbk({"正在获取内容页...", "开始查询所有问题...",
                 "查询到问题1：" + dateSpan +
                     "2019年5月1日&nbsp;-&nbsp;</span>手机壳的选购&nbsp;指南&#47;材质对比",
                 "查询到问题2：学习 <b>C#</b> 的&quot;第一步&quot;",
                 "查询到问题3：一个指向本地文件的跳转", "开始查询所有答案...", "开始问答网址匹配",
                 "ELAPSED"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, EveryPageFailingEmptiesTheListAndStopsAfterTheQuestionStage) {
  // Fills the list first, so that the empty list further down shows that it was cleared.
  Query(0, 1, "手机");
  ASSERT_EQ(events_.Rows().size(), 2u);
  sites_.FailPages(1, {1, 2});
  Query(1, 2, "手机");
  // One request from the first query and two from the second.
  EXPECT_EQ(sites_.SearchTargets().size(), 3u);
  EXPECT_TRUE(events_.Rows().empty());
  const std::vector<Text> progress = events_.Progress();
  // The events of both queries are recorded in one list, so only the last three texts are
  // compared. They also show that the answer stage never began.
  const std::vector<Text> tail(progress.end() - 3, progress.end());
  // Not the keyword's fault: the host and what it answered are named.
  EXPECT_EQ(tail, Gbk({"正在获取内容页...", "开始查询所有问题...",
                       "查询失败，" + sites_.Host(1).substr(0, sites_.Host(1).find('/')) +
                           " 没有返回页面（HTTP 503）"}));
  EXPECT_EQ(events_.States().back(), G("状态：失败"));
  const std::vector<QueryEnd> ends = events_.Ends();
  // A failed query also tells its end, but without a first result.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[1].completed);
  EXPECT_FALSE(ends[1].first);
  EXPECT_TRUE(engine_.Results().empty());
}

TEST_F(QueryEngineTest, ARejectedPatternKeepsThePreviousRows) {
  Query(0, 1, "手机");
  SearchRequest request = Request(0, 1, "手机");
  // An unclosed group, which is no valid regular expression.
  request.row.questionPattern = "(";
  Query(std::move(request));
  // Unlike a query whose pages all fail, this one leaves the list as it was.
  EXPECT_EQ(events_.Rows().size(), 2u);
  EXPECT_EQ(events_.Progress().back(), G("查询失败，您可以尝试更改搜索词~"));
  EXPECT_EQ(events_.States().back(), G("状态：失败"));
  EXPECT_FALSE(events_.Ends().back().completed);
  EXPECT_TRUE(engine_.Results().empty()) << "the results belong to the last query";
}

TEST_F(QueryEngineTest, AFailedAnswerStageStillEndsTheQueryWithoutReadingPastTheAbstracts) {
  SearchRequest request = Request(0, 2, "手机");
  // A valid pattern that matches nothing, so only the answer stage fails.
  request.row.answerPattern = "no such abstract (.*)";
  Query(std::move(request));
  const std::vector<Text> progress = events_.Progress();
  // Searched for anywhere in the list, because the address stage adds more texts after it.
  EXPECT_NE(std::find(progress.begin(), progress.end(), G("查询失败，您可以尝试更改搜索词~")),
            progress.end());
  // The failure gives the button back; the address stage still runs and ends the query.
  EXPECT_EQ(events_.States(), Gbk({"状态：处理中...", "状态：失败", "状态：完成"}));
  // All three rows exist, each with its answer missing rather than empty.
  EXPECT_EQ(Field(&Result::answer), (std::vector<Text>(3, "-")));
  const std::vector<QueryEnd> ends = events_.Ends();
  ASSERT_EQ(ends.size(), 1u);
  // Stops the test before the result is dereferenced below.
  ASSERT_TRUE(ends[0].first);
  EXPECT_FALSE(ends[0].first->answer) << "the answer pane shows nothing";
}

TEST_F(QueryEngineTest, AnEmptyKeywordStartsNothing) {
  EXPECT_FALSE(engine_.Start(Request(0, 2, "")));
  // Waiting is allowed when no query was started, and returns.
  engine_.Wait();
  EXPECT_TRUE(events_.States().empty());
  EXPECT_TRUE(events_.Progress().empty());
  EXPECT_TRUE(sites_.SearchTargets().empty());
}

// The query's thread runs below the caller's, which stays where it was.
TEST_F(QueryEngineTest, TheQueryRunsBelowTheCallersPriority) {
  // Notes the priority from inside an event, since events are told on the query's own thread.
  struct Recorder final : QueryEvents {
    void Progress(const Text&) override {
      // Only the first progress text counts; later ones leave the value alone.
      if (!worker) worker = ThreadNiceValue();
    }
    void State(QueryState) override {}
    void RowsCleared() override {}
    void RowsAdded(const std::vector<RowCells>&) override {}
    void CellsChanged(const std::vector<CellUpdate>&) override {}
    void Finished(const QueryEnd&) override {}
    // Written by the query's thread and read here only after Wait, so it needs no lock.
    std::optional<int> worker;
  } recorder;
  const int caller = ThreadNiceValue();
  {
    QueryEngine engine(recorder);
    ASSERT_TRUE(engine.Start(Request(0, 1, "手机")));
    engine.Wait();
  }
  ASSERT_TRUE(recorder.worker);
  // A higher nice value means a lower priority, and 19 is the highest there is. The limit keeps
  // the expected value right when the caller itself already runs near it.
  EXPECT_EQ(*recorder.worker, std::min(caller + kBackgroundSteps, 19));
  EXPECT_EQ(ThreadNiceValue(), caller);
}

// Rows reach the list in batches, each before the progress texts of its rows.
TEST_F(QueryEngineTest, ManyRowsArriveInBatchesBeforeTheirProgressTexts) {
  // Puts three kinds of event in one log, with P, R or C in front, so that their order relative to
  // each other can be checked.
  struct Recorder final : QueryEvents {
    void Progress(const Text& text) override { log.push_back("P" + text); }
    void State(QueryState) override {}
    void RowsCleared() override {}
    void RowsAdded(const std::vector<RowCells>& rows) override {
      log.push_back("R" + std::to_string(rows.size()));
    }
    void CellsChanged(const std::vector<CellUpdate>& cells) override {
      log.push_back("C" + std::to_string(cells.size()));
    }
    void Finished(const QueryEnd&) override {}
    std::vector<std::string> log;
  } recorder;
  // 150 rows make two full batches of 64 and a last one of 22.
  SearchRequest request = ManyRows(150);
  {
    QueryEngine engine(recorder);
    ASSERT_TRUE(engine.Start(std::move(request)));
    engine.Wait();
  }
  // The position of the first equal entry, or the log's size if there is none.
  const auto at = [&](const std::string& entry) {
    return std::find(recorder.log.begin(), recorder.log.end(), entry) - recorder.log.begin();
  };
  std::vector<std::string> added;
  std::vector<std::ptrdiff_t> addedAt;
  for (std::size_t i = 0; i < recorder.log.size(); ++i) {
    // Each entry starts with its letter, so none is empty and reading the first character is
    // allowed.
    if (recorder.log[i][0] != 'R') continue;
    added.push_back(recorder.log[i]);
    addedAt.push_back(static_cast<std::ptrdiff_t>(i));
  }
  // Stops the test on a wrong number of batches, because all three positions are read below.
  ASSERT_EQ(added, (std::vector<std::string>{"R64", "R64", "R22"}));
  const auto found = [&](int i) {
    // Questions are numbered from 1 and titles from 0, so question 65 is the row titled t64.
    return at("P" + G("查询到问题" + std::to_string(i) + "：t" + std::to_string(i - 1)));
  };
  // Together these lines fix the alternation: a batch, then the texts of its rows, then the next
  // batch. Question 64 is told before the second batch is added, and question 65 after it.
  EXPECT_LT(addedAt[0], found(1));
  EXPECT_LT(found(64), addedAt[1]);
  EXPECT_LT(addedAt[1], found(65));
  EXPECT_LT(found(128), addedAt[2]);
  EXPECT_LT(addedAt[2], found(129));
  // The abstracts are filled in by batches of the same size; only the two full ones are counted.
  EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "C64"), 2);
}

// A page of 5,000 results lists the first 1,000 and says so after the time.
TEST_F(QueryEngineTest, APageOfFiveThousandRowsListsTheFirstThousandAndSaysSo) {
  Query(ManyRows(5000));
  const std::vector<Text> progress = events_.Progress();
  // Counts the texts that begin with a prefix, whatever number follows it.
  const auto counted = [&](std::string_view prefix) {
    return std::count_if(progress.begin(), progress.end(),
                         [&](const Text& text) { return text.starts_with(G(prefix)); });
  };
  // The limit holds in every stage: rows, question, answer and address texts all stop at 1,000.
  EXPECT_EQ(events_.Rows().size(), 1000u);
  EXPECT_EQ(counted("查询到问题"), 1000);
  EXPECT_EQ(counted("查询到答案"), 1000);
  EXPECT_EQ(counted("匹配问答"), 1000);
  const std::vector<Result> results = engine_.Results();
  ASSERT_EQ(results.size(), 1000u);
  // Titles start at t0, so the thousandth row is t999: the first rows are kept, not the last.
  EXPECT_EQ(results.back().title, "t999");
  EXPECT_EQ(results.back().address, "https://" + sites_.Host(1) + "/question/999");
  EXPECT_TRUE(progress.back().starts_with(G("处理耗时：")));
  EXPECT_TRUE(progress.back().ends_with(G("秒（结果过多，只列出前1000条）"))) << progress.back();
  EXPECT_EQ(events_.States().back(), G("状态：完成"));

  // Exactly at the limit nothing is left out, so the text ends with the seconds. This call
  // replaces the page behind the handler registered by the first.
  Query(ManyRows(1000));
  EXPECT_TRUE(events_.Progress().back().ends_with(G("秒"))) << "1,000 are not cut";
}

}  // namespace
}  // namespace quenlit

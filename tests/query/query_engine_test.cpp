// Whole queries through the engine on in-memory controls against the fixture
// sites: rows, store, progress texts and requests, per source.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/rich_text.h"
#include "query/system_texts.h"

namespace quenlit {
namespace {

using testing::G;

class QueryEngineTest : public testing::EngineTest {
 protected:
  std::vector<Text> Column(int column) {
    std::vector<Text> cells;
    for (int row = 0; row < controls_.RowCount(names::kResultList); ++row) {
      cells.push_back(Cell(row, column));
    }
    return cells;
  }
  static std::vector<Text> Gbk(std::initializer_list<std::string_view> utf8) {
    std::vector<Text> texts;
    for (std::string_view text : utf8) texts.push_back(G(text));
    return texts;
  }
  // Pane 1's texts, the elapsed time (checked for its form) as "ELAPSED".
  std::vector<Text> Progress() {
    std::vector<Text> texts = Pane(1);
    if (!texts.empty() && texts.back().starts_with(G("处理耗时："))) {
      EXPECT_TRUE(texts.back().ends_with(G("秒")));
      texts.back() = "ELAPSED";
    }
    return texts;
  }
  void ExpectSucceededShowingRow0() {
    EXPECT_EQ(Pane(0), Gbk({"状态：", "状态：处理中...", "状态：完成"}));
    EXPECT_TRUE(controls_.IsEnabled(names::kQueryButton));
    EXPECT_EQ(controls_.CurrentIndex(names::kResultList), 0);
    const auto& store = engine_.Store();
    EXPECT_EQ(store.SelectedRow(), 1);
    EXPECT_EQ(controls_.RichText(names::kQuestionPane), ColouredRtf("#0" + store.Question(1)));
    EXPECT_EQ(controls_.RichText(names::kAnswerPane), ColouredRtf("#0" + store.Answer(1)));
  }
};

TEST_F(QueryEngineTest, ExperienceSourceTwoPagesWithAnEncodedKeyword) {
  Query(0, 2, "a_b-c.d 教程");
  const std::string search = "/jingyan/search?word=a%5Fb-c.d%20%E6%95%99%E7%A8%8B";
  EXPECT_EQ(sites_.SearchTargets(), (std::vector<std::string>{search, search + "&pn=10"}));
  EXPECT_EQ(Column(0),
            Gbk({"如何挑选[手机] 壳", "C# 调用 {JSON} 接口的[手机]应用", "旧[手机]怎么回收"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』壳的材质有很多种/硅胶、皮革“哪种好”",
                            R"(用 "HttpClient" 读取接口)", "先备份 数据，再恢复出厂设置"}));
  const auto store = engine_.Store().Read();
  EXPECT_EQ(store.questions, Gbk({"如何挑选#6手机#0 壳", "C## 调用 {JSON} 接口的#6手机#0应用",
                                  "旧#6手机#0怎么回收"}));
  EXPECT_EQ(store.answers, Gbk({"#6手机#0壳的材质有很多种/硅胶、皮革“哪种好”",
                                R"(用 "HttpClient" 读取接口)", "先备份 数据，再恢复出厂设置"}));
  const std::string article = "https://" + sites_.Host(0) + "/article/";
  EXPECT_EQ(store.addresses,
            (std::vector<Text>{article + "3a2f7c2e6b.html", article + "9bc1e0d77f.html",
                               article + "f00d4a12c3.html"}));
  EXPECT_EQ(Progress(),
            Gbk({"", "正在获取内容页...", "开始查询所有问题...",
                 "查询到问题1：如何挑选手机&nbsp;壳", "查询到问题2：C# 调用 {JSON} 接口的手机应用",
                 "查询到问题3：旧手机怎么回收", "开始查询所有答案...",
                 "查询到答案1：手机壳的材质有很多种&#47;硅胶、皮革&ldquo;哪种好&rdquo;",
                 R"(查询到答案2：用 "HttpClient" 读取接口)",
                 "查询到答案3：先备份&nbsp;数据，再恢复出厂设置", "开始问答网址匹配",
                 "匹配问答1成功", "匹配问答2成功", "匹配问答3成功", "ELAPSED"}));
  ExpectSucceededShowingRow0();
  EXPECT_FALSE(controls_.IsVisible(names::kSuggestionList));
  EXPECT_EQ(controls_.BusyCursorCount(), 1);
}

TEST_F(QueryEngineTest, AnswersSourceInCodePage936WithFewerAnswersThanQuestions) {
  Query(1, 1, "手机 & x");
  EXPECT_EQ(sites_.SearchTargets(),
            std::vector<std::string>{"/zhidao/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word="
                                     "%E6%89%8B%E6%9C%BA%20%26%20x"});
  EXPECT_EQ(Column(0), Gbk({"[手机] 套怎么选？", R"(旧[手机]回收 "报价")", "没有回答的问题"}));
  EXPECT_EQ(Column(1), Gbk({"选『手机』套要看材质/手感", "可以去官方回收", ""}));
  const auto store = engine_.Store().Read();
  EXPECT_EQ(store.answers, Gbk({"选#6手机#0套要看材质/手感", "可以去官方回收",
                                "未能读取此条内容的简介，请点击右下角查看原文..."}));
  const std::string question = "https://" + sites_.Host(1) + "/question/";
  EXPECT_EQ(store.addresses, (std::vector<Text>{question + "1201.html", question + "1202.html",
                                                question + "1203.html"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, EncyclopediaSourceWithMoreAnswersThanQuestions) {
  Query(2, 1, "手机");
  EXPECT_EQ(Column(0), Gbk({"[手机]（电子通讯设备）", "Phone &amp; [手机] 套"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』是可以在较广范围内使用的便携式电话终端/全称为移动电话。",
                            "外部条目的摘要"}));
  const auto store = engine_.Store().Read();
  EXPECT_EQ(store.answers.size(), 3u);
  EXPECT_EQ(store.answers[2], G("侧栏里多出来的摘要"));
  EXPECT_EQ(store.addresses,
            (std::vector<Text>{"https://" + sites_.Host(2) + "/item/%E6%89%8B%E6%9C%BA/6342",
                               "https://baike.example.org/item/phone"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, LibrarySourceFivePagesOneOfThemFailing) {
  sites_.FailPages(3, {3});
  Query(3, 5, "手机");
  const std::string search = "/wenku/search?word=%E6%89%8B%E6%9C%BA";
  EXPECT_EQ(sites_.SearchTargets(),
            (std::vector<std::string>{search, search + "&pn=10", search + "&pn=20",
                                      search + "&pn=30", search + "&pn=40"}));
  EXPECT_EQ(Column(0), Gbk({"手机维修手册", "手机选购指南.doc"}));
  EXPECT_EQ(Column(1), Gbk({"『手机』维修的基本步骤 与工具", "选购『手机』的十条建议"}));
  const std::string view = "https://" + sites_.Host(3) + "/view/";
  EXPECT_EQ(engine_.Store().Read().addresses,
            (std::vector<Text>{view + "8f1a2b3c4d.html", view + "77aa88bb99.html"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, WebSearchTakesAllThreeFromTheQuestionPattern) {
  Query(4, 1, "手机");
  EXPECT_EQ(sites_.SearchTargets(), std::vector<std::string>{"/www/s?wd=%E6%89%8B%E6%9C%BA"});
  EXPECT_EQ(Column(0), Gbk({"[手机]壳怎么选 & 买", "C# {教程} 与 [手机]", "本地文件"}));
  const Text dateSpan = R"(<span class=" newTimeFactor_before_abs m">)";
  EXPECT_EQ(Column(1), Gbk({"2019年5月1日 - 『手机』壳的选购 指南/材质对比",
                            R"(学习 C# 的"第一步")", "一个指向本地文件的跳转"}));
  const auto store = engine_.Store().Read();
  EXPECT_EQ(store.questions, Gbk({"#6手机#0壳怎么选 & 买", "C## {教程} 与 #6手机#0", "本地文件"}));
  EXPECT_EQ(store.answers, Gbk({"2019年5月1日 - #6手机#0壳的选购 指南/材质对比",
                                R"(学习 C## 的"第一步")", "一个指向本地文件的跳转"}));
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  EXPECT_EQ(store.addresses, (std::vector<Text>{link + "AAA", link + "BBB", link + "CCC"}));
  EXPECT_EQ(Progress(),
            Gbk({"", "正在获取内容页...", "开始查询所有问题...",
                 "查询到问题1：" + dateSpan +
                     "2019年5月1日&nbsp;-&nbsp;</span>手机壳的选购&nbsp;指南&#47;材质对比",
                 "查询到问题2：学习 <b>C#</b> 的&quot;第一步&quot;",
                 "查询到问题3：一个指向本地文件的跳转", "开始查询所有答案...", "开始问答网址匹配",
                 "ELAPSED"}));
  ExpectSucceededShowingRow0();
}

TEST_F(QueryEngineTest, EveryPageFailingEmptiesTheListAndStopsAfterTheQuestionStage) {
  Query(0, 1, "手机");
  ASSERT_EQ(controls_.RowCount(names::kResultList), 2);
  sites_.FailPages(1, {1, 2});
  Query(1, 2, "手机");
  EXPECT_EQ(sites_.SearchTargets().size(), 3u);
  EXPECT_EQ(controls_.RowCount(names::kResultList), 0);
  const std::vector<Text> progress = Pane(1);
  const std::vector<Text> tail(progress.end() - 3, progress.end());
  EXPECT_EQ(tail,
            Gbk({"正在获取内容页...", "开始查询所有问题...", "查询失败，您可以尝试更改搜索词~"}));
  EXPECT_EQ(Pane(0).back(), G("状态：失败"));
  EXPECT_TRUE(controls_.IsEnabled(names::kQueryButton));
  const auto store = engine_.Store().Read();
  EXPECT_TRUE(store.questions.empty() && store.answers.empty() && store.addresses.empty());
  EXPECT_EQ(store.selectedRow, 0);
}

TEST_F(QueryEngineTest, ARejectedPatternKeepsThePreviousRows) {
  Query(0, 1, "手机");
  controls_.SetText(names::kQuestionPatternBox, "(");
  engine_.OnQueryClicked();
  engine_.WaitForQuery();
  EXPECT_EQ(controls_.RowCount(names::kResultList), 2);
  EXPECT_EQ(Pane(1).back(), G("查询失败，您可以尝试更改搜索词~"));
  EXPECT_EQ(Pane(0).back(), G("状态：失败"));
  EXPECT_EQ(engine_.Store().QuestionCount(), 0) << "the store belongs to the last query";
}

TEST_F(QueryEngineTest, AFailedAnswerStageStillEndsTheQueryWithoutReadingPastTheAbstracts) {
  controls_.SetCurrentIndex(names::kSourceCombo, 0);
  engine_.SelectSource();
  controls_.SetText(names::kAnswerPatternBox, "no such abstract (.*)");
  controls_.SetText(names::kKeywordBox, G("手机"));
  engine_.OnQueryClicked();
  engine_.WaitForQuery();
  const std::vector<Text> progress = Pane(1);
  EXPECT_NE(std::find(progress.begin(), progress.end(), G("查询失败，您可以尝试更改搜索词~")),
            progress.end());
  EXPECT_EQ(Pane(0).back(), G("状态：完成")) << "the address stage still runs and ends the query";
  EXPECT_EQ(engine_.Store().AnswerCount(), 0);
  EXPECT_EQ(controls_.RichText(names::kAnswerPane), ColouredRtf("#0"));
}

TEST_F(QueryEngineTest, AnEmptyKeywordOnlyShowsTheBusyCursor) {
  const auto writesBefore = controls_.PaneWrites().size();
  engine_.OnQueryClicked();
  engine_.WaitForQuery();
  EXPECT_EQ(controls_.BusyCursorCount(), 1);
  EXPECT_EQ(controls_.PaneWrites().size(), writesBefore);
  EXPECT_TRUE(controls_.IsEnabled(names::kQueryButton));
  EXPECT_TRUE(sites_.SearchTargets().empty());
}

}  // namespace
}  // namespace quenlit

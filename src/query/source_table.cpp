#include "query/source_table.h"

#include "text/encoding.h"

namespace quenlit {
namespace {

// The row in UTF-8, as written below; hosts are inserted as plain text, dots
// unescaped.
SourceRow Row(std::string_view name, const std::string& searchAddress,
              std::string_view questionPattern, std::string_view answerPattern,
              const std::string& addressPattern, const std::string& addressPrefix,
              const SourceTraits& traits) {
  return {Utf8ToAnsi(name),
          Utf8ToAnsi(searchAddress),
          Utf8ToAnsi(questionPattern),
          Utf8ToAnsi(answerPattern),
          Utf8ToAnsi(addressPattern),
          Utf8ToAnsi(addressPrefix),
          traits};
}

SourceLayout Layout(std::string_view results, std::string_view title, std::string_view abstract,
                    std::string_view address) {
  return {Utf8ToAnsi(results), Utf8ToAnsi(title), Utf8ToAnsi(abstract), Utf8ToAnsi(address), {}};
}

// The answer sites' result blocks by their structure, as the patterns know
// them: a pattern that leans on the lines or the spacing between a block's
// pieces misses them once the site writes them otherwise. Each result is the
// nearest result block around an abstract that holds the result's link.
SourceLayout ExperienceLayout() {
  return Layout(
      "//span[contains(@class, 'abstract')]/ancestor::*[self::dl or contains(@class, 'list-item')]"
      "[.//a[starts-with(@href, '/article/')]][1]",
      "(.//a[starts-with(@href, '/article/')])[1]", "(.//span[contains(@class, 'abstract')])[1]",
      "substring-after((.//a[starts-with(@href, '/article/')])[1]/@href, '/article')");
}
SourceLayout EncyclopediaLayout() {
  return Layout(
      "//p[contains(@class, 'result-summary')]/ancestor::dd[.//a[contains(@class, "
      "'result-title')]][1]",
      "(.//a[contains(@class, 'result-title')])[1]",
      "(.//p[contains(@class, 'result-summary')])[1]",
      "(.//a[contains(@class, 'result-title')])[1]/@href");
}
SourceLayout LibraryLayout() {
  return Layout("//p[contains(@class, 'summary')]/ancestor::dl[.//dt//a[@href]][1]",
                "(.//dt//a)[1]", "(.//p[contains(@class, 'summary')])[1]", "(.//dt//a)[1]/@href");
}

// The web search's result blocks as served since 2021: rich cards
// ("result-op c-container", their target in `mu`) and organic results
// ("result c-container", the title's link a "/link?url=" one), and the cards
// of the 2026 shape ("c-container", titles in "cosc-title" elements,
// abstracts in "summary-text_" ones). A container inside another is part of
// it; "大家还在搜" blocks are no results.
SourceLayout WebSearchLayout() {
  const std::string container =
      "contains(concat(' ', normalize-space(@class), ' '), ' c-container ')";
  const std::string titleLink =
      "(.//h3//a | .//*[contains(@class, 'cosc-title')]/descendant-or-self::a)";
  return {
      Utf8ToAnsi("//div[" + container + "][not(ancestor::div[" + container +
                 "])][not(@tpl = 'recommend_list')][not(.//*[normalize-space(text()[1]) = "
                 "'大家还在搜'])]"),
      Utf8ToAnsi(titleLink + "[1]"),
      Utf8ToAnsi("(.//*[contains(@class, 'c-abstract') or contains(@class, 'summary-text_') or "
                 "contains(@class, 'content-right_')])[1]"),
      Utf8ToAnsi("(@mu[normalize-space()] | " + titleLink + "/@href)[1]"),
      {},
  };
}

constexpr SourceTraits kGbkPages{};
constexpr SourceTraits kUtf8Pages{.pageEncoding = CharsetFamily::kUtf8};

}  // namespace

std::array<SourceRow, kSourceCount> SourceTable(const SiteHosts& hosts) {
  const std::string experience = "https://" + hosts.ExperienceSiteHost;
  const std::string answers = "https://" + hosts.AnswersSiteHost;
  const std::string encyclopedia = "https://" + hosts.EncyclopediaSiteHost;
  const std::string library = "https://" + hosts.LibrarySiteHost;
  const std::string web = "https://" + hosts.WebSearchHost;
  std::array<SourceRow, kSourceCount> table = {
      Row("百度经验", experience + "/search?word=",
          R"re(target="_blank">(.*?)</a>.*\n<span class="succ-times">)re",
          R"re(<span class="abstract">(.*?)</span><br>)re", R"re(<a href="/article(.*?)")re",
          experience + "/article",
          {.keywordForm = KeywordForm::kUtf8Percent,
           .pageEncoding = CharsetFamily::kUtf8,
           .request = RequestRoutine::kInet}),
      Row("百度知道", answers + "/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word=",
          R"re(class="ti">(.*?)</a>)re", R"re(答：</i>(.*?)</dd>)re", R"re(question(.*?).fr)re",
          answers + "/question", kGbkPages),
      Row("百度百科", encyclopedia + "/search?pn=0&rn=0&enc=utf8&word=",
          R"re(" target="_blank">(.*?)</a>\s\s\s\s\s\s\s\s\s\s\s*)re",
          R"re(<p class="result-summary">(.*?)</p>)re", R"re(result-title" href="(.*?)")re",
          encyclopedia, kUtf8Pages),
      Row("百度文库", library + "/search?word=", R"re(title="(.*?)"\s*target="_blank")re",
          R"re(<p class="summary lh21">(.*?)</p>)re",
          R"re(<a href=")re" + library + R"re(/view(.*?).from=search")re", library + "/view",
          kGbkPages),
      Row("百度一下",
          web + "/s?wd=", R"re(c-abstract">(.*?)</div>.*?{"title":"(.*?)","url":"(.*?)"}')re",
          R"re(c-abstract">(.*?)</div>)re",
          "http://" + hosts.WebSearchHost + R"re(/link.url=(.*?)" class="c-showurl)re",
          web + "/link?url=",
          {.pageEncoding = CharsetFamily::kUtf8, .questionYieldsAll = true, .resolvesLinks = true}),
  };
  table[0].layout = ExperienceLayout();
  table[2].layout = EncyclopediaLayout();
  table[3].layout = LibraryLayout();
  table[4].layout = WebSearchLayout();
  table[4].timeRange = "&gpc=stf%3D{start}%2C{end}%7Cstftype%3D1";
  return table;
}

}  // namespace quenlit

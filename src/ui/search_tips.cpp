/*
 * Holds the tips as a compile-time table of UTF-8 lines and joins them into one string on request.
 */
#include "ui/search_tips.h"

#include <array>
#include <string_view>

namespace quenlit {

namespace {

// The size is fixed: a 23rd entry would not compile, and a missing one would become an empty last
// line. Adjacent literals without a comma between them form one entry, so a long tip stays one
// line.
constexpr std::array<std::string_view, 22> kLines = {
    "intitle——把搜索范围限定在网页标题中",
    "使用方法： intitle:查询内容",
    "例如 百度输入intitle:helloworld搜索",
    "",
    "inurl——把搜索范围限定在url链接中",
    "使用方法： inurl:特定url",
    "例如 百度输入inurl:wikipedia搜索",
    "",
    "site——把搜索范围限定在特定站点中",
    "使用方法：site:url",
    "例如 百度输入site:wikipedia.org搜索",
    "",
    "filetype——专业文档搜索",
    "使用方法：filetype:文档格式",
    "例如：百度输入：十万个为什么 filetype:doc 搜索",
    "",
    "精确匹配、加减号、通配符",
    "精确匹配：可以用双引号和书名号",
    "双引号：把关键词放在半角双引号里，结果必须完整包含这个词。例如输入\"电脑\"，"
    "只出现在\"电脑城\"这类较长词组里的网页不会列出。",
    "加号：在每个必须出现的关键词前加上\"+\"。例如输入+电脑+手机+平板，结果同时包含这三个词。",
    "减号：在不许出现的关键词前加上\"-\"，减号前留一个空格。例如输入西游记 -西游记后传，"
    "含有\"西游记后传\"的网页都被排除。",
    "通配符：星号\"*\"代表任意多个字符，问号\"?\"代表有限个字符，主要用于英文搜索引擎。"
    "例如comput*可以找到computer和computing，wom?n可以找到woman和women。",
};

}  // namespace

std::string SearchTips() {
  std::string utf8;
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    // The break goes before each line but the first, so the text has no trailing newline.
    if (i > 0) utf8 += '\n';
    utf8 += kLines[i];
  }
  return utf8;
}

}  // namespace quenlit

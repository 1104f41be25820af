#include "query/system_texts.h"

#include <string>

#include "query/extraction.h"
#include "text/encoding.h"

namespace quenlit {

const SystemTexts& Texts() {
  static const SystemTexts texts{
      .stateBusy = Utf8ToAnsi("状态：处理中..."),
      .stateDone = Utf8ToAnsi("状态：完成"),
      .stateFailed = Utf8ToAnsi("状态：失败"),
      .fetchingPages = Utf8ToAnsi("正在获取内容页..."),
      .queryFailed = Utf8ToAnsi("查询失败，您可以尝试更改搜索词~"),
      .questionsStart = Utf8ToAnsi("开始查询所有问题..."),
      .questionFound = Utf8ToAnsi("查询到问题"),
      .answersStart = Utf8ToAnsi("开始查询所有答案..."),
      .answerFound = Utf8ToAnsi("查询到答案"),
      .fullWidthColon = Utf8ToAnsi("："),
      .addressesStart = Utf8ToAnsi("开始问答网址匹配"),
      .addressMatched = Utf8ToAnsi("匹配问答"),
      .matchedSuffix = Utf8ToAnsi("成功"),
      .elapsedPrefix = Utf8ToAnsi("处理耗时："),
      .elapsedSuffix = Utf8ToAnsi("秒"),
      .resultsCut = Utf8ToAnsi("（结果过多，只列出前" + std::to_string(kMaxResults) + "条）"),
      .noAbstract = Utf8ToAnsi("未能读取此条内容的简介，请点击右下角查看原文..."),
      .leftQuote = Utf8ToAnsi("“"),
      .rightQuote = Utf8ToAnsi("”"),
      .leftCornerBracket = Utf8ToAnsi("『"),
      .rightCornerBracket = Utf8ToAnsi("』"),
  };
  return texts;
}

}  // namespace quenlit

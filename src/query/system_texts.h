#pragma once
// The system's own fixed texts in code page 936, converted once from the UTF-8
// of the source files on first use and shared from then on (thread-safe).

#include "text/gbk_text.h"

namespace quenlit {

struct SystemTexts {
  Text stateBusy;       // "状态：处理中..."
  Text stateDone;       // "状态：完成"
  Text stateFailed;     // "状态：失败"
  Text fetchingPages;   // "正在获取内容页..."
  Text queryFailed;     // "查询失败，您可以尝试更改搜索词~"
  Text questionsStart;  // "开始查询所有问题..."
  Text questionFound;   // "查询到问题"
  Text answersStart;    // "开始查询所有答案..."
  Text answerFound;     // "查询到答案"
  Text fullWidthColon;  // "："
  Text addressesStart;  // "开始问答网址匹配"
  Text addressMatched;  // "匹配问答"
  Text matchedSuffix;   // "成功"
  Text elapsedPrefix;   // "处理耗时："
  Text elapsedSuffix;   // "秒"
  Text resultsCut;      // "（结果过多，只列出前1000条）"
  Text noAbstract;      // "未能读取此条内容的简介，请点击右下角查看原文..."
  Text leftQuote;       // "“"
  Text rightQuote;      // "”"
  Text leftCornerBracket;   // "『"
  Text rightCornerBracket;  // "』"
};

const SystemTexts& Texts();

}  // namespace quenlit

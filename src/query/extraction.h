#pragma once
// The three stages that cut a query's results out of its page text with the
// active source's patterns: they fill the result list "超级列表框1" and the
// store, and report progress in "状态条1". Run on the query worker.

#include <cstdint>

#include "platform/controls.h"
#include "query/result_store.h"
#include "text/gbk_text.h"
#include "text/regex_subject.h"

namespace quenlit {

// Titles (and, for the web search, abstracts and addresses too) by the
// pattern in "问题正则". Returns the number of matches; 0 when the pattern was
// rejected or found nothing, after reporting the failure and enabling "按钮1".
int ExtractQuestions(Controls& controls, ResultStore& store, const RegexSubject& page);

// Abstracts by the pattern in "答案正则", then pads the store's abstracts to
// the number of titles. Returns the number of matches; 0 after a reported
// failure.
int ExtractAnswers(Controls& controls, ResultStore& store, const RegexSubject& page);

// Addresses by the pattern in "地址正则", then ends the query: elapsed time,
// "状态：完成", "按钮1" enabled, row 0 current and shown in the detail panes.
// Returns the number of matches; 0 after a reported failure.
int MatchAddresses(Controls& controls, ResultStore& store, const RegexSubject& page);

// "处理耗时：" + the seconds from `startTick` to `nowTick` (as DecimalText
// writes them, under any locale) + "秒".
Text ElapsedText(std::uint32_t startTick, std::uint32_t nowTick);

}  // namespace quenlit

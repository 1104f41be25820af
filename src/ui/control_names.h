#pragma once
// The names the main window gives its controls, by role. Code addresses
// controls through these; the window sets each widget's object name to one.

#include <string_view>

namespace quenlit::names {

inline constexpr std::string_view kTopBar = "外形框2";
inline constexpr std::string_view kSourceCombo = "组合框1";
inline constexpr std::string_view kKeywordBox = "编辑框1";
inline constexpr std::string_view kQueryButton = "按钮1";
inline constexpr std::string_view kSuggestionList = "列表框1";
inline constexpr std::string_view kResultList = "超级列表框1";
inline constexpr std::string_view kRightPanel = "外形框1";
inline constexpr std::string_view kQuestionPane = "编辑框2";
inline constexpr std::string_view kAnswerPane = "编辑框3";
inline constexpr std::string_view kViewOriginalButton = "超级按钮1";
inline constexpr std::string_view kOptionsBox = "图片框1";
inline constexpr std::string_view kOnePageRadio = "单选框1";
inline constexpr std::string_view kTwoPagesRadio = "单选框2";
inline constexpr std::string_view kThreePagesRadio = "单选框3";
inline constexpr std::string_view kFivePagesRadio = "单选框4";
inline constexpr std::string_view kTipsLabel = "标签1";
inline constexpr std::string_view kTipsBox = "编辑框4";
inline constexpr std::string_view kStatusBar = "状态条1";

// The source table and the active source, hidden from the user.
inline constexpr std::string_view kSourceTable = "超级列表框2";
inline constexpr std::string_view kSearchAddressBox = "搜索接口";
inline constexpr std::string_view kQuestionPatternBox = "问题正则";
inline constexpr std::string_view kAnswerPatternBox = "答案正则";
inline constexpr std::string_view kAddressPatternBox = "地址正则";
inline constexpr std::string_view kAddressPrefixBox = "地址前缀";

}  // namespace quenlit::names

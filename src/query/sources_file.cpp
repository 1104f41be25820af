/*
 * Reads a TOML file of search sources and merges it with the built-in rows into the table in
 * force. LoadSources picks the file and reads its bytes; MergeSources parses them, has a
 * SourceReader check each [[source]] table, and then replaces, hides or adds rows by name.
 * Problems are gathered rather than thrown, so one pass can report several. The outcome is all or
 * nothing: a single problem gives back the built-in rows unchanged, together with the list of
 * messages.
 */
#include "query/sources_file.h"

#include <toml++/toml.h>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/web_address.h"
#include "query/layout_select.h"
#include "query/source_keys.h"
#include "query/sources_file_reader.h"
#include "query/stage_pattern.h"
#include "query/toml_stand_in.h"
#include "query/xdg_path.h"
#include "text/encoding.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

using namespace source_keys;

// The bytes are compared as unsigned, so those of a UTF-8 multibyte character, 0x80 and up, don't
// count as control bytes.
bool HasControlByte(std::string_view text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Collects the problems of one file, each prefixed with the file and, where
// known, the line and column.
class Problems {
 public:
  // `standIn` is what the reader read; keys and the reader's own words in a
  // message are shown as the file has them.
  Problems(std::string_view fileName, const TomlStandIn& standIn)
      : fileName_(fileName), standIn_(standIn) {}

  void Add(const toml::source_region& where, const std::string& message) {
    std::ostringstream line;
    line << fileName_;
    if (where.begin.line > 0)
      line << " 第" << where.begin.line << "行第" << where.begin.column << "列";
    line << "：" << RestoreTomlText(standIn_, message);
    list_.push_back(line.str());
  }

  std::vector<std::string>& List() { return list_; }

 private:
  std::string fileName_;
  const TomlStandIn& standIn_;
  std::vector<std::string> list_;
};

// Gives every string value under `node` the file's own characters back.
void RestoreStrings(toml::node& node, const TomlStandIn& standIn) {
  // Goes down through tables and arrays and changes string values only. Keys stay as the parser
  // read them, and Problems::Add restores them when a message shows one.
  if (auto* text = node.as_string()) {
    text->get() = RestoreTomlText(standIn, text->get());
  } else if (auto* table = node.as_table()) {
    for (auto&& [key, value] : *table) RestoreStrings(value, standIn);
  } else if (auto* array = node.as_array()) {
    for (toml::node& value : *array) RestoreStrings(value, standIn);
  }
}

// One [[source]] table as read. `enabled` and the old keys' values stay outside the row, as they
// only steer ApplyOldKeys and the merge.
struct FileSource {
  SourceRow row;
  bool enabled = true;
  // What the old keys said, for the traits their new keys leave unsaid.
  std::optional<RequestHeaders> oldRequest;
  std::optional<bool> oldYieldsAll;
};

// Each pattern key and the stage that runs it.
struct PatternCheck {
  std::string_view key;
  Text SourceRow::*cell;
  PatternStage stage;
};
constexpr std::array<PatternCheck, 3> kPatterns = {{
    {"question", &SourceRow::questionPattern, PatternStage::kQuestion},
    {"answer", &SourceRow::answerPattern, PatternStage::kAnswer},
    {"address", &SourceRow::addressPattern, PatternStage::kAddress},
}};

// Turns one [[source]] table into a FileSource. Each failure goes through Fail, which clears ok_
// but doesn't stop the reading, so the remaining keys are still checked; Read tests ok_ between
// its steps, because the later ones rely on what the earlier ones established.
class SourceReader {
 public:
  SourceReader(const toml::table& table, std::size_t index, Problems& problems)
      : table_(table), problems_(problems) {
    // The label opens each message about this source. Without a usable name it is the position
    // counted from 1, so index 0 reads 第1个来源.
    const auto name = table["name"].value<std::string>();
    label_ = name ? "来源“" + *name + "”" : "第" + std::to_string(index + 1) + "个来源";
  }

  // The row, or nothing when the table has a problem.
  std::optional<FileSource> Read() {
    FileSource source;
    // Views into the keys of table_, which outlives this call.
    std::set<std::string_view> given;
    for (const auto& [key, node] : table_) {
      if (ReadKey(key, node, source)) given.insert(key.str());
    }
    // Stops before the check for missing keys, so a misspelled key is reported once as unknown and
    // not a second time as missing.
    if (!ok_) return std::nullopt;
    ApplyOldKeys(given, source);
    // A source described by its layout alone has no patterns.
    const auto givenKey = [&](const PatternCheck& check) { return given.contains(check.key); };
    // One pattern key is enough to end this: a table with a layout and only "question" must give
    // "answer" and "address" too.
    const bool byLayout = given.contains(kLayout) && std::ranges::none_of(kPatterns, givenKey);
    for (const TextKey& text : kTextKeys) {
      const bool pattern =
          std::ranges::find(kPatterns, text.key, &PatternCheck::key) != kPatterns.end();
      // A disabled source needs nothing but its name, which is all the merge uses to hide a row.
      const bool required = (source.enabled && !(byLayout && pattern)) || text.key == "name";
      if (required && !given.contains(text.key)) {
        Fail(table_.source(), "缺少键“" + std::string(text.key) + "”");
      }
    }
    // CheckPatterns and CheckLayout look up the nodes of their keys without a null test, so they
    // run only once those keys are known to be present.
    if (ok_ && source.enabled && !byLayout) CheckPatterns(source.row);
    if (ok_ && source.enabled && given.contains(kLayout)) CheckLayout(source.row.layout);
    if (!ok_) return std::nullopt;
    return source;
  }

 private:
  void Fail(const toml::source_region& where, const std::string& message) {
    problems_.Add(where, label_ + "：" + message);
    ok_ = false;
  }

  void FailKey(const toml::node& node, std::string_view key, const std::string& message) {
    Fail(node.source(), "键“" + std::string(key) + "”" + message);
  }

  template <typename Value, std::size_t N>
  void ReadNamed(const toml::node& node, std::string_view key,
                 const std::array<Named<Value>, N>& names, Value& out) {
    const auto name = node.value<std::string>();
    const auto value = name ? ValueNamed(names, *name) : std::nullopt;
    // A value that is no string ends here as well, with the same message as an unknown name.
    if (!value) return FailKey(node, key, "只能是" + Choices(names));
    out = *value;
  }

  template <typename Value, std::size_t N>
  static std::string Choices(const std::array<Named<Value>, N>& names) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
      // Two names give “as-typed”或“utf8-percent”; with three, the first two would be joined by 、
      // and the last by 或.
      list += (i == 0 ? "“" : i + 1 == N ? "或“" : "、“") + std::string(names[i].name) + "”";
    }
    return list;
  }

  void ReadFlag(const toml::node& node, std::string_view key, bool& out) {
    // The type is tested first because value<bool>() also converts integers, and a 1 would pass
    // for true.
    if (!node.is_boolean()) return FailKey(node, key, "只能是true或false");
    out = *node.value<bool>();
  }

  // Checks one string and stores it in code page 936. `out` may be written even when a check
  // fails, which does no harm, as Read then returns no row. The extra rules for "name" and
  // "search" go by the key, so a layout cell, whose key arrives as "layout.title" for example,
  // never meets them.
  void ReadText(const toml::node& node, std::string_view key, Text& out) {
    if (!node.is_string()) return FailKey(node, key, "须为字符串");
    const std::string& utf8 = node.as_string()->get();
    out = Utf8ToAnsi(utf8);
    // The engine works in code page 936: a character it lacks would turn into
    // "?" and quietly change what the pattern or address means.
    if (AnsiToUtf8(out) != utf8) {
      return FailKey(node, key, "含有代码页936（GBK）中没有的字符");
    }
    if (key == "name" && (utf8.empty() || HasControlByte(utf8))) {
      return FailKey(node, key, "须为不空的单行名称");
    }
    if (key == "search" && !IsWebAddress(utf8)) {
      return FailKey(node, key, "须为http://或https://地址");
    }
  }

  // Fills traits from the old keys only where the new key is absent, so the new key wins whichever
  // comes first in the file. That needs the complete set of given keys, hence the call after the
  // loop in Read.
  static void ApplyOldKeys(const std::set<std::string_view>& given, FileSource& source) {
    SourceTraits& traits = source.row.traits;
    if (source.oldRequest && !given.contains(kHeaders)) traits.headers = *source.oldRequest;
    if (!source.oldYieldsAll) return;
    for (const FlagKey& flag : kFlagKeys) {
      if (std::ranges::find(kYieldsAllFlags, flag.key) != kYieldsAllFlags.end() &&
          !given.contains(flag.key)) {
        traits.*flag.flag = *source.oldYieldsAll;
      }
    }
  }

  void ReadPageEncoding(const toml::node& node, SourceTraits& traits) {
    const auto label = node.value<std::string>();
    // A missing label and an unrecognised one both fail the family test below; other spellings of
    // the two encodings pass if NormalizeCharset knows them.
    const CharsetFamily family = label ? NormalizeCharset(*label).family : CharsetFamily::kNone;
    if (family != CharsetFamily::kUtf8 && family != CharsetFamily::kCp936) {
      return FailKey(node, kPageEncoding, "只能是“utf-8”或“gbk”");
    }
    traits.pageEncoding = family;
  }

  void ReadWhole(const toml::node& node, std::string_view key, int most, int& out) {
    // value_exact takes integers only, so 10.0 is refused rather than converted. The range is
    // tested on the 64-bit value, before the cast to int could cut it: for a limit of 1000, both 0
    // and 1001 fail.
    const auto value = node.value_exact<std::int64_t>();
    if (!value || *value < 1 || *value > most) {
      return FailKey(node, key, "须为1到" + std::to_string(most) + "的整数");
    }
    out = static_cast<int>(*value);
  }

  // What follows the keyword in an address: anything that would end the
  // address or the request line is refused.
  void ReadTimeRange(const toml::node& node, Text& out) {
    ReadText(node, kTimeRange, out);
    // The parameter is unsigned so that the bytes of two-byte characters don't turn negative and
    // count as blanks.
    if (std::ranges::any_of(out,
                            [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '#'; })) {
      FailKey(node, kTimeRange, "不能含有空白、控制字符或“#”");
    }
  }

  // Reads one key into `source`; false for a key no source has.
  bool ReadKey(const toml::key& name, const toml::node& node, FileSource& source) {
    // True means that the key is known, not that its value was good: a refused value shows in ok_
    // alone.
    const std::string_view key = name.str();
    SourceTraits& traits = source.row.traits;
    for (const TextKey& text : kTextKeys) {
      if (key == text.key) {
        ReadText(node, key, source.row.*text.cell);
        return true;
      }
    }
    if (key == kKeyword) {
      ReadNamed(node, key, kKeywordForms, traits.keywordForm);
    } else if (key == kPageEncoding) {
      ReadPageEncoding(node, traits);
    } else if (key == kHeaders) {
      ReadNamed(node, key, kRequestHeaders, traits.headers);
    } else if (key == kOldRequest) {
      // emplace creates the value for ReadNamed to fill. If the name is refused, the placeholder
      // is never applied, as Read returns before ApplyOldKeys.
      ReadNamed(node, key, kOldRequestNames, source.oldRequest.emplace());
    } else if (key == kOldQuestionYieldsAll) {
      ReadFlag(node, key, source.oldYieldsAll.emplace());
    } else if (const auto flag = std::ranges::find(kFlagKeys, key, &FlagKey::key);
               flag != kFlagKeys.end()) {
      ReadFlag(node, key, traits.*flag->flag);
    } else if (key == kPageStep) {
      ReadWhole(node, key, kMaxPageStep, traits.pageStep);
    } else if (key == kPagesAtOnce) {
      ReadWhole(node, key, kMaxPagesAtOnce, traits.pagesAtOnce);
    } else if (key == kEnabled) {
      ReadFlag(node, key, source.enabled);
    } else if (key == kTimeRange) {
      ReadTimeRange(node, source.row.timeRange);
    } else if (key == kLayout) {
      ReadLayout(node, source.row.layout);
    } else {
      Fail(name.source(), "未知的键“" + std::string(key) + "”");
      return false;
    }
    return true;
  }

  void ReadLayout(const toml::node& node, SourceLayout& layout) {
    const toml::table* table = node.as_table();
    if (!table) return FailKey(node, kLayout, "须为[source.layout]表");
    for (const auto& [name, value] : *table) {
      // An unknown layout key fails the source, yet the other keys are still read, so one pass
      // reports them all.
      const auto key = std::ranges::find(kLayoutKeys, name.str(), &LayoutKey::key);
      if (key == kLayoutKeys.end()) {
        Fail(name.source(), "未知的键“" + LayoutKeyName(name.str()) + "”");
      } else {
        ReadText(value, LayoutKeyName(key->key), layout.*key->cell);
      }
    }
    for (const LayoutKey& key : kLayoutKeys) {
      if (key.required && !table->contains(key.key)) {
        Fail(node.source(), "缺少键“" + LayoutKeyName(key.key) + "”");
      }
    }
  }

  // "layout.results": the key as a dotted TOML key names it.
  static std::string LayoutKeyName(std::string_view key) {
    return std::string(kLayout) + "." + std::string(key);
  }

  void CheckLayout(const SourceLayout& layout) {
    if (const auto key = RejectedLayoutKey(layout)) {
      // The message points at the rejected expression, or at the layout table when that key isn't
      // in the file.
      const toml::node* node = table_[kLayout][*key].node();
      FailKey(node ? *node : *table_.get(kLayout), LayoutKeyName(*key), "是无法使用的XPath表达式");
    }
  }

  void CheckPatterns(const SourceRow& row) {
    for (const PatternCheck& check : kPatterns) {
      RegexObject regex;
      // Compiled with the options of the stage that runs the pattern, so what passes here is what
      // the query will compile.
      if (!regex.Create(row.*check.cell, std::string_view(), StagePatternOptions(check.stage))) {
        FailKey(*table_.get(check.key), check.key, "是无法使用的正则表达式");
      } else if (regex.GroupCount() == 0 &&
                 !(check.stage == PatternStage::kAddress && row.traits.rowsFromQuestion)) {
        // Each stage takes what group 1 captures: without one it finds nothing.
        // Rows taken whole from the question pattern read no address group.
        FailKey(*table_.get(check.key), check.key, "是没有捕获组的正则表达式");
      }
    }
  }

  const toml::table& table_;
  Problems& problems_;
  std::string label_;
  bool ok_ = true;
};

// Reads the tables in file order. One with a problem is left out and the loop goes on, so that
// problems in later tables are reported in the same pass.
std::vector<FileSource> ReadSources(const toml::table& root, Problems& problems) {
  std::vector<FileSource> sources;
  for (const auto& [key, node] : root) {
    if (key.str() != "source") {
      problems.Add(key.source(),
                   "未知的键“" + std::string(key.str()) + "”（每个来源须为一个[[source]]表）");
    }
  }
  const toml::node_view<const toml::node> list = root["source"];
  // A file without any source is no error: the merge then leaves the built-in rows as they are.
  if (!list) return sources;
  const toml::array* array = list.as_array();
  if (!array || !array->is_array_of_tables()) {
    problems.Add(list.node()->source(), "“source”须为[[source]]表");
    return sources;
  }
  std::set<Text> names;
  for (std::size_t i = 0; i < array->size(); ++i) {
    // The array was checked to hold tables only, so as_table can't give null here.
    const toml::table& table = *array->get(i)->as_table();
    std::optional<FileSource> source = SourceReader(table, i, problems).Read();
    if (!source) continue;
    // Names are what the merge matches on, so two tables with one name would compete for the same
    // row.
    if (!names.insert(source->row.name).second) {
      problems.Add(table.source(), "来源“" + AnsiToUtf8(source->row.name) + "”重复出现");
      continue;
    }
    sources.push_back(std::move(*source));
  }
  return sources;
}

}  // namespace

// Parses, reads and merges in that order, each step needing the one before to be free of problems.
// `fileName` is used for messages only; nothing is opened here.
SourcesLoad MergeSources(std::string_view text, std::string_view fileName,
                         std::span<const SourceRow> builtIn) {
  const TomlStandIn standIn = MakeTomlStandIn(text);
  Problems problems(fileName, standIn);
  std::vector<FileSource> sources;
  if (const std::optional<TomlTextProblem>& bad = standIn.problem) {
    // A problem found before parsing has a single position, so the region begins and ends there.
    const toml::source_position at{static_cast<toml::source_index>(bad->line),
                                   static_cast<toml::source_index>(bad->column)};
    problems.Add({at, at, nullptr}, bad->message);
    return {{builtIn.begin(), builtIn.end()}, std::move(problems.List())};
  }
  try {
    toml::table root = toml::parse(standIn.text, fileName);
    // Done before ReadSources, so that its checks and the stored cells see the file's own
    // characters.
    if (!standIn.characters.empty()) RestoreStrings(root, standIn);
    sources = ReadSources(root, problems);
  } catch (const toml::parse_error& error) {
    problems.Add(error.source(), "TOML格式错误：" + std::string(error.description()));
  }
  const std::vector<SourceRow> builtInRows(builtIn.begin(), builtIn.end());
  // A syntax error lands here too, with `sources` still empty.
  if (!problems.List().empty()) return {builtInRows, std::move(problems.List())};

  // Indexed as the built-in rows are; new rows are collected in `added` so that `table` never
  // grows out of step with it.
  std::vector<bool> shown(builtIn.size(), true);
  std::vector<SourceRow> table = builtInRows;
  std::vector<SourceRow> added;
  for (FileSource& source : sources) {
    // Built-in rows A, B, C and a file with B disabled, C enabled and a new D give A, the file's
    // C, D. A match replaces the whole row: a key the file leaves out takes its default, not the
    // built-in value. A disabled name that matches nothing is dropped.
    const auto same = std::ranges::find(table, source.row.name, &SourceRow::name);
    if (same != table.end()) {
      const auto index = static_cast<std::size_t>(same - table.begin());
      shown[index] = source.enabled;
      *same = std::move(source.row);
    } else if (source.enabled) {
      added.push_back(std::move(source.row));
    }
  }
  std::vector<SourceRow> inForce;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (shown[i]) inForce.push_back(std::move(table[i]));
  }
  std::ranges::move(added, std::back_inserter(inForce));
  // Reached when the file disables every built-in row and adds none. The rows in `table` have been
  // moved away by now, so the untouched copy is returned.
  if (inForce.empty()) {
    problems.Add({}, "没有启用的来源");
    return {builtInRows, std::move(problems.List())};
  }
  return {std::move(inForce), {}};
}

std::string DefaultSourcesPath() {
  return XdgPath("XDG_CONFIG_HOME", ".config", "sources.toml");
}

// An explicit path takes the place of the default one; the two differ in what a missing file
// means.
SourcesLoad LoadSources(const std::optional<std::string>& path,
                        std::span<const SourceRow> builtIn) {
  std::string file = path.value_or(DefaultSourcesPath());
  std::error_code error;
  // No file at the default path is the normal case and gives the built-in rows without a message.
  // A path that was given always goes on to ReadSourcesFile. With the error code passed, exists
  // doesn't throw, and a failed lookup counts as no file.
  if (!path && (file.empty() || !std::filesystem::exists(file, error))) {
    return {{builtIn.begin(), builtIn.end()}, {}};
  }
  const SourcesFileBytes read = ReadSourcesFile(file);
  // The reader's problem is passed on as it stands, without the position prefix that Problems
  // adds.
  if (!read.problem.empty()) return {{builtIn.begin(), builtIn.end()}, {read.problem}};
  return MergeSources(read.text, file, builtIn);
}

}  // namespace quenlit

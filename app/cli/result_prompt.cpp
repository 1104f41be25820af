#include "cli/result_prompt.h"

#include <charconv>
#include <string>

#include "cli/row_actions.h"
#include "text/printable_text.h"

namespace quenlit {
namespace {

constexpr std::string_view kPrompt = "输入序号打开，n取下一组，c 序号复制地址，q退出：";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::size_t> RowNumber(std::string_view text) {
  std::size_t number = 0;
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

PromptCommand ReadPromptCommand(std::string_view line) {
  const std::string_view command = Trimmed(line);
  if (command.empty()) return {PromptCommand::kEmpty};
  if (command == "q") return {PromptCommand::kQuit};
  if (command == "n") return {PromptCommand::kNext};
  if (const std::optional<std::size_t> row = RowNumber(command)) {
    return {PromptCommand::kOpen, *row};
  }
  if (command.size() > 1 && command[0] == 'c' && (command[1] == ' ' || command[1] == '\t')) {
    if (const std::optional<std::size_t> row = RowNumber(Trimmed(command.substr(1)))) {
      return {PromptCommand::kCopy, *row};
    }
  }
  return {PromptCommand::kUnknown};
}

void RunPrompt(const ResultListing& listing, const std::function<void()>& more, std::istream& in,
               std::ostream& out, std::ostream& err) {
  for (std::string line;;) {
    out << kPrompt << std::flush;
    if (!std::getline(in, line)) {
      out << '\n' << std::flush;  // the end of input came where a line would
      return;
    }
    const PromptCommand command = ReadPromptCommand(line);
    switch (command.kind) {
      case PromptCommand::kQuit:
        return;
      case PromptCommand::kNext:
        more();
        break;
      case PromptCommand::kOpen:
        OpenRow(listing, command.row, ChildWait::kDetached, err);
        break;
      case PromptCommand::kCopy:
        CopyRow(listing, command.row, out, err);
        break;
      case PromptCommand::kEmpty:
        break;
      case PromptCommand::kUnknown:
        err << "quenlit-cli：无法识别“" << PrintableText(Trimmed(line))
            << "”：请输入序号、n、c 序号或q\n"
            << std::flush;
        break;
    }
  }
}

}  // namespace quenlit

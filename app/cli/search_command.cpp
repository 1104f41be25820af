#include "cli/search_command.h"

#include <string>
#include <vector>

#include "cli/progress_report.h"
#include "cli/result_json.h"
#include "cli/result_row.h"
#include "cli/text_table.h"
#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "query/opening_state.h"
#include "query/query_engine.h"
#include "query/system_texts.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

void WriteJsonLines(const std::vector<ResultRow>& rows, bool resolve, MemoryControls& controls,
                    QueryEngine& engine, std::ostream& out) {
  for (const ResultRow& row : rows) {
    const std::optional<Text> open =
        resolve ? OpenedAddress(controls, engine, row.row) : std::nullopt;
    // Flushed line by line: resolving takes a request per row.
    out << ResultJson(row, resolve, open) << '\n' << std::flush;
  }
}

// Index, title, abstract and address; title and abstract from the colour-
// marked texts where the store has them, so that emphasis can be coloured.
void WriteResultTable(const std::vector<ResultRow>& rows, bool resolve, MemoryControls& controls,
                      QueryEngine& engine, const TerminalInfo& terminal, bool colour,
                      std::ostream& out) {
  std::vector<TableRow> table;
  for (const ResultRow& row : rows) {
    Text address = row.address.value_or(Text());
    if (resolve) address = OpenedAddress(controls, engine, row.row).value_or(Text());
    table.push_back({PlainText(std::to_string(row.row + 1)),
                     row.question ? ColourMarkedText(*row.question) : PlainText(row.title),
                     row.answer ? ColourMarkedText(*row.answer) : PlainText(row.abstract),
                     PlainText(address)});
  }
  WriteTable(table, terminal.stdoutIsTerminal ? terminal.stdoutColumns : 0, colour, out);
  out << std::flush;
}

}  // namespace

int RunSearch(const CliOptions& options, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal) {
  ProgressReport progress(err, options.verbose || terminal.stderrIsTerminal,
                          terminal.stderrIsTerminal, terminal.stderrColumns);
  MemoryControls controls;
  SetOpeningState(controls);
  controls.SetPaneHook([&progress](const MemoryControls::PaneWrite& write) {
    if (write.statusBar == names::kStatusBar && write.pane == 1) progress.Show(write.text);
  });
  QueryEngine engine(controls);

  controls.SetCurrentIndex(names::kSourceCombo, options.source);
  engine.SelectSource();
  SetPageCount(controls, options.pages);
  controls.SetText(names::kKeywordBox, options.keyword);
  engine.OnQueryClicked();
  engine.WaitForQuery();
  controls.SetPaneHook(nullptr);
  progress.End();

  const std::vector<ResultRow> rows = ReadResultRows(controls, engine.Store());
  if (options.json) {
    WriteJsonLines(rows, options.resolve, controls, engine, out);
  } else {
    WriteResultTable(rows, options.resolve, controls, engine, terminal,
                     WantsColour(options.colour, terminal), out);
  }
  const Text state = controls.PaneText(names::kStatusBar, 0);
  err << PrintableText(AnsiToUtf8(state)) << '\n'
      << PrintableText(AnsiToUtf8(controls.PaneText(names::kStatusBar, 1))) << '\n'
      << std::flush;
  return state == Texts().stateDone ? 0 : 1;
}

}  // namespace quenlit

/*
 * Formats results as CSV or JSON lines in memory, then hands the text to a save that replaces the
 * target only on commit.
 */
#include "ui/result_export.h"

#include <QSaveFile>

#include "query/result_csv.h"
#include "query/result_json.h"

namespace quenlit {

std::string ExportText(const QString& path, std::span<const Result> results,
                       std::span<const std::string> sources) {
  const bool json = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  const bool tagged = !sources.empty();
  // With no results a CSV export is still a header record, while a JSON one is an empty text.
  std::string text = json ? std::string() : CsvHeader(false, tagged);
  for (std::size_t row = 0; row < results.size(); ++row) {
    const int number = static_cast<int>(row);
    const std::optional<std::string> source = tagged ? std::optional(sources[row]) : std::nullopt;
    text += json ? ResultJson(number, results[row], false, std::nullopt, source) + '\n'
                 : ResultCsv(number, results[row], false, std::nullopt, source);
  }
  return text;
}

bool ExportResults(const QString& path, std::span<const Result> results,
                   std::span<const std::string> sources) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = ExportText(path, results, sources);
  // A short write skips commit(), and QSaveFile then discards its temporary file, leaving an
  // existing target as it was.
  return file.write(text.data(), static_cast<qint64>(text.size())) ==
             static_cast<qint64>(text.size()) &&
         file.commit();
}

}  // namespace quenlit

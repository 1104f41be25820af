#include "ui/result_export.h"

#include <QSaveFile>

#include "query/result_csv.h"
#include "query/result_json.h"

namespace quenlit {

std::string ExportText(const QString& path, std::span<const Result> results) {
  const bool json = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  std::string text = json ? std::string() : CsvHeader(false, false);
  for (std::size_t row = 0; row < results.size(); ++row) {
    const int number = static_cast<int>(row);
    text += json ? ResultJson(number, results[row]) + '\n' : ResultCsv(number, results[row]);
  }
  return text;
}

bool ExportResults(const QString& path, std::span<const Result> results) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = ExportText(path, results);
  return file.write(text.data(), static_cast<qint64>(text.size())) ==
             static_cast<qint64>(text.size()) &&
         file.commit();
}

}  // namespace quenlit

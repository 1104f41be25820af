#include "cli/result_row.h"

#include "platform/control_names.h"

namespace quenlit {
namespace {

std::optional<Text> Element(const TextArray& array, long k) {
  if (k < 1 || k > static_cast<long>(array.size())) return std::nullopt;
  return ElementAt(array, k);
}

}  // namespace

std::vector<ResultRow> ReadResultRows(Controls& controls, const ResultStore& store) {
  const ResultStore::Snapshot snapshot = store.Read();
  std::vector<ResultRow> rows;
  const int count = controls.RowCount(names::kResultList);
  for (int r = 0; r < count; ++r) {
    rows.push_back({r, controls.Cell(names::kResultList, r, 0),
                    controls.Cell(names::kResultList, r, 1), Element(snapshot.questions, r + 1),
                    Element(snapshot.answers, r + 1), Element(snapshot.addresses, r + 1)});
  }
  return rows;
}

std::optional<Text> OpenedAddress(MemoryControls& controls, QueryEngine& engine, int row) {
  controls.SetCurrentIndex(names::kResultList, row);
  engine.OnResultDoubleClicked();
  const std::size_t before = controls.OpenedAddresses().size();
  engine.OnViewOriginalClicked();
  const std::vector<Text> opened = controls.OpenedAddresses();
  if (opened.size() == before) return std::nullopt;
  return opened.back();
}

}  // namespace quenlit

#include "query/detail_view.h"

#include "platform/control_names.h"
#include "platform/web_address.h"
#include "query/rich_text.h"
#include "query/source_table.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"

namespace quenlit {

Text ResolveRedirect(const Text& address) {
  // A scraped address must not make the web stack read a local file.
  if (!IsWebAddress(address)) return {};
  Text headers;
  InetFetchOptions options;
  options.forbidRedirect = true;
  options.returnedHeaders = &headers;
  InetFetch(address, options);
  return TextBetween(headers, "Location: ", "\r\n");
}

void ShowSelectedResult(Controls& controls, ResultStore& store) {
  const long r = controls.CurrentIndex(names::kResultList) + 1;
  ShowRichText("#0" + store.Question(r), controls, names::kQuestionPane);
  ShowRichText("#0" + store.Answer(r), controls, names::kAnswerPane);
  store.SetSelectedRow(controls.CurrentIndex(names::kResultList) + 1);
}

void OpenSelectedResult(Controls& controls, const ResultStore& store) {
  const long row = store.SelectedRow();
  if (row < 1 || row > store.AddressCount()) return;
  Text address = store.Address(row);
  if (controls.CurrentIndex(names::kSourceCombo) == kWebSearchSource) {
    address = ResolveRedirect(address);
  }
  if (BrowserAddress(address)) controls.OpenAddress(address);
}

}  // namespace quenlit

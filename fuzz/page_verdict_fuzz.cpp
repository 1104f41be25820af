// Answers of any shape for one page: its declared charset, its conversion and
// its verdict. No crash, no hang; a declared name is usable exactly when a
// family is named; a fetched page carries no reason.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "query/page_verdict.h"
#include "query/site_hosts.h"
#include "text/charset_to_ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const std::string headers = input.ConsumeRandomLengthString(512);
  const std::string location = input.ConsumeRandomLengthString(64);
  PageResponse page;
  page.address = "https://zhidao.baidu.com/search?word=x";
  page.redirectLocation = location;
  page.status = input.ConsumeIntegralInRange<long>(0, 600);
  page.transferFailed = input.ConsumeBool();
  const std::string body = input.ConsumeRemainingBytesAsString();
  page.body = body;

  const DeclaredCharset declared = DeclaredPageCharset(headers, body);
  Check(declared.name.empty() == (declared.family == CharsetFamily::kNone));
  PageBytesToAnsi(body, declared, CharsetFamily::kUtf8);

  const PageVerdict verdict = ClassifyPage(page, SiteHosts().VerificationHosts);
  Check(verdict.bodyBytes == body.size());
  Check((verdict.kind == PageVerdictKind::kFetched) == verdict.reason.empty());
  return 0;
}

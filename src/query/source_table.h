#pragma once
// The search sources: one row each, in the order of the source selector, with
// the traits that set their requests and stages apart. The five built-in rows
// are below; a sources file may replace, hide or add rows (sources_file.h).
// Cells are code page 936 text; the host names come from SiteHosts.

#include <array>

#include "query/site_hosts.h"
#include "text/declared_charset.h"
#include "text/gbk_text.h"

namespace quenlit {

enum class KeywordForm {
  kAsTyped,      // code page 936, as typed (KeywordInAddress)
  kUtf8Percent,  // UTF-8, every byte but unreserved ones percent-encoded
};

// The request routine whose default header set a source's pages are fetched with.
enum class RequestRoutine { kInet, kCom };

// What sets one source's requests and stages apart besides its patterns.
struct SourceTraits {
  KeywordForm keywordForm = KeywordForm::kAsTyped;
  // The page's encoding when it declares none: kUtf8 or kCp936.
  CharsetFamily pageEncoding = CharsetFamily::kCp936;
  RequestRoutine request = RequestRoutine::kCom;
  // The question pattern's groups are abstract, title and address, so the
  // answer and address stages add nothing to the rows.
  bool questionYieldsAll = false;
  // Its addresses are redirect links, resolved before a page is opened.
  bool resolvesLinks = false;
  int pageStep = 10;  // "&pn=" grows by this much per page after the first

  bool operator==(const SourceTraits&) const = default;
};

// A source described by the structure of its markup: XPath 1.0 expressions,
// `results` over the page selecting one node per result, the others relative
// to that node. `answer` may be empty (the abstract is the answer); an empty
// `results` means the row has no layout.
struct SourceLayout {
  Text results, title, abstract, address, answer;

  bool operator==(const SourceLayout&) const = default;
};

struct SourceRow {
  Text name, searchAddress, questionPattern, answerPattern, addressPattern, addressPrefix;
  SourceTraits traits{};
  SourceLayout layout{};  // run when the patterns find no rows on a fetched page
  // Added to each page's address to limit the results to a time range, its
  // "{start}" and "{end}" replaced by Unix seconds; empty: the source has none.
  Text timeRange{};

  bool operator==(const SourceRow&) const = default;
};

inline constexpr int kSourceCount = 5;

// The built-in rows, in the order of the source box. Row 4, the general web
// search, has a question pattern that yields abstract, title and address at
// once and redirect links that are resolved before opening.
std::array<SourceRow, kSourceCount> SourceTable(const SiteHosts& hosts = {});

}  // namespace quenlit

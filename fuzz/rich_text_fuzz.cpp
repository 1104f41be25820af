// Colour-marked text through ColouredRtf and back through the RTF reader of
// the rich-text boxes, and arbitrary bytes fed to the reader directly as a
// hostile document: no crash, no hang, whatever the braces and control words.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/rtf_reader.h"
#include "query/rich_text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const bool asDocument = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const Text rtf = asDocument ? Text(bytes) : ColouredRtf(bytes);
  QTextDocument document;
  QTextCursor cursor(&document);
  InsertRtf(cursor, rtf);
  return 0;
}

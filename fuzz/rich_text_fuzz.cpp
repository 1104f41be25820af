// Colour-marked text through ShowRichText and back through the RTF reader of
// the rich-text boxes, and arbitrary bytes fed to the reader directly as a
// hostile document: no crash, no hang, whatever the braces and control words.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/memory_controls.h"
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

  Text rtf = bytes;
  if (!asDocument) {
    MemoryControls controls;
    ShowRichText(bytes, controls, "pane");
    rtf = controls.RichText("pane");
  }
  QTextDocument document;
  QTextCursor cursor(&document);
  InsertRtf(cursor, rtf);
  return 0;
}

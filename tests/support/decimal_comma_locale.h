#pragma once
// The C library's locale switched to one that writes numbers with a decimal
// comma, as a user's environment (and Qt's start-up) can make it. The locale
// is compiled at first use with localedef into a temporary directory, so the
// test needs no locale installed on the machine.
//
//   DecimalCommaLocale locale;  // ASSERT_TRUE(locale.active()) << locale.error();
//   ... snprintf("%.1f", 2.5) now gives "2,5" ...

#include <optional>
#include <string>

namespace quenlit::test {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale();   // switches LC_ALL, or records why it could not
  ~DecimalCommaLocale();  // back to the locale and LOCPATH that were in force
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool active() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string saved_;
  std::optional<std::string> savedPath_;
  std::string error_;
};

}  // namespace quenlit::test

#pragma once
// Throw-away TLS material for loopback servers: a CA and a server certificate
// for 127.0.0.1 and localhost signed by it, written as PEM files into a fresh
// temporary directory that the destructor removes. A client trusts the server
// once it trusts ca_file() (for the web layer: quenlit::SetExtraCaFile).

#include <string>

namespace quenlit::test {

class TestCertificates {
 public:
  // Makes new keys and certificates; throws std::runtime_error when OpenSSL
  // or the file system fails.
  TestCertificates();
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  const std::string& ca_file() const { return ca_file_; }      // CA certificate, PEM
  const std::string& cert_file() const { return cert_file_; }  // server certificate, PEM
  const std::string& key_file() const { return key_file_; }    // server private key, PEM

  // One set per process, made on first use and kept to the end.
  static const TestCertificates& Shared();

 private:
  std::string dir_;
  std::string ca_file_;
  std::string cert_file_;
  std::string key_file_;
};

}  // namespace quenlit::test

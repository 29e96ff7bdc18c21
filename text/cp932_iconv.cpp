// Code page 932 through iconv (glibc's CP932).
#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace tessaly {
namespace {

// Opening a conversion loads a module and builds tables: each thread keeps its own
// pair of handles for as long as it lives.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false at an input it cannot convert, with
  // `in` left at that input.
  bool Run(std::string_view& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (true) {
      char* src = const_cast<char*>(in.data());
      size_t src_left = in.size();
      size_t start = out.size();
      // Both conversions make at most two output bytes of one input byte.
      out.resize(start + 2 * src_left + 4);
      char* dst = out.data() + start;
      size_t dst_left = out.size() - start;
      size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      int err = errno;
      out.resize(static_cast<size_t>(dst - out.data()));
      in.remove_prefix(in.size() - src_left);
      if (rc != static_cast<size_t>(-1)) return true;
      if (err != E2BIG) return false;
    }
  }

 private:
  iconv_t cd_;
};

Converter& SjisToUtf16Converter() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

Converter& Utf16ToSjisConverter() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

}  // namespace

Cp932Result DecodeCp932(std::string_view& in, std::string& utf16le_out) {
  Converter& converter = SjisToUtf16Converter();
  if (!converter.Ok()) return Cp932Result::Unavailable;
  return converter.Run(in, utf16le_out) ? Cp932Result::Done : Cp932Result::Stopped;
}

Cp932Result EncodeCp932(std::string_view& utf16le_in, std::string& out) {
  Converter& converter = Utf16ToSjisConverter();
  if (!converter.Ok()) return Cp932Result::Unavailable;
  return converter.Run(utf16le_in, out) ? Cp932Result::Done : Cp932Result::Stopped;
}

}  // namespace tessaly

#include "sys/terminal_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

namespace shop {

namespace {

std::string &Kept() {
  static std::string encoding = "UTF-8";
  return encoding;
}

// UTF-8 itself, or the C locale's ASCII: that says nothing of the
// terminal, and the program's texts are Russian; they go out as UTF-8, as
// they always have.
bool TakenForUtf8(const std::string &encoding) {
  return ::strcasecmp(encoding.c_str(), "UTF-8") == 0 ||
         ::strcasecmp(encoding.c_str(), "utf8") == 0 ||
         encoding == "ANSI_X3.4-1968";
}

// text from one encoding to another; a byte that cannot be read, or a
// character that cannot be written, as '?'.
std::string Convert(std::string_view text, const std::string &from,
                    const std::string &to) {
  // ASCII reads the same in every encoding a terminal uses.
  if ((TakenForUtf8(from) && TakenForUtf8(to)) ||
      std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) {
    return std::string(text);
  }
  const iconv_t convert =
      ::iconv_open((to + "//TRANSLIT").c_str(), from.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1)) {
    return std::string(text);
  }
  std::string converted;
  char *in = const_cast<char *>(text.data());
  std::size_t inLeft = text.size();
  char buffer[256];
  while (inLeft > 0) {
    char *out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = ::iconv(convert, &in, &inLeft, &out, &outLeft);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      converted += '?';
      ++in;
      --inLeft;
    }
  }
  ::iconv_close(convert);
  return converted;
}

} // namespace

void KeepTerminalEncoding() { Kept() = ::nl_langinfo(CODESET); }

std::string ForTerminal(std::string_view utf8) {
  return Convert(utf8, "UTF-8", Kept());
}

std::string FromTerminal(std::string_view bytes) {
  return Convert(bytes, Kept(), "UTF-8");
}

std::string SystemText(std::string_view words) {
  return Convert(words, ::nl_langinfo(CODESET), "UTF-8");
}

std::string FaultText(const std::error_code &fault) {
  if (fault.category() == std::system_category()) {
    return SystemText(std::strerror(fault.value()));
  }
  return fault.message();
}

} // namespace shop

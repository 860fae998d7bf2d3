// Texts between the program, whose own texts are UTF-8, and the terminal,
// whose encoding is that of the locale the user set (ru_RU.CP1251, say).
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace shop {

// Takes the encoding of the locale in force, once setlocale(LC_ALL, "") has
// set the user's, for the terminal's: before Qt, which replaces a locale
// that is not UTF-8 by one that is. Until then, and under the C locale,
// whose ASCII tells nothing of the terminal, the terminal's is UTF-8.
void KeepTerminalEncoding();

// utf8 in the terminal's encoding; what it cannot hold as '?'.
std::string ForTerminal(std::string_view utf8);

// Bytes as the user gave them (arguments, file names) in UTF-8, for texts;
// under a UTF-8 terminal as they are, valid or not.
std::string FromTerminal(std::string_view bytes);

// The system's words (std::strerror's, dlerror's) in UTF-8: it gives them in
// the encoding of the locale in force.
std::string SystemText(std::string_view words);
// The words of a fault in UTF-8: the system's as SystemText gives them, the
// program's own refusals (ReadRefusal, WriteRefusal) as they stand.
std::string FaultText(const std::error_code &fault);

} // namespace shop

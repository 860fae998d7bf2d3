#include "messages.h"

namespace shop::messages {

std::string ErrorDetail(std::string_view where, const DataError &error) {
  std::string detail(where);
  if (error.Line != 0) {
    detail += ", строка " + std::to_string(error.Line);
  }
  if (!error.Reason.empty()) {
    detail += '\n' + error.Reason;
  }
  return detail;
}

std::string ErrorLines(std::string_view where, const DataError &error) {
  return error.Text + '\n' + ErrorDetail(where, error) + '\n';
}

std::string MissingTime(std::int32_t part, std::int32_t machine) {
  return "Не указано время обработки " + std::to_string(part) + " детали на " +
         std::to_string(machine) + " станке.";
}

std::string NegativeTime(std::int32_t part, std::int32_t machine) {
  return "Отрицательное время обработки " + std::to_string(part) +
         " детали на " + std::to_string(machine) + " станке.";
}

std::string BadMachine(std::int32_t part, std::int32_t machine) {
  return "Неверный номер станка " + std::to_string(machine) + " в маршруте " +
         std::to_string(part) + " детали.";
}

std::string NoteText(const ReadingNote &note) {
  // In the order of NoteKind.
  static constexpr const char *Tails[] = {
      ": число после табуляции не прочитано",
      " длиннее 78 знаков: её конец прочитан как отдельная строка",
      ": число прочитано дважды"};
  return "строка " + std::to_string(note.Line) +
         Tails[static_cast<int>(note.Kind)];
}

std::string NoteLines(const std::vector<ReadingNote> &notes) {
  std::string lines;
  for (const ReadingNote &note : notes) {
    lines += NoteText(note) + '\n';
  }
  return lines;
}

} // namespace shop::messages

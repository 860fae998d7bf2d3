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

std::string LowerBoundWitness(const LowerBound &bound) {
  if (bound.Witness == LowerBound::Source::None) {
    return {};
  }
  std::string text =
      (bound.Witness == LowerBound::Source::Part ? "деталь " : "станок ") +
      std::to_string(bound.Index) + ": ";
  for (std::size_t i = 0; i < bound.Terms.size(); ++i) {
    text += (i == 0 ? "" : " + ") + std::to_string(bound.Terms[i]);
  }
  return text;
}

std::string PlanNoSuchOperation(std::int32_t part, std::int32_t step) {
  return "у детали " + std::to_string(part) + " нет операции на шаге " +
         std::to_string(step);
}

std::string PlanRepeated(std::int64_t firstLine) {
  return "эта операция уже есть в строке " + std::to_string(firstLine);
}

std::string PlanWrongMachine(std::int32_t part, std::int32_t step,
                             std::int32_t machine) {
  return "деталь " + std::to_string(part) + " на шаге " + std::to_string(step) +
         " обрабатывается на станке " + std::to_string(machine);
}

std::string PlanNegativeStart(Time start) {
  return "начало раньше нуля: " + std::to_string(start);
}

std::string PlanWrongDuration(std::int64_t duration, std::int32_t part,
                              std::int32_t machine, Time time) {
  return "длительность " + std::to_string(duration) +
         ", а время обработки детали " + std::to_string(part) + " на станке " +
         std::to_string(machine) + " равно " + std::to_string(time);
}

std::string PlanBeforePrevious(Time start, std::int32_t step, Time finish,
                               std::int64_t line) {
  return "начало в " + std::to_string(start) + ", раньше окончания шага " +
         std::to_string(step) + " этой детали в " + std::to_string(finish) +
         " (строка " + std::to_string(line) + ")";
}

std::string PlanOverlap(std::int32_t machine, std::int32_t part, Time finish,
                        std::int64_t line) {
  return "станок " + std::to_string(machine) + " ещё занят деталью " +
         std::to_string(part) + " до " + std::to_string(finish) + " (строка " +
         std::to_string(line) + ")";
}

std::string PlanMissing(std::int32_t part, std::int32_t step,
                        std::int32_t machine) {
  return "нет операции детали " + std::to_string(part) + " на шаге " +
         std::to_string(step) + " (станок " + std::to_string(machine) + ")";
}

std::string PlanProblemLine(const PlanProblem &problem) {
  return problem.Line == 0
             ? problem.Text
             : "строка " + std::to_string(problem.Line) + ": " + problem.Text;
}

std::string OptimumNotProven(Time lowerBound, Time best) {
  return "Оптимальность не доказана: поиск остановлен по времени "
         "(--time-limit). Выведено лучшее найденное расписание; оптимум — от " +
         std::to_string(lowerBound) + " до " + std::to_string(best) + ".";
}

std::string PlanInfeasible(std::size_t faults) {
  return "План невыполним, нарушений: " + std::to_string(faults) + ".";
}

std::string PlanMakespanLine(Time makespan) {
  return "Длительность плана: " + std::to_string(makespan);
}

std::string RuleMakespanLine(Time makespan) {
  return "Длительность расписания по правилу: " + std::to_string(makespan);
}

std::string LowerBoundLine(const LowerBound &bound) {
  std::string line = "Нижняя граница: " + std::to_string(bound.Value);
  if (bound.Witness != LowerBound::Source::None) {
    line += " (" + LowerBoundWitness(bound) + ")";
  }
  return line;
}

std::string OptimumLine(Time lowerBound, Time best, bool proven) {
  if (proven) {
    return "Оптимум: " + std::to_string(best);
  }
  return "Оптимум не доказан: от " + std::to_string(lowerBound) + " до " +
         std::to_string(best);
}

std::string NoteText(const ReadingNote &note) {
  const std::string line = "строка " + std::to_string(note.Line);
  switch (note.Kind) {
  case NoteKind::TabBeforeNumber:
    return line + ": число после табуляции не прочитано";
  case NoteKind::LongLine:
    return line + " длиннее 78 знаков: её конец прочитан как отдельная строка";
  case NoteKind::ReadTwice:
    return line + ": число прочитано дважды";
  case NoteKind::NumbersInComment:
    return line + ": числа после «;» прочитаны как комментарий — разделяйте "
                  "числа пробелами";
  case NoteKind::DecimalComma:
    return line + ": число прочитано только до «,» — пишите целые числа через "
                  "пробел";
  case NoteKind::PartWithoutRoute:
    return line + ": у детали " + std::to_string(note.Part) +
           " есть время обработки, но нет маршрута, и она не запланирована — "
           "укажите её станки после «>»";
  }
  return line;
}

std::string NoteLines(const std::vector<ReadingNote> &notes) {
  std::string lines;
  for (const ReadingNote &note : notes) {
    lines += NoteText(note) + '\n';
  }
  return lines;
}

} // namespace shop::messages

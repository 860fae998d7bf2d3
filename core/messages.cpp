/*
 * Builds the Russian sentences that report data errors, plan faults, bounds, search results,
 * reading notes and refusals to write a format. Each function joins its arguments to fixed wording
 * and keeps no state, so the calls need no order. Larger texts are made from smaller ones:
 * ErrorLines wraps ErrorDetail, LowerBoundLine wraps LowerBoundWitness, which in turn uses
 * Labelled, and NoteLines repeats NoteText. Some functions return whole sentences with a full
 * stop, others lower-case fragments meant to stand after a colon or a line number, so the
 * punctuation of a text depends on where it is put. Only ErrorLines and NoteLines add a final line
 * end; a caller of the others supplies its own.
 */
#include "messages.h"

#include "lower_bound.h"

#include <algorithm>

namespace shop::messages {

std::string ErrorDetail(std::string_view where, const DataError &error) {
  std::string detail(where);
  if (error.Line != 0) {
    detail += ", строка " + std::to_string(error.Line);
  }
  // The line break goes in before the reason, not after the place, so an error without a reason
  // leaves no empty line at the end.
  if (!error.Reason.empty()) {
    detail += '\n' + error.Reason;
  }
  return detail;
}

std::string ErrorLines(std::string_view where, const DataError &error) {
  // With a reason this makes three lines, for example the text, then "plan.txt, строка 7", then
  // the reason; without one it makes two.
  return error.Text + '\n' + ErrorDetail(where, error) + '\n';
}

std::string TextAndReason(const DataError &error) {
  return error.Reason.empty() ? error.Text : error.Text + '\n' + error.Reason;
}

std::string MoreThan(std::size_t bytes) {
  // The division drops any remainder: 16777216 bytes give 16, but one and a half MiB would read as
  // 1. Pass whole MiB only.
  return "больше " + std::to_string(bytes / (1024 * 1024)) + " МиБ";
}

std::string SourceTooLarge(std::string_view reason) {
  // The reason is put in the middle of a sentence whose full stop is added here, so it must be a
  // fragment without one, such as MoreThan returns.
  return "Слишком много исходных данных: " + std::string(reason) + ".";
}

std::string MissingTime(std::int32_t part, std::int32_t machine) {
  return "Не указано время обработки " + std::to_string(part) + " детали на " +
         std::to_string(machine) + " станке.";
}

std::string NegativeTime(std::int32_t part, std::int32_t machine) {
  return "Отрицательное время обработки " + std::to_string(part) +
         " детали на " + std::to_string(machine) + " станке.";
}

// The text names the machine first although the part is the first argument: BadMachine(2, 7)
// speaks of machine 7 in the route of part 2. Both have the same type, so swapped arguments would
// compile unnoticed.
std::string BadMachine(std::int32_t part, std::int32_t machine) {
  return "Неверный номер станка " + std::to_string(machine) + " в маршруте " +
         std::to_string(part) + " детали.";
}

std::string Labelled(std::int64_t number,
                     const std::vector<std::string> &labels) {
  std::string text = std::to_string(number);
  // For number 0 or less the cast wraps to a huge index. That does no harm because the next
  // condition tests number >= 1 and the size before the index is used.
  const auto index = static_cast<std::size_t>(number - 1);
  // A label list that is empty or too short, or an empty label, leaves the bare number, so no
  // empty brackets appear. With labels {"", "Вал"}, 1 gives "1" and 2 gives "2 (Вал)".
  if (number >= 1 && index < labels.size() && !labels[index].empty()) {
    text += " (" + labels[index] + ")";
  }
  return text;
}

// The witness kind picks both the noun and the list of names, so a part is never given a machine's
// label. Index is already 1-based, as Labelled expects. A null named is allowed and gives plain
// numbers.
std::string LowerBoundWitness(const LowerBound &bound, const Instance *named) {
  if (bound.Witness == LowerBound::Source::None) {
    return {};
  }
  const bool part = bound.Witness == LowerBound::Source::Part;
  std::string text = (part ? "деталь " : "станок ") +
                     (named ? Labelled(bound.Index, part ? named->PartNames
                                                         : named->MachineNames)
                            : std::to_string(bound.Index)) +
                     ": ";
  for (std::size_t i = 0; i < bound.Terms.size(); ++i) {
    // The separator goes before every term but the first, so terms 3, 5, 1 read "3 + 5 + 1" and a
    // single term has no plus sign.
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

// The machine here is the one the part's route asks for at this step, not the one the plan gave:
// the text states what would be right.
std::string PlanWrongMachine(std::int32_t part, std::int32_t step,
                             std::int32_t machine) {
  return "деталь " + std::to_string(part) + " на шаге " + std::to_string(step) +
         " обрабатывается на станке " + std::to_string(machine);
}

std::string PlanNegativeStart(Time start) {
  return "начало раньше нуля: " + std::to_string(start);
}

// The first number is the length found in the plan, the last one the time it is compared with;
// swapping them would turn the message round.
std::string PlanWrongDuration(std::int64_t duration, std::int32_t part,
                              std::int32_t machine, Time time) {
  return "длительность " + std::to_string(duration) +
         ", а время обработки детали " + std::to_string(part) + " на станке " +
         std::to_string(machine) + " равно " + std::to_string(time);
}

// Here start belongs to the faulty operation, while step, finish and line describe the earlier
// operation it should have waited for. The faulty operation's own line is put in front by
// PlanProblemLine.
std::string PlanBeforePrevious(Time start, std::int32_t step, Time finish,
                               std::int64_t line) {
  return "начало в " + std::to_string(start) + ", раньше окончания шага " +
         std::to_string(step) + " этой детали в " + std::to_string(finish) +
         " (строка " + std::to_string(line) + ")";
}

// The part, finish and line are those of the operation that still holds the machine, not of the
// one that starts too early.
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

std::string PlanNoHeader() {
  // ScheduleCsvHeader is a string_view, which operator+ does not join to a literal, hence the
  // explicit std::string.
  return "нет заголовка " + std::string(ScheduleCsvHeader);
}

std::string PlanUnreadableRow() {
  return "не пять целых чисел через запятую: " + std::string(ScheduleCsvHeader);
}

std::string PlanProblemLine(const PlanProblem &problem) {
  return problem.Line == 0
             ? problem.Text
             : "строка " + std::to_string(problem.Line) + ": " + problem.Text;
}

std::string SearchProgress(double seconds, std::int64_t best,
                           std::int64_t bound, const std::string &gap) {
  // Works in whole tenths, cut and not rounded: 12.37 becomes 123 and prints as "12.3". Without
  // the clamp, -0.5 would give -5 tenths and print as "0.-5". With 0.0 as the first argument,
  // std::max also turns a NaN into 0.
  const auto tenths = static_cast<std::int64_t>(std::max(0.0, seconds) * 10);
  return "Поиск оптимума: " + std::to_string(tenths / 10) + '.' +
         std::to_string(tenths % 10) + " с, лучшее расписание " +
         std::to_string(best) + ", нижняя граница " + std::to_string(bound) +
         ", разрыв " + gap + " %";
}

std::string SolverKilledBy(int signal) {
  return "Процесс поиска завершён сигналом " + std::to_string(signal) + ".";
}

std::string SolverClaimImpossible(Time makespan, Time least, Time most) {
  return "Поиск оптимума ответил длительностью " + std::to_string(makespan) +
         ", а оптимум может быть только от " + std::to_string(least) + " до " +
         std::to_string(most) + ".";
}

std::string OptimumNotProven(Time lowerBound, Time best) {
  return "Оптимальность не доказана: поиск остановлен по времени "
         "(--time-limit). Выведено лучшее найденное расписание; оптимум — от " +
         std::to_string(lowerBound) + " до " + std::to_string(best) + ".";
}

std::string PlanInfeasible(std::int64_t faults) {
  // The count stands after a colon, so the wording fits any number; in a running sentence the
  // Russian noun would have to agree with it.
  return "План невыполним, нарушений: " + std::to_string(faults) + ".";
}

std::string PlanMoreProblems(std::int64_t faults) {
  return "Ещё нарушений: " + std::to_string(faults);
}

std::string PlanMakespanLine(Time makespan) {
  return "Длительность плана: " + std::to_string(makespan);
}

std::string RuleMakespanLine(Time makespan) {
  return "Длительность расписания по правилу: " + std::to_string(makespan);
}

std::string LowerBoundLine(const LowerBound &bound, const Instance *named) {
  std::string line = "Нижняя граница: " + std::to_string(bound.Value);
  // LowerBoundWitness returns an empty text when there is no witness, which would leave empty
  // brackets after the value.
  if (bound.Witness != LowerBound::Source::None) {
    line += " (" + LowerBoundWitness(bound, named) + ")";
  }
  return line;
}

// When proven is true only best is shown and lowerBound is ignored; otherwise the two are the ends
// of the range, lower first.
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
    return line + " длиннее " + std::to_string(PieceLength) +
           " знаков: её конец прочитан как отдельная строка";
  case NoteKind::ReadTwice:
    return line + ": число прочитано дважды";
  case NoteKind::NumbersInComment:
    return line + ": числа после «;» прочитаны как комментарий — разделяйте "
                  "числа пробелами";
  case NoteKind::DecimalComma:
    return line + ": число прочитано только до «,» — пишите целые числа через "
                  "пробел";
  case NoteKind::LoneMinus:
    return line + ": отдельный «-» пропущен, и числа после него сдвинулись на "
                  "столбец влево — пишите 0 или «-» вплотную к числу";
  case NoteKind::LooksLikeOrLib:
    // The hint concerns the file as a whole, so this is the one case that leaves out the line
    // number.
    return OrLibHint;
  case NoteKind::PartWithoutRoute:
    return line + ": у детали " + std::to_string(note.Part) +
           " есть время обработки, но нет маршрута, и она не запланирована — "
           "укажите её станки после «>»";
  }
  // Reached only by a kind without a case above: the note then still names its line. A new
  // NoteKind needs its own case to say more.
  return line;
}

std::string NoteLines(const std::vector<ReadingNote> &notes) {
  std::string lines;
  for (const ReadingNote &note : notes) {
    lines += NoteText(note) + '\n';
  }
  return lines;
}

namespace {

// The part comes first among the arguments but last in the text: OfOperation(2, 3) gives "3
// операции 2 детали". The form "операции" fits both after a noun and after "в", which lets
// OperationMachineOutside use it too.
std::string OfOperation(std::int32_t part, std::int32_t operation) {
  return std::to_string(operation) + " операции " + std::to_string(part) +
         " детали";
}

std::string NameList(const std::vector<std::string> &names) {
  std::string list;
  for (const std::string &name : names) {
    list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

} // namespace

std::string NotAnInteger(std::string_view word) {
  return "Не целое число «" + std::string(word) + "».";
}

std::string PartCountOutOfRange(std::int64_t parts) {
  // The limits are written into the wording and not taken from a constant, so a change of the
  // accepted range must be repeated here. The same holds for the machine count below.
  return "Число деталей " + std::to_string(parts) +
         " вне допустимого: от 1 до 100000.";
}

std::string MachineCountOutOfRange(std::int64_t machines) {
  return "Число станков " + std::to_string(machines) +
         " вне допустимого: от 1 до 10000.";
}

std::string OperationMissing(std::int32_t part, std::int32_t operation) {
  return "Не указаны станок и время " + OfOperation(part, operation) + ".";
}

std::string OperationTimeMissing(std::int32_t part, std::int32_t operation) {
  return "Не указано время " + OfOperation(part, operation) + ".";
}

std::string OperationMachineMissing(std::int32_t part, std::int32_t operation) {
  return "Не указан станок " + OfOperation(part, operation) + ".";
}

std::string ExtraOperation(std::int32_t part, std::int32_t operation) {
  // Spelled out instead of calling OfOperation, because the operation is the subject here and
  // needs the form "операция".
  return "Лишняя " + std::to_string(operation) + " операция " +
         std::to_string(part) +
         " детали: операций у детали должно быть столько, сколько станков.";
}

std::string ZeroOperationTime(std::int32_t part, std::int32_t operation) {
  return "Нулевое время обработки " + OfOperation(part, operation) + ".";
}

std::string NegativeOperationTime(std::int32_t part, std::int32_t operation) {
  return "Отрицательное время обработки " + OfOperation(part, operation) + ".";
}

std::string OperationTimeTooLarge(std::int32_t part, std::int32_t operation) {
  return "Слишком большое время обработки " + OfOperation(part, operation) +
         ": больше 2147483647.";
}

std::string OperationMachineOutside(std::int32_t part, std::int32_t operation,
                                    std::int64_t machine, std::int64_t first,
                                    std::int64_t last) {
  return "Неверный номер станка " + std::to_string(machine) + " в " +
         OfOperation(part, operation) + ": станки от " + std::to_string(first) +
         " до " + std::to_string(last) + ".";
}

namespace {

// "Нет строки", what row, then whose.
std::string MissingRow(std::string_view what, std::int32_t part) {
  // No space is added after what, so a non-empty one must end with its own: "времён " gives "Нет
  // строки времён 3 детали.", while "" gives "Нет строки 3 детали."
  return "Нет строки " + std::string(what) + std::to_string(part) + " детали.";
}

} // namespace

std::string MissingPartRow(std::int32_t part) { return MissingRow("", part); }

std::string MissingTimesRow(std::int32_t part) {
  return MissingRow("времён ", part);
}

std::string MissingMachinesRow(std::int32_t part) {
  return MissingRow("станков ", part);
}

std::string SeveralInstances(const std::vector<std::string> &names) {
  return "В файле несколько задач: " + NameList(names) +
         ". Укажите, какую открыть (--instance ИМЯ).";
}

std::string NoSuchInstance(std::string_view name,
                           const std::vector<std::string> &names) {
  std::string text = "В файле нет задачи «" + std::string(name) + "».";
  // With no names to offer, the second sentence is left out, as it would end in an empty list.
  if (!names.empty()) {
    text += " Задачи в файле: " + NameList(names) + ".";
  }
  return text;
}

std::string JsonSyntax(std::string_view detail) {
  return "Ошибка в записи JSON: " + std::string(detail) + ".";
}

std::string JsonMissingMember(std::string_view member) {
  return "В файле JSON нет «" + std::string(member) + "».";
}

std::string JsonNotMatrix(std::string_view member) {
  return "«" + std::string(member) +
         "» должен быть массивом строк по деталям, каждая — массив целых "
         "чисел.";
}

std::string JsonNotInteger(std::string_view member) {
  return "«" + std::string(member) + "» должно быть целым числом.";
}

std::string JsonRowCounts(std::size_t durations, std::size_t machines) {
  return "В «duration_matrix» строк " + std::to_string(durations) +
         ", а в «machines_matrix» " + std::to_string(machines) +
         ": по строке на деталь в каждой.";
}

// The reason follows a colon and gets its full stop here, so it must be a lower-case fragment
// without one. The functions after this one return such fragments, and the "в нём" in some of them
// refers back to the format named here.
std::string CannotWrite(std::string_view format, std::string_view reason) {
  return "Задачу нельзя записать в формате " + std::string(format) + ": " +
         std::string(reason) + ".";
}

std::string NativeTooMany(std::string_view what, std::int64_t count) {
  return "в нём не больше 9 " + std::string(what) + ", а в задаче " +
         std::to_string(count);
}

std::string NativeLineTooLong(std::string_view line) {
  return "числа строки должны уместиться в её первые 78 знаков, а " +
         std::string(line) + " длиннее";
}

std::string TimeAboveNative(std::int32_t part, std::int32_t machine) {
  return "время обработки " + std::to_string(part) + " детали на " +
         std::to_string(machine) + " станке больше 2147483647";
}

std::string TwoTimesOnMachine(std::int32_t part, std::int32_t machine) {
  return "у " + std::to_string(part) + " детали два разных времени на " +
         std::to_string(machine) +
         " станке, а в таблице времён для них одна клетка";
}

std::string RouteNotOfMachineCount(std::int32_t part, std::int64_t operations,
                                   std::int32_t machines) {
  return "в нём у каждой детали столько операций, сколько станков (" +
         std::to_string(machines) + "), а у " + std::to_string(part) +
         " детали их " + std::to_string(operations);
}

} // namespace shop::messages

namespace shop::messages {

namespace {

std::string PartAndMachine(PartOnMachine op) {
  return "деталь " + std::to_string(op.Part) + " на станке " +
         std::to_string(op.Machine);
}

} // namespace

// The first operation is repeated at the end to close the circle, so shown must hold at least one:
// front() of an empty vector is undefined. With A and B shown of a count of 5 the text runs "A → B
// → … → A."; with a count of 2 the dots are left out.
std::string EditCircle(const std::vector<PartOnMachine> &shown,
                       std::size_t count) {
  std::string text = "Так нельзя: операции ждали бы друг друга по кругу: ";
  for (const PartOnMachine &op : shown) {
    text += PartAndMachine(op) + " → ";
  }
  if (count > shown.size()) {
    text += "… → ";
  }
  return text + PartAndMachine(shown.front()) + ".";
}

std::string PinNotKept(PartOnMachine pinned, Time pin, Time earliest,
                       bool route, PartOnMachine cause) {
  std::string text = "Начало не удержать: " + PartAndMachine(pinned) +
                     " закреплена на " + std::to_string(pin) +
                     ", а начать её можно не раньше " +
                     std::to_string(earliest) + ": до тех пор ";
  // Both endings name the same cause but from different sides: with route set, its part is still
  // being processed on a machine; otherwise its machine is still busy with a part. A wrong flag
  // would give a fluent but false reason.
  if (route) {
    return text + "деталь " + std::to_string(cause.Part) +
           " обрабатывается на станке " + std::to_string(cause.Machine) + ".";
  }
  return text + "станок " + std::to_string(cause.Machine) + " занят деталью " +
         std::to_string(cause.Part) + ".";
}

} // namespace shop::messages

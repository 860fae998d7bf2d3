// The texts the core hands to its callers, exactly as the user sees them.
#pragma once

#include "shop_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shop {
struct LowerBound; // lower_bound.h
} // namespace shop

namespace shop::messages {

// Where a data error lies when the program cannot find its own file, beside
// which the data file lies: in the place of the data file's path.
inline constexpr const char *NoProgramLocation =
    "Не удалось определить расположение программы";

// What follows a data error's text, in its box and on standard error: where
// (the data file's path, or NoProgramLocation) with ", строка N" for a fault
// on a line, then the system's reason, if any, on a line of its own.
std::string ErrorDetail(std::string_view where, const DataError &error);
// A data error for standard error: its text, then ErrorDetail, each ending
// its line.
std::string ErrorLines(std::string_view where, const DataError &error);
// An error of no data file (the optimum's): its text, then the reason, if
// any, on a line of its own; no line end.
std::string TextAndReason(const DataError &error);

inline constexpr const char *FileNotFound =
    "Файл с исходными данными не найден";
// FileNotFound's reason for a FIFO, a device or a socket: reading one could
// wait or run for ever.
inline constexpr const char *NotARegularFile = "не обычный файл";
// More than bytes, a whole number of MiB: "больше 16 МиБ", why a file that
// runs on past shop::MaxReadBytes is not read.
std::string MoreThan(std::size_t bytes);
// Data not read for reason, the refusal's words: "Слишком много исходных
// данных: больше 16 МиБ."
std::string SourceTooLarge(std::string_view reason);
// Where the data were read from when they came on standard input: in the
// place of the data file's path.
inline constexpr const char *StandardInput = "стандартный ввод";
// The same for data pasted in the window.
inline constexpr const char *Clipboard = "буфер обмена";
// A paste of nothing but blanks, or of no text at all (an image): an empty
// text reads as a shop of no parts, which is never what was meant.
inline constexpr const char *NothingPasted =
    "В буфере обмена нет текста с данными";
// Why a module of the program is not loaded: its file is not the one built
// with the program, or others could have changed it.
inline constexpr const char *ModuleOfAnotherUser =
    "владелец файла — другой пользователь";
inline constexpr const char *ModuleWritableByOthers =
    "файл могут изменить другие пользователи";
inline constexpr const char *ModuleNotOfThisBuild =
    "файл повреждён или собран не с этой программой";

inline constexpr const char *TooManyParts = "Слишком много деталей";
inline constexpr const char *TooManyOperations = "Слишком много операций";
inline constexpr const char *TimeTooLarge = "Слишком большое время обработки";
// A number read that a 32-bit signed integer cannot hold.
inline constexpr const char *NumberTooLarge =
    "Слишком большое число в исходных данных.";

// The reasons of the file writer's refusals (shop::WriteRefusal).
inline constexpr const char *ForeignLink =
    "символическая ссылка другого пользователя";
inline constexpr const char *KeptFile = "это файл с исходными данными";

// part and machine are 1-based, as the user numbers them, and always in
// this order, whatever order the text names them in.
std::string MissingTime(std::int32_t part, std::int32_t machine);
std::string NegativeTime(std::int32_t part, std::int32_t machine);
std::string BadMachine(std::int32_t part, std::int32_t machine);

// The columns of the schedule's table for people and spreadsheets: part,
// route step, machine, start, finish, length.
inline constexpr const char *ScheduleColumns[] = {
    "Деталь", "Шаг", "Станок", "Начало", "Окончание", "Длительность"};
// A part or machine, numbered from 1, as the window names it: "2", or
// with the label labels give it (one per part or machine, or none) "2
// (Вал)".
std::string Labelled(std::int64_t number,
                     const std::vector<std::string> &labels);
// What gives a lower bound and its terms: "деталь 2: 3 + 5 + 1", "станок
// 3: 5 + 40 + 7" (head, load, tail); empty without operations. With
// named, the part or machine with the label it gives it, if any: "деталь 2
// (Вал): 3 + 5 + 1".
std::string LowerBoundWitness(const LowerBound &bound,
                              const Instance *named = nullptr);

// The header line of the schedule's CSV (--print, --optimal, a plan), and
// the first columns of the critical path's, without a line end.
inline constexpr std::string_view ScheduleCsvHeader =
    "part,step,machine,start,finish";

// A plan's faults (plan_check.h), each as PlanProblemLine shows it. part,
// step and machine are 1-based.
std::string PlanNoHeader();
std::string PlanUnreadableRow();
std::string PlanNoSuchOperation(std::int32_t part, std::int32_t step);
std::string PlanRepeated(std::int64_t firstLine);
std::string PlanWrongMachine(std::int32_t part, std::int32_t step,
                             std::int32_t machine);
std::string PlanNegativeStart(Time start);
std::string PlanWrongDuration(std::int64_t duration, std::int32_t part,
                              std::int32_t machine, Time time);
std::string PlanBeforePrevious(Time start, std::int32_t step, Time finish,
                               std::int64_t line);
std::string PlanOverlap(std::int32_t machine, std::int32_t part, Time finish,
                        std::int64_t line);
std::string PlanMissing(std::int32_t part, std::int32_t step,
                        std::int32_t machine);
// "строка N: " and the text, or the text alone for a fault on no line.
std::string PlanProblemLine(const PlanProblem &problem);

// When the optimum cannot be had; the reason follows on a line of its own.
inline constexpr const char *SolverUnavailable =
    "Не удалось загрузить модуль поиска оптимального расписания.";
inline constexpr const char *SolverFailed =
    "Поиск оптимального расписания не удался.";
// The solver's schedule failed the check: a fault of the program's own.
inline constexpr const char *SolverScheduleInfeasible =
    "Расписание, найденное при поиске оптимума, не прошло проверку.";

// The search for the optimum as it goes: seconds since it began, the best
// makespan so far, the bound proven so far and the gap between them in
// percent ("1.6").
std::string SearchProgress(double seconds, std::int64_t best,
                           std::int64_t bound, const std::string &gap);

// An instance whose times the solver's integers cannot hold.
inline constexpr const char *TooLargeForSolver =
    "Поиск оптимального расписания невозможен: времена расписания слишком "
    "велики для модуля поиска.";
// Why a search in its child process gave no answer: it ran a grace second
// past its time limit and was ended, or a signal ended it.
inline constexpr const char *SolverOverTime =
    "Поиск оптимума не закончился за отведённое время и остановлен.";
std::string SolverKilledBy(int signal);
inline constexpr const char *SolverNoAnswer =
    "Процесс поиска завершился без ответа.";
// A search whose answer contradicts what is known: a makespan of makespan
// where the optimum can only lie from least to most.
std::string SolverClaimImpossible(Time makespan, Time least, Time most);

// What --optimal says on standard error when the time limit ended the
// search first.
std::string OptimumNotProven(Time lowerBound, Time best);

// What --check says after the plan's faults.
inline constexpr const char *PlanNotRead = "Не удалось прочитать план";
inline constexpr const char *PlanFeasible = "План выполним.";
std::string PlanInfeasible(std::int64_t faults);
// After the faults written out, those left out.
std::string PlanMoreProblems(std::int64_t faults);
std::string PlanMakespanLine(Time makespan);
std::string RuleMakespanLine(Time makespan);
std::string LowerBoundLine(const LowerBound &bound,
                           const Instance *named = nullptr);
// The optimum, best, when proven; else the range it lies in.
std::string OptimumLine(Time lowerBound, Time best, bool proven);

// One reading note, with its line: "строка 7: ...".
std::string NoteText(const ReadingNote &note);
// The notes for standard error: NoteText each, a line each.
std::string NoteLines(const std::vector<ReadingNote> &notes);

// The formats other than the bundled one (formats/format.h). part and
// operation are 1-based: the operation's place in the part's route.
inline constexpr const char *OrLibHint =
    "Похоже на формат OR-Library: откройте файл с --format orlib или "
    "выберите этот тип файла в окне открытия";
std::string NotAnInteger(std::string_view word);
std::string PartCountOutOfRange(std::int64_t parts);
std::string MachineCountOutOfRange(std::int64_t machines);
inline constexpr const char *TooManyOperationsInAll =
    "Слишком много операций: больше 10000000.";
std::string OperationMissing(std::int32_t part, std::int32_t operation);
std::string OperationTimeMissing(std::int32_t part, std::int32_t operation);
std::string OperationMachineMissing(std::int32_t part, std::int32_t operation);
std::string ExtraOperation(std::int32_t part, std::int32_t operation);
std::string ZeroOperationTime(std::int32_t part, std::int32_t operation);
std::string NegativeOperationTime(std::int32_t part, std::int32_t operation);
std::string OperationTimeTooLarge(std::int32_t part, std::int32_t operation);
std::string OperationMachineOutside(std::int32_t part, std::int32_t operation,
                                    std::int64_t machine, std::int64_t first,
                                    std::int64_t last);
std::string MissingPartRow(std::int32_t part);
std::string MissingTimesRow(std::int32_t part);
std::string MissingMachinesRow(std::int32_t part);
inline constexpr const char *ExtraLine =
    "Лишняя строка после данных всех деталей.";
inline constexpr const char *NoSizeLine =
    "Не найдена строка с числом деталей и числом станков: два целых числа.";
// An OR-Library collection: its instances' names, as the file gives them.
std::string SeveralInstances(const std::vector<std::string> &names);
std::string NoSuchInstance(std::string_view name,
                           const std::vector<std::string> &names);
inline constexpr const char *NoTaillardHeader =
    "Нет строки заголовка «Nb of jobs, Nb of Machines, Time seed, Machine "
    "seed, Upper bound, Lower bound».";
inline constexpr const char *NoTaillardNumbers =
    "После заголовка нужна строка из шести целых чисел: число деталей, число "
    "станков, два начальных числа генератора, верхняя и нижняя границы.";
inline constexpr const char *NoTimesLine = "Нет строки «Times».";
inline constexpr const char *NoMachinesLine = "Нет строки «Machines».";
inline constexpr const char *SecondTaillardInstance =
    "В файле больше одной задачи в формате Тайяра: оставьте в файле одну.";
// detail: what the JSON reader expected or found, "ожидалось «:»".
std::string JsonSyntax(std::string_view detail);
inline constexpr const char *JsonNotAnObject =
    "В файле JSON нужен объект { … } с «duration_matrix» и «machines_matrix».";
std::string JsonMissingMember(std::string_view member);
std::string JsonNotMatrix(std::string_view member);
std::string JsonNotInteger(std::string_view member);
inline constexpr const char *JsonNameNotString =
    "Имя задачи «name» должно быть строкой.";
std::string JsonRowCounts(std::size_t durations, std::size_t machines);
inline constexpr const char *NoRouteMark =
    "Нет строки «>» между временами обработки и маршрутами.";
inline constexpr const char *SecondRouteMark =
    "Вторая строка «>»: маршруты уже начались выше.";
inline constexpr const char *UnclosedQuote =
    "Кавычка в клетке таблицы не закрыта до конца строки.";
// Why an instance is not written in a format: its name, then the reason.
std::string CannotWrite(std::string_view format, std::string_view reason);
std::string NativeTooMany(std::string_view what, std::int64_t count);
std::string NativeLineTooLong(std::string_view line);
std::string TimeAboveNative(std::int32_t part, std::int32_t machine);
std::string TwoTimesOnMachine(std::int32_t part, std::int32_t machine);
std::string RouteNotOfMachineCount(std::int32_t part, std::int64_t operations,
                                   std::int32_t machines);
inline constexpr const char *NoParts = "в задаче нет деталей";
inline constexpr const char *NoMachines = "в задаче нет станков";
inline constexpr const char *NameWithLineBreak =
    "имя задачи, детали или станка занимает больше одной строки";
inline constexpr const char *NameWithEdgeBlanks =
    "имя задачи начинается или кончается пробелом";

} // namespace shop::messages

namespace shop::messages {

// Why a change of a plan by hand (edited_plan.h) is refused. Part and
// machine 1-based.
struct PartOnMachine {
  std::int32_t Part = 0;
  std::int32_t Machine = 0;
};
// Operations that would wait for each other in a circle, each for the one
// before it and the first for the last: the first shown of count.
std::string EditCircle(const std::vector<PartOnMachine> &shown,
                       std::size_t count);
// A pinned operation that could start at earliest only, waiting for its
// part's previous operation (route) or its machine's (cause).
std::string PinNotKept(PartOnMachine pinned, Time pin, Time earliest,
                       bool route, PartOnMachine cause);
inline constexpr const char *EditBeyondHorizon =
    "Так расписание не уложилось бы в допустимое время.";

} // namespace shop::messages

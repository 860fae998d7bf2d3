// Every text the window shows, in one place.
#pragma once

namespace ui::texts {

inline constexpr const char *ApplicationName = "Алгоритм 5";
inline constexpr const char *DesktopFileName = "algorithm5";
inline constexpr const char *MainCaption =
    "Минимизация времени обработки - алгоритм 5";

inline constexpr const char *DataErrorCaption = "Ошибка в исходных данных";
// Appended to the data file's path for an error found on a line; %1 is the
// 1-based line number.
inline constexpr const char *OnLine = ", строка %1";
// Instead of the data file's path when the program's own file, beside which
// the data file lies, cannot be found; the system's reason follows.
inline constexpr const char *NoProgramLocation =
    "Не удалось определить расположение программы";

inline constexpr const char *ResultFileName = "Optim_5.txt";
inline constexpr const char *ResultErrorCaption = "Результат не сохранён";
inline constexpr const char *ResultNotWritten =
    "Не удалось записать файл результата.";
inline constexpr const char *ResultIsSource =
    "Файл результата совпадает с файлом исходных данных. Он не перезаписан, "
    "чтобы не потерять исходные данные.";

// The chart, for screen readers: its name, and a description that starts
// with ChartSummary and then has a line per machine, MachineOperations with
// the machine's number and its OperationSpan texts, each for a part, its
// start and its finish, joined by OperationSeparator.
inline constexpr const char *ChartName = "Диаграмма Ганта";
inline constexpr const char *MachineOperations = "Станок %1: %2";
inline constexpr const char *OperationSpan = "деталь %1 с %2 до %3";
inline constexpr const char *OperationSeparator = ", ";

// The details shown on hover. Over a bar: the part, the machine, the step
// of the part's route, the start, the finish and the length.
inline constexpr const char *BarDetails = "Деталь %1, станок %2\n"
                                          "Шаг маршрута: %3\n"
                                          "Начало: %4\n"
                                          "Окончание: %5\n"
                                          "Длительность: %6";
// Over a machine's number: the machine, its busy time and its idle time up
// to the makespan.
inline constexpr const char *MachineDetails = "Станок %1\n"
                                              "В работе: %2\n"
                                              "Простой: %3";
// Elsewhere: the makespan and the number of operations.
inline constexpr const char *ChartSummary = "Длительность расписания: %1\n"
                                            "Операций: %2";
inline constexpr const char *NoOperations = "В расписании нет операций";

} // namespace ui::texts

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

} // namespace ui::texts

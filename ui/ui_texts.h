// Every text the window shows, in one place.
#pragma once

namespace ui::texts {

inline constexpr const char *ApplicationName = "Алгоритм 5";
inline constexpr const char *DesktopFileName = "algorithm5";
inline constexpr const char *MainCaption =
    "Минимизация времени обработки - алгоритм 5";

inline constexpr const char *DataErrorCaption = "Ошибка в исходных данных";

inline constexpr const char *ResultFileName = "Optim_5.txt";
inline constexpr const char *ResultErrorCaption = "Результат не сохранён";
inline constexpr const char *ResultNotWritten =
    "Не удалось записать файл результата.";
inline constexpr const char *ResultIsSource =
    "Файл результата совпадает с файлом исходных данных. Он не перезаписан, "
    "чтобы не потерять исходные данные.";

} // namespace ui::texts

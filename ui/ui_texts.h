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

// The chart's commands, in its context menu.
inline constexpr const char *CopyChart = "Копировать диаграмму";
inline constexpr const char *SaveChartAs = "Сохранить диаграмму как…";
inline constexpr const char *PrintChart = "Печать…";
inline constexpr const char *SaveScheduleAs = "Сохранить расписание как…";
inline constexpr const char *ReloadData = "Обновить данные";
inline constexpr const char *CloseWindow = "Закрыть";

// The dialogs of those commands.
inline constexpr const char *SaveChartCaption = "Сохранить диаграмму";
inline constexpr const char *SaveScheduleCaption = "Сохранить расписание";
inline constexpr const char *PrintCaption = "Печать диаграммы";
inline constexpr const char *PngFilter = "Изображение PNG (*.png)";
inline constexpr const char *SvgFilter = "Рисунок SVG (*.svg)";
inline constexpr const char *PdfFilter = "Документ PDF (*.pdf)";
inline constexpr const char *CsvFilter = "Таблица CSV (*.csv)";
inline constexpr const char *DialogLookIn = "Папка:";
inline constexpr const char *DialogFileName = "Имя файла:";
inline constexpr const char *DialogFileType = "Тип файла:";
inline constexpr const char *DialogSave = "Сохранить";
inline constexpr const char *DialogOk = "ОК";
inline constexpr const char *DialogCancel = "Отмена";
inline constexpr const char *SizeDialogCaption = "Размер диаграммы";
inline constexpr const char *SizeWidth = "Ширина:";
inline constexpr const char *SizeHeight = "Высота:";
inline constexpr const char *PixelsSuffix = " пикс.";

// Without the module for SVG and printing beside the program; the
// system's reason follows.
inline constexpr const char *PaperUnavailableCaption = "Модуль не загружен";
inline constexpr const char *PaperUnavailable =
    "Не удалось загрузить модуль для SVG и печати.";

inline constexpr const char *SaveErrorCaption = "Файл не сохранён";
inline constexpr const char *SaveFailed = "Не удалось сохранить файл.";
inline constexpr const char *UnknownChartFormat =
    "Формат диаграммы определяется по расширению имени файла: .png, .svg "
    "или .pdf.";

} // namespace ui::texts

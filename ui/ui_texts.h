// Every text the window and the command line show, in one place.
#pragma once

#include <QString>

#include <string>

#include <string>

namespace ui {

// A text of this file as Qt shows it.
inline QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

// A figure of the core's tables ("84.2", a range "0.0..5.8") as a Russian
// reader writes it: "84,2", "0,0–5,8".
inline QString Decimal(const std::string &figure) {
  return QString::fromStdString(figure)
      .replace(QStringLiteral(".."), QStringLiteral("–"))
      .replace(u'.', u',');
}

// A path, the system's bytes up to the system's calls, as Qt shows it: any
// bytes that are not UTF-8 as replacement characters.
inline QString PathText(const std::string &path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace ui

namespace ui::texts {

inline constexpr const char *ApplicationName = "Алгоритм 5";
inline constexpr const char *DesktopFileName = "algorithm5";
inline constexpr const char *MainCaption =
    "Минимизация времени обработки - алгоритм 5";

inline constexpr const char *DataErrorCaption = "Ошибка в исходных данных";

// Before the chart of a data file whose notes say that numbers were not read
// or were read otherwise than written: its first MisreadNotesShown notes,
// then how many more (MoreNotesAtLeast where the notes stopped at their
// cap), and the advice under them.
inline constexpr const char *MisreadCaption =
    "Исходные данные прочитаны не полностью";
inline constexpr int MisreadNotesShown = 10;
inline constexpr const char *MoreNotes = "Ещё замечаний: %1";
inline constexpr const char *MoreNotesAtLeast = "Ещё замечаний: не меньше %1";
inline constexpr const char *MisreadAdvice =
    "Разделяйте числа пробелами, а не табуляцией, «;» или «,», пишите только "
    "целые числа и держите числа строки в её первых %1 знаках. Диаграмма "
    "построена по тому, что прочитано.";

// The box's caption when the result file at close was not written; the
// text is that of any file not written, as for the saves.
inline constexpr const char *ResultErrorCaption = "Результат не сохранён";

// The chart's commands, in its context menu.
inline constexpr const char *OpenFile = "Открыть…";
inline constexpr const char *RecentFiles = "Недавние файлы";
// The example files installed with the program, each by its file's name,
// in the menu's order.
inline constexpr const char *Examples = "Примеры";
inline constexpr struct {
  const char *File;
  const char *Title;
} ExampleFiles[] = {
    {"ft06.txt", "Фишер и Томпсон 6 × 6: правило 67, оптимум 55"},
    {"far_from_optimal.txt", "Правило далеко от оптимума: 60 против 35"},
    {"week.txt", "Неделя планировщика: 41 час против 40"}};
inline constexpr const char *PasteData = "Вставить данные";
inline constexpr const char *CopyChart = "Копировать диаграмму";
inline constexpr const char *SaveChartAs = "Сохранить диаграмму как…";
inline constexpr const char *PrintChart = "Печать…";
inline constexpr const char *SaveScheduleAs = "Сохранить расписание как…";
inline constexpr const char *ShowSteps = "Пошагово…";
inline constexpr const char *ShowCriticalPath = "Показать критический путь";
inline constexpr const char *ScheduleQuality = "Качество расписания…";
inline constexpr const char *ReloadData = "Обновить данные";
inline constexpr const char *CloseWindow = "Закрыть";
// The readable view's commands: the view itself, its zoom of the time axis,
// and, in the optimal chart's window, the rule's time span for both.
inline constexpr const char *ReadableView = "Наглядный вид";
inline constexpr const char *ZoomIn = "Крупнее";
inline constexpr const char *ZoomOut = "Мельче";
inline constexpr const char *FitToWindow = "По размеру окна";
inline constexpr const char *CommonTimeScale = "Одна шкала времени";
// The readable view's legend, when not every part fits: how many are left.
inline constexpr const char *LegendMore = "и ещё %1";
// The readable view on paper: its title line begins with which schedule
// it is, and a schedule of several pages numbers them.
inline constexpr const char *RuleSchedule = "Расписание по правилу";
inline constexpr const char *OptimalSchedule = "Оптимальное расписание";
inline constexpr const char *PageOf = "стр. %1 из %2";
// The print dialog's choice of pages across for the readable view.
inline constexpr const char *PagesAcross = "Страниц в ширину:";
inline constexpr const char *PagesByScale = "по масштабу окна";

// The dialogs of those commands.
inline constexpr const char *OpenCaption = "Открыть файл данных";
inline constexpr const char *DataFilter = "Данные (*.txt)";
// One filter per format after the program's own, in Format's order.
inline constexpr const char *OrLibFilter = "Задача OR-Library (*.txt)";
inline constexpr const char *TaillardFilter = "Задача в формате Тайяра (*.txt)";
inline constexpr const char *JsonFilter = "Задача JSON (*.json)";
inline constexpr const char *TableFilter =
    "Таблица с разделителями (*.txt *.csv *.tsv)";
inline constexpr const char *AllFilesFilter = "Все файлы (*)";
inline constexpr const char *SaveChartCaption = "Сохранить диаграмму";
inline constexpr const char *SaveScheduleCaption = "Сохранить расписание";
inline constexpr const char *PrintCaption = "Печать диаграммы";
inline constexpr const char *PngFilter = "Изображение PNG (*.png)";
inline constexpr const char *SvgFilter = "Рисунок SVG (*.svg)";
inline constexpr const char *PdfFilter = "Документ PDF (*.pdf)";
inline constexpr const char *CsvFilter = "Таблица CSV (*.csv)";
// The same table with ";" between its fields and a header in Russian, for
// spreadsheets of a Russian locale.
inline constexpr const char *SheetFilter =
    "Таблица CSV для электронных таблиц, через «;» (*.csv)";
inline constexpr const char *DialogLookIn = "Папка:";
inline constexpr const char *DialogFileName = "Имя файла:";
inline constexpr const char *DialogFileType = "Тип файла:";
inline constexpr const char *DialogSave = "Сохранить";
inline constexpr const char *DialogOpen = "Открыть";
inline constexpr const char *DialogOk = "ОК";
inline constexpr const char *DialogCancel = "Отмена";
inline constexpr const char *SizeDialogCaption = "Размер диаграммы";
inline constexpr const char *SizeWidth = "Ширина:";
inline constexpr const char *SizeHeight = "Высота:";
inline constexpr const char *PixelsSuffix = " пикс.";
// The print dialog's tab of the chart's own options.
inline constexpr const char *PrintOptionsTab = "Диаграмма";
inline constexpr const char *PrintColours = "Цвета:";
inline constexpr const char *EconomyColours =
    "экономный (белый фон, чёрные линии и текст)";

// Without the module for SVG and printing beside the program; the
// system's reason follows.
inline constexpr const char *PaperUnavailableCaption = "Модуль не загружен";
inline constexpr const char *PaperUnavailable =
    "Не удалось загрузить модуль для SVG и печати.";

inline constexpr const char *SaveErrorCaption = "Файл не сохранён";
// Why a file was not written, the result file or one saved (WhyNotWritten):
// the system's failure, with its reason under it, or a refusal.
inline constexpr const char *WriteFailed = "Не удалось сохранить файл.";
inline constexpr const char *WriteIsSource =
    "Это файл исходных данных. Он не перезаписан, чтобы не потерять исходные "
    "данные.";
inline constexpr const char *WriteIsForeignLink =
    "Файл — символическая ссылка другого пользователя. По ней ничего не "
    "записано.";
// Asked before a file is written in place (it has another name, another
// owner or a group the user may not give it, or its folder takes no new
// files), under the command's caption.
inline constexpr const char *SaveInPlace =
    "Этот файл можно записать только поверх старого: если запись прервётся, "
    "его прежнее содержимое будет потеряно. Записать?";
inline constexpr const char *UnknownChartFormat =
    "Формат диаграммы определяется по расширению имени файла: .png, .svg "
    "или .pdf.";

// The command line's. %1 is the program's file name as it was started.
inline constexpr const char *ProgramDescription =
    "Строит расписание работы цеха по одному правилу и показывает его\n"
    "диаграммой Ганта. Данные берёт из файла рядом с программой (её имя\n"
    "с расширением .txt) или из указанного файла; при закрытии окна\n"
    "записывает Optim_5.txt в текущую папку.";
// The rule the schedule is made by, in words: in the help after the
// description, and in the chart's summary.
inline constexpr const char *RuleInWords =
    "Правило: ключ детали — порядковый номер её самой длинной операции\n"
    "(первой из равных) среди операций её маршрута; шаги без операции не\n"
    "считаются. В каждый момент свободные детали встают в очередь станка,\n"
    "которого ждут: сначала деталь с большим ключом, при равном ключе — с\n"
    "более короткой текущей операцией, при равных ключе и времени — с\n"
    "меньшим номером. Очередь обслуживается в порядке прихода: свободный\n"
    "станок начинает первую деталь своей очереди.";
inline constexpr const char *HelpOption = "Показать эту справку.";
inline constexpr const char *VersionOption = "Показать версию программы.";
inline constexpr const char *PrintOption =
    "Не открывать окно, а вывести расписание в стандартный вывод таблицей CSV "
    "(%1). Optim_5.txt не записывается.";
inline constexpr const char *TraceOption =
    "Не открывать окно, а вывести ход построения расписания, событие за "
    "событием, в стандартный вывод таблицей CSV "
    "(time,event,machine,part,step,key,duration,queue).";
inline constexpr const char *CriticalPathOption =
    "Не открывать окно, а вывести критический путь расписания, цепочку "
    "операций от 0 до его конца, в стандартный вывод таблицей CSV "
    "(%1,link).";
inline constexpr const char *OptimalOption =
    "Не открывать окно, а найти оптимальное расписание и вывести его так же, "
    "как --print. Код выхода 3, если время поиска истекло раньше, чем "
    "оптимальность доказана.";
inline constexpr const char *SummaryOption =
    "Вывести показатели расписания таблицей CSV (figure,value): длительность "
    "по правилу, нижнюю границу, оптимум, разрыв, работу и простой станков.";
inline constexpr const char *CheckOption =
    "Проверить план из файла CSV в виде вывода --print по исходным данным и "
    "сравнить его с правилом, нижней границей и оптимумом. Код выхода 1, если "
    "план невыполним или не прочитан.";
inline constexpr const char *CheckValue = "план";
inline constexpr const char *FormatOption =
    "Формат файла с исходными данными: native (свой формат программы, по "
    "умолчанию), orlib (текст OR-Library), taillard (формат Тайяра), json "
    "(duration_matrix и machines_matrix) или table (таблица с разделителями "
    "— табуляцией, «;» или «,»).";
inline constexpr const char *FormatValue = "формат";
inline constexpr const char *InstanceOption =
    "Задача с этим именем из файла OR-Library, в котором их несколько.";
inline constexpr const char *InstanceValue = "имя";
inline constexpr const char *ConvertOption =
    "Не открывать окно, а вывести задачу в другом формате (те же имена, что "
    "у --format) в стандартный вывод.";
// %1 is the name given.
inline constexpr const char *UnknownFormat =
    "Неизвестный формат «%1»: укажите native, orlib, taillard, json или "
    "table.";
inline constexpr const char *TimeLimitOption =
    "Искать оптимум не дольше стольких секунд (по умолчанию %1).";
inline constexpr const char *TimeLimitValue = "секунды";
inline constexpr const char *ThreadsOption =
    "Искать оптимум на стольких потоках (по умолчанию — по числу ядер "
    "процессора).";
inline constexpr const char *ThreadsValue = "число";
inline constexpr const char *MachineProgressOption =
    "Ход поиска оптимума — в стандартный поток ошибок строками для "
    "программ: «progress СЕКУНДЫ ЛУЧШЕЕ ГРАНИЦА» и, когда лучшее расписание "
    "меняется, начала всех операций по порядку деталей и их маршрутов.";
inline constexpr const char *FileArgument = "файл";
inline constexpr const char *FileSyntax = "[файл]";
inline constexpr const char *FileDescription =
    "Файл с исходными данными вместо файла рядом с программой; «-» — "
    "стандартный ввод.";
inline constexpr const char *TooManyFiles =
    "Указано больше одного файла с исходными данными.";
// Of --print, --trace, --critical-path, --optimal, --summary, --check,
// --convert and --compare-rules.
inline constexpr const char *TwoTables =
    "Параметры --print, --trace, --critical-path, --optimal, --summary, "
    "--check, --convert и --compare-rules не указываются вместе.";
inline constexpr const char *CompareRulesOption =
    "Не открывать окно, а сравнить правила: вывести таблицей CSV для каждого "
    "(правило программы первым) его имя (rule), длительность расписания "
    "(makespan) и её разрыв в процентах с нижней границей "
    "(gap_to_bound_percent) и с оптимумом (gap_to_optimum_percent; поиск не "
    "дольше --time-limit).";
inline constexpr const char *RuleOption =
    "Строить расписание для --print, --trace, --critical-path, --summary и "
    "--check по другому правилу: algorithm5 (правило программы, по "
    "умолчанию), spt, lpt, mwkr, lwkr, mopnr, fifo или random.";
inline constexpr const char *RuleValue = "правило";
// --rule beside the window or a report it does not change.
inline constexpr const char *RuleWithoutReport =
    "Параметр --rule указывается только с --print, --trace, "
    "--critical-path, --summary или --check.";
// %1 is the name given.
inline constexpr const char *UnknownRule =
    "Неизвестное правило «%1»: укажите algorithm5, spt, lpt, mwkr, lwkr, "
    "mopnr, fifo или random.";
// How each rule of --compare-rules and --rule decides, in the help.
inline constexpr const char *RulesInWords =
    "Правила для сравнения (--compare-rules, --rule) — все без задержек:\n"
    "свободный станок, у которого ждут детали, сразу начинает одну из них.\n"
    "  algorithm5 — правило программы (выше);\n"
    "  spt — деталь с самой короткой текущей операцией;\n"
    "  lpt — с самой длинной текущей операцией;\n"
    "  mwkr — с наибольшей оставшейся работой (сумма времён текущей и\n"
    "    всех следующих операций детали);\n"
    "  lwkr — с наименьшей оставшейся работой;\n"
    "  mopnr — с наибольшим числом оставшихся операций (текущая тоже);\n"
    "  fifo — пришедшая в очередь станка раньше всех;\n"
    "  random — с наименьшим числом от 0 до 999999, вытянутым один раз для\n"
    "    каждой операции генератором SplitMix64 с зерном 5.\n"
    "При равенстве у spt, lpt, mwkr, lwkr, mopnr и random берётся деталь,\n"
    "пришедшая в очередь раньше, затем деталь с меньшим номером; у fifo\n"
    "при одновременном приходе — деталь с меньшим номером.";
// %1 is the value given.
inline constexpr const char *BadTimeLimit =
    "Время поиска должно быть положительным числом секунд, а не «%1».";
// %1 is the value given.
inline constexpr const char *BadThreads =
    "Число потоков должно быть целым положительным, а не «%1».";
// The last line after a misuse, under the usage line.
inline constexpr const char *HelpHint = "Подробнее: %1 --help";
// %2 is the system's reason.
inline constexpr const char *OutputNotWritten =
    "%1: не удалось записать в стандартный вывод: %2";
inline constexpr const char *NoDisplay =
    "%1: нужен графический сеанс, а дисплей недоступен; без него работает "
    "%1 --print";

// The window of the schedule's quality: its caption, the names of its
// figures, the machines' table, its commands.
inline constexpr const char *QualityCaption = "Качество расписания";
inline constexpr const char *RuleMakespan = "Длительность по правилу:";
inline constexpr const char *LowerBoundLabel = "Нижняя граница:";
// What the data file says it knows of its instance, beside our figures;
// each present value in its words, parted by ", ".
inline constexpr const char *KnownFromFileLabel = "Известно из файла:";
inline constexpr const char *KnownFromFileLine = "Известно из файла: %1";
inline constexpr const char *KnownOptimum = "оптимум %1";
inline constexpr const char *KnownLowerBound = "нижняя граница %1";
inline constexpr const char *KnownUpperBound = "верхняя граница %1";
inline constexpr const char *OptimumLabel = "Оптимум:";
inline constexpr const char *GapLabel = "Отставание от оптимума:";
// %1 the bound, %2 what gives it.
inline constexpr const char *BoundWithWitness = "%1 (%2)";
inline constexpr const char *OptimumSearching = "ищется…";
// %1 the optimum, %2 the seconds the search took.
inline constexpr const char *OptimumProven = "%1 (доказан за %2 с)";
// %1 the bound, %2 the best schedule found.
inline constexpr const char *OptimumUnproven =
    "от %1 до %2: время поиска истекло, оптимальность не доказана";
inline constexpr const char *OptimumCancelled = "поиск отменён";
inline constexpr const char *OptimumUnknown = "неизвестен";
// %1 percent, or a range of them.
inline constexpr const char *GapPercent = "%1 %";
inline constexpr const char *MachineColumn = "Станок";
inline constexpr const char *BusyColumn = "В работе";
inline constexpr const char *IdleColumn = "Простой";
inline constexpr const char *UtilisationColumn = "Загрузка, %";
inline constexpr const char *CancelSearch = "Отменить поиск";
inline constexpr const char *SearchAgain = "Искать оптимум";
inline constexpr const char *ShowOptimal = "Показать оптимальное расписание";
// While the search runs: its best and bound so far, %1 and %2; and ended
// by the user, the best it found kept.
inline constexpr const char *OptimumSoFar = "от %1 до %2: поиск идёт…";
inline constexpr const char *OptimumStopped =
    "от %1 до %2: поиск остановлен, оптимальность не доказана";
inline constexpr const char *StopSearch = "Остановить поиск";
// The plot of the search as it goes: its name, its curves, and the
// seconds at its right end, %1.
inline constexpr const char *PlotName = "Ход поиска оптимума";
inline constexpr const char *PlotBest = "лучшее расписание";
inline constexpr const char *PlotBound = "нижняя граница";
inline constexpr const char *PlotSeconds = "%1 с";
// Why the search gave no optimum; the details follow on lines of their
// own.
inline constexpr const char *SearchCrashed = "Поиск оптимума прервался.";
inline constexpr const char *SearchNotStarted =
    "Не удалось начать поиск оптимума.";
// After SearchCrashed: %1 the exit status of a child that said nothing.
inline constexpr const char *SearchEndedWith =
    "Процесс поиска завершился с кодом %1.";

// What each figure of the quality window means, on hover.
inline constexpr const char *MakespanTip =
    "Длительность по правилу: окончание последней операции в расписании, "
    "которое строит правило программы.";
inline constexpr const char *BoundTip =
    "Нижняя граница: никакое расписание, по любому правилу, не короче.";
// %1 the part, %2 its times joined by " + ", %3 the sum; then its
// operations.
inline constexpr const char *PartBoundTip =
    "Деталь %1: сумма времён её операций, %2 = %3.";
// %1 the machine, %2 the head, %3 the work, %4 the tail, %5 the sum.
inline constexpr const char *MachineBoundTip =
    "Станок %1: наименьшая голова + работа станка + наименьший хвост = "
    "%2 + %3 + %4 = %5.\n"
    "Голова операции — сумма времён предыдущих операций её детали, хвост — "
    "следующих: станок не начнёт эти операции раньше наименьшей головы, "
    "сделает их все одну за другой, а после последней из них её детали "
    "останется не меньше наименьшего хвоста.";
// Then the operations that give it, BoundOperation each, joined by ", ".
inline constexpr const char *BoundOperations = "Операции: %1.";
// %1 the part, %2 the step, %3 the machine, %4 the time.
inline constexpr const char *BoundOperation =
    "деталь %1, шаг %2 (станок %3, время %4)";
inline constexpr const char *OptimumTip =
    "Оптимум: длительность кратчайшего расписания; доказан, когда решатель "
    "перебрал все возможности.";
inline constexpr const char *GapUnknownTip =
    "Отставание от оптимума: на сколько процентов расписание по правилу "
    "длиннее кратчайшего; известно, когда найден оптимум.";
// %1 the rule's makespan, %2 the optimum, %3 the gap.
inline constexpr const char *GapTip =
    "Отставание от оптимума: на сколько процентов расписание по правилу "
    "длиннее кратчайшего: (%1 − %2) / %2 × 100 = %3 %.";
// %1 the rule's makespan, %2 the bound, %3 the best found, %4 the gap.
inline constexpr const char *GapRangeTip =
    "Отставание от оптимума: на сколько процентов расписание по правилу (%1) "
    "длиннее кратчайшего. Оптимум не доказан, он от %2 до %3, и отставание "
    "— %4 %.";
inline constexpr const char *UtilisationHeaderTip =
    "Загрузка: какую долю длительности расписания станок работает.";
// %1 the machine, %2 its work, %3 the makespan, %4 the percentage.
inline constexpr const char *UtilisationTip =
    "Станок %1 в работе %2 из %3: загрузка %2 / %3 × 100 = %4 %.";
inline constexpr const char *BoundGapTip =
    "Разрыв с нижней границей: (длительность − граница) / граница × 100.";
inline constexpr const char *OptimumGapTip =
    "Разрыв с оптимумом: (длительность − оптимум) / оптимум × 100; пока "
    "оптимум не доказан — промежуток от лучшего найденного до границы.";

// The quality window's table of the rules side by side.
inline constexpr const char *RulesHeading = "Правила рядом:";
inline constexpr const char *RuleColumn = "Правило";
inline constexpr const char *MakespanColumn = "Длительность";
inline constexpr const char *BoundGapColumn = "Разрыв с границей, %";
inline constexpr const char *OptimumGapColumn = "Разрыв с оптимумом, %";
inline constexpr const char *ShowRule = "Показать";
// A rule's chart: the rule's title %1, its makespan %2.
inline constexpr const char *RuleChartCaption = "%1 — %2";

// The chart of an optimal schedule: its caption with the optimum, %1.
inline constexpr const char *OptimalCaption = "Оптимальное расписание — %1";
// Its tooltips: after the summary, the operations that start otherwise than
// in the rule's schedule, a line each (part, step, start here, start by
// the rule); after a bar's details, where the rule starts it.
inline constexpr const char *MovedOperations =
    "Начинаются не так, как по правилу:";
inline constexpr const char *MovedOperation =
    "деталь %1, шаг %2: в %3, по правилу в %4";
inline constexpr const char *NoneMoved =
    "Все операции начинаются так же, как по правилу.";
inline constexpr const char *RuleStart = "По правилу: начало %1";

// The main chart's summary adds the gap once the optimum is known: %1 as
// GapPercent's.
inline constexpr const char *GapLine = "Отставание от оптимума: %1 %";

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
// Then why it started when it did: when the part joined the machine's
// queue, how long it waited there, the parts ahead of it then (their
// numbers joined by OperationSeparator, or NobodyAhead), and its key with
// the route step of the operation the key comes from. Last, whether the
// operation lies on the critical path.
inline constexpr const char *BarReasons = "Встала в очередь: %1\n"
                                          "Ожидание: %2\n"
                                          "Впереди в очереди: %3\n"
                                          "Ключ: %4 (шаг маршрута %5)";
inline constexpr const char *NobodyAhead = "никого";
inline constexpr const char *OnCriticalPath = "На критическом пути";
inline constexpr const char *OffCriticalPath = "Не на критическом пути";
// Over a machine's number: the machine, its busy time and its idle time up
// to the makespan.
inline constexpr const char *MachineDetails = "Станок %1\n"
                                              "В работе: %2\n"
                                              "Простой: %3";
// Elsewhere, and first in the description: the data file, then the
// makespan and the number of operations.
inline constexpr const char *SourceFile = "Файл данных: %1";
inline constexpr const char *ChartSummary = "Длительность расписания: %1\n"
                                            "Операций: %2";
inline constexpr const char *NoOperations = "В расписании нет операций";
// Then the critical path, its ChainOperation texts joined by
// OperationSeparator, ChainPerLine of them to a line.
inline constexpr const char *CriticalPathIs = "Критический путь: %1";
inline constexpr const char *ChainOperation =
    "деталь %1 на станке %2 с %3 до %4";
inline constexpr int ChainPerLine = 3;
// Then, when the data file was read otherwise than it most likely means,
// this line and its reading notes, one a line.
inline constexpr const char *ReadingNotes = "Замечания к файлу данных:";
// Before all that, while the data file on disk does not read: since when
// (%1), and its error (%2): the error's text, then UnreadOnLine with its
// line and UnreadReason with the system's reason, where it has them.
inline constexpr const char *UnreadSourceLine =
    "С %1 на диаграмме последние верные данные: файл на диске не читается — "
    "%2";
inline constexpr const char *UnreadOnLine = " (строка %1)";
// After SourceFile on paper, while the file on disk does not read.
inline constexpr const char *UnreadOnPaper =
    " (не читается с %1: на диаграмме последние верные данные)";
inline constexpr const char *UnreadReason = ": %1";
// Last, after an empty line, RuleInWords.

// The step-by-step window: the chart as it stood after each time at which
// anything happened, and what the rule saw then.
inline constexpr const char *StepsCaption = "Пошаговое построение";
inline constexpr const char *FirstStep = "В начало";
inline constexpr const char *PreviousStep = "Назад";
inline constexpr const char *NextStep = "Вперёд";
inline constexpr const char *LastStep = "В конец";
// The time, the step's number and the number of steps.
inline constexpr const char *StepTime = "Время: %1 (шаг %2 из %3)";
// A machine's queue (MachineLine): its parts, or none.
inline constexpr const char *QueueOf = "очередь: %1";
inline constexpr const char *EmptyQueue = "очередь пуста";
// The last decision between two parts by then: when, at which machine,
// which part went before which; then why, in the words of the rule.
inline constexpr const char *LastChoice =
    "Последний выбор: время %1, станок %2, деталь %3 раньше детали %4";
inline constexpr const char *ChoiceReason = "Причина: %1";
inline constexpr const char *NoChoiceYet = "Выбора между деталями ещё не было";
// %1 is the key of the part that went first.
inline constexpr const char *HigherKey = "ключ %1 больше";
inline constexpr const char *ShorterOperation =
    "при равном ключе операция короче";
inline constexpr const char *LowerNumber =
    "при равных ключе и времени — меньший номер";

// Each rule as the windows name it, in the order of shop::AllRules.
inline constexpr const char *RuleTitles[] = {
    "Алгоритм 5 (правило программы)",
    "SPT (кратчайшая операция)",
    "LPT (длиннейшая операция)",
    "MWKR (больше всего работы осталось)",
    "LWKR (меньше всего работы осталось)",
    "MOPNR (больше всего операций осталось)",
    "FIFO (первым пришёл — первым обслужен)",
    "Случайное (зерно 5)"};
// What a waiting part is ranked by, after its number, as each rule sees it
// (its figure %1, its operation's time %2): in the order of shop::AllRules.
inline constexpr const char *RuleFigures[] = {
    "ключ %1, время %2",  "время %2",
    "время %2",           "осталось работы %1",
    "осталось работы %1", "осталось операций %1",
    "время %2",           "число %1"};

// The rules' reasons: %1 the winner's figure, or the time it arrived; "on
// tie" for a rule that compares its figure first.
inline constexpr const char *ArrivedEarlier = "пришла в очередь раньше (в %1)";
inline constexpr const char *ArrivedEarlierOnTie =
    "при равенстве пришла в очередь раньше (в %1)";
inline constexpr const char *ShorterFirst = "операция короче (%1)";
inline constexpr const char *LongerFirst = "операция длиннее (%1)";
inline constexpr const char *MoreWorkFirst = "осталось больше работы (%1)";
inline constexpr const char *LessWorkFirst = "осталось меньше работы (%1)";
inline constexpr const char *MoreOperationsFirst =
    "осталось больше операций (%1)";
inline constexpr const char *SmallerDrawFirst = "случайное число меньше (%1)";
inline constexpr const char *LowerNumberOnTie =
    "при равенстве и одновременном приходе — меньший номер";

// The steps window: which rule it shows.
inline constexpr const char *StepsRule = "Правило:";
// A machine's state: the part it runs and until when, or free; then its
// queue.
inline constexpr const char *MachineRunning = "работает деталь %1 до %2";
inline constexpr const char *MachineFree = "свободен";
inline constexpr const char *MachineLine = "Станок %1: %2; %3";
// A waiting part: its number, what the rule ranks it by (RuleFigures), when
// it joined the queue.
inline constexpr const char *WaitingSince = "деталь %1 (%2, пришла в %3)";
// Under a machine where several wait by this program's rule: when each
// came, the first in FirstArrival, the others in LaterArrival, joined by
// ArrivalSeparator.
inline constexpr const char *ArrivalOrder =
    "Очередь по приходу: %1; ключ сравнивается только у пришедших "
    "одновременно";
inline constexpr const char *FirstArrival = "деталь %1 пришла в %2";
inline constexpr const char *LaterArrival = "деталь %1 — в %2";
inline constexpr const char *ArrivalSeparator = ", ";
// A rule that picks from the whole queue, under a machine where several
// wait.
inline constexpr const char *WholeQueue =
    "Правило выбирает из всей очереди, а не только из пришедших одновременно";

// The guess mode of the steps window.
inline constexpr const char *GuessMode = "Угадать следующий выбор";
// The time, the machine and the parts waiting, each a button.
inline constexpr const char *GuessQuestion =
    "Время %1, станок %2 свободен. Какую деталь он возьмёт?";
inline constexpr const char *GuessPart = "Деталь %1";
inline constexpr const char *GuessRight = "Верно: станок %1 взял деталь %2.";
// The part taken, the part guessed, the reason (the rule's words).
inline constexpr const char *GuessWrong =
    "Неверно: станок %1 взял деталь %2, а не %3 — %4.";
inline constexpr const char *GuessScore = "Счёт: %1 из %2";
// The steps window's caption while guessing: its own, then the score.
inline constexpr const char *GuessCaption = "%1 — %2";
inline constexpr const char *GuessDone = "Выборы кончились: угадано %1 из %2.";
inline constexpr const char *GuessNone =
    "Здесь станку ни разу не приходится выбирать между деталями.";

// Under a chart on paper, on one line: the data file's name, the makespan,
// the number of operations, the day; parted by this.
inline constexpr const char *PaperSeparator = " · ";

// Qt's file dialogs: the sizes in its list, %1 the number, and the words
// of its type column that Qt's own translation lacks.
inline constexpr const char *Bytes = "%1 байт";
inline constexpr const char *KibiBytes = "%1 КиБ";
inline constexpr const char *MebiBytes = "%1 МиБ";
inline constexpr const char *GibiBytes = "%1 ГиБ";
inline constexpr const char *TebiBytes = "%1 ТиБ";
inline constexpr const char *PebiBytes = "%1 ПиБ";
inline constexpr const char *ExbiBytes = "%1 ЭиБ";
inline constexpr const char *QtFolder = "Папка";
inline constexpr const char *QtDrive = "Диск";
inline constexpr const char *QtUnknown = "Неизвестно";

// A plan changed by hand on the rule's chart: its commands, its line under
// the chart (%1 its makespan, %2 the rule's, %3 the difference with its
// sign), its files and the question when the window closes with it unsaved.
inline constexpr const char *MoveEarlier = "Поставить раньше на станке";
inline constexpr const char *MoveLater = "Поставить позже на станке";
inline constexpr const char *UndoEdit = "Отменить изменение";
inline constexpr const char *RedoEdit = "Повторить изменение";
inline constexpr const char *PinStart = "Закрепить начало…";
inline constexpr const char *BackToRule = "Вернуть расписание по правилу";
inline constexpr const char *SavePlanAs = "Сохранить план как…";
inline constexpr const char *OpenPlan = "Открыть план…";
inline constexpr const char *EditedLine =
    "План изменён вручную: длительность %1 (по правилу %2, %3)";
// %1 the makespan the dragged operation's place would give.
inline constexpr const char *DropMakespan = "→ %1";
inline constexpr const char *DropRefused = "нельзя";
inline constexpr const char *PinCaption = "Закрепить начало";
// On a pinned operation's tooltip, %1 its start.
inline constexpr const char *PinnedAt = "Начало закреплено: %1";
// %1 part, %2 machine.
inline constexpr const char *PinPrompt =
    "Начало детали %1 на станке %2 (пусто — не закреплять):";
inline constexpr const char *PinNotANumber =
    "Начало — целое число не меньше 0.";
inline constexpr const char *EditRefusedCaption = "Изменение невозможно";
inline constexpr const char *SavePlanCaption = "Сохранить план";
inline constexpr const char *OpenPlanCaption = "Открыть план";
inline constexpr const char *PlanFilter = "План CSV (*.csv)";
inline constexpr const char *PlanNotForData = "План не подходит к данным.";
inline constexpr const char *UnsavedPlanCaption = "План изменён";
inline constexpr const char *UnsavedPlan =
    "План изменён вручную и не сохранён. Сохранить его?";
inline constexpr const char *UnsavedPlanDetail =
    "Файл результатов записывается по правилу в любом случае.";
inline constexpr const char *DialogDiscard = "Не сохранять";
// The local search from the plan by hand, its pins kept: the command, the
// line's end while it runs, the offer (%1 the makespan found, %2 the
// plan's; the detail where some are pinned) and its answers, and when
// nothing shorter was found.
inline constexpr const char *ImprovePlan = "Улучшить, не трогая закреплённого";
inline constexpr const char *ImprovingLine = " — ищется план короче…";
inline constexpr const char *ImprovedPlan =
    "Найден план длительностью %1 (ваш %2)";
inline constexpr const char *ImprovedDetail =
    "Закреплённые операции остались на своих местах.";
inline constexpr const char *AcceptImproved = "Принять";
inline constexpr const char *KeepMine = "Оставить мой";
// %1 the plan's makespan.
inline constexpr const char *NothingShorter =
    "Плана короче %1 с закреплёнными на месте операциями не найдено.";

} // namespace ui::texts

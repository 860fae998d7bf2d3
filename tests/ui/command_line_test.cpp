// The command line of the real program: what each kind of arguments gives
// (exit status, output, errors, and a window or none) on a private X
// display, and what the program does where there is no display at all.
#include "child_process.h"
#include "example_data.h"
#include "files.h"
#include "formats/format.h"
#include "known_optima.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "random_instance.h"
#include "schedule_table.h"
#include "search_progress.h"
#include "source_loader.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ui::texts::DataErrorCaption;
using ui::texts::MainCaption;
using ChildOptions = support::ChildProcess::Options;

// Generous: a sanitized build on a busy machine starts slowly.
constexpr auto Timeout = 120s;

// A tab keeps part 2's time on machine 1 from being read (a note on line
// 1), and its route sends it there on line 3: a data error.
constexpr const char *FaultyData = "3\t2\n>\n 1 1\n";
// The same tabs in both blocks: part 1 alone, with a note for each line.
constexpr const char *TabbedData = "3\t2\n>\n1\t1\n";

// The tail that the status 2 rows below add after the complaint itself. In the Arguments table
// standard error is compared whole, so a change of one character here or in the program fails
// those rows. The rows on a wrong rule or format name leave it out of their expected text, and
// their tests compare only a start or a part.
const std::string Usage = "Использование: algorithm5 [параметры] [файл]\n"
                          "Подробнее: algorithm5 --help\n";

// Compared whole with what --help prints, once as UTF-8 in Arguments and once through
// InWindows1251 in LocaleEncoding. A new character in this text must therefore be one that
// InWindows1251 knows: ASCII, А to я, or one of its five exceptions. Anything else becomes '?' in
// the expected bytes. The line breaks and the column of spaces before the descriptions count as
// well.
const std::string Help =
    "Использование: algorithm5 [параметры] [файл]\n"
    "Строит расписание работы цеха по одному правилу и показывает его\n"
    "диаграммой Ганта. Данные берёт из файла рядом с программой (её имя\n"
    "с расширением .txt) или из указанного файла; при закрытии окна\n"
    "записывает Optim_5.txt в текущую папку.\n"
    "\n"
    "Правило: ключ детали — порядковый номер её самой длинной операции\n"
    "(первой из равных) среди операций её маршрута; шаги без операции не\n"
    "считаются. В каждый момент свободные детали встают в очередь станка,\n"
    "которого ждут: сначала деталь с большим ключом, при равном ключе — с\n"
    "более короткой текущей операцией, при равных ключе и времени — с\n"
    "меньшим номером. Очередь обслуживается в порядке прихода: свободный\n"
    "станок начинает первую деталь своей очереди.\n"
    "\n"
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
    "при одновременном приходе — деталь с меньшим номером.\n"
    "\n"
    "Параметры:\n"
    "  -h, --help              Показать эту справку.\n"
    "  -v, --version           Показать версию программы.\n"
    "  --print                 Не открывать окно, а вывести расписание в "
    "стандартный\n"
    "                          вывод таблицей CSV "
    "(part,step,machine,start,finish).\n"
    "                          Optim_5.txt не записывается.\n"
    "  --trace                 Не открывать окно, а вывести ход построения\n"
    "                          расписания, событие за событием, в стандартный "
    "вывод\n"
    "                          таблицей CSV\n"
    "                          "
    "(time,event,machine,part,step,key,duration,queue).\n"
    "  --critical-path         Не открывать окно, а вывести критический путь\n"
    "                          расписания, цепочку операций от 0 до его конца, "
    "в\n"
    "                          стандартный вывод таблицей CSV\n"
    "                          (part,step,machine,start,finish,link).\n"
    "  --optimal               Не открывать окно, а найти оптимальное "
    "расписание и\n"
    "                          вывести его так же, как --print. Код выхода 3, "
    "если\n"
    "                          время поиска истекло раньше, чем оптимальность\n"
    "                          доказана.\n"
    "  --summary               Вывести показатели расписания таблицей CSV\n"
    "                          (figure,value): длительность по правилу, "
    "нижнюю\n"
    "                          границу, оптимум, разрыв, работу и простой "
    "станков.\n"
    "  --check <план>          Проверить план из файла CSV в виде вывода "
    "--print по\n"
    "                          исходным данным и сравнить его с правилом, "
    "нижней\n"
    "                          границей и оптимумом. Код выхода 1, если план\n"
    "                          невыполним или не прочитан.\n"
    "  --compare-rules         Не открывать окно, а сравнить правила: вывести\n"
    "                          таблицей CSV для каждого (правило программы "
    "первым)\n"
    "                          его имя (rule), длительность расписания "
    "(makespan) и\n"
    "                          её разрыв в процентах с нижней границей\n"
    "                          (gap_to_bound_percent) и с оптимумом\n"
    "                          (gap_to_optimum_percent; поиск не дольше\n"
    "                          --time-limit).\n"
    "  --convert <формат>      Не открывать окно, а вывести задачу в другом "
    "формате\n"
    "                          (те же имена, что у --format) в стандартный "
    "вывод.\n"
    "  --format <формат>       Формат файла с исходными данными: native (свой "
    "формат\n"
    "                          программы, по умолчанию), orlib (текст "
    "OR-Library),\n"
    "                          taillard (формат Тайяра), json (duration_matrix "
    "и\n"
    "                          machines_matrix) или table (таблица с "
    "разделителями —\n"
    "                          табуляцией, «;» или «,»).\n"
    "  --instance <имя>        Задача с этим именем из файла OR-Library, в "
    "котором\n"
    "                          их несколько.\n"
    "  --rule <правило>        Строить расписание для --print, --trace,\n"
    "                          --critical-path, --summary и --check по "
    "другому\n"
    "                          правилу: algorithm5 (правило программы, по "
    "умолчанию),\n"
    "                          spt, lpt, mwkr, lwkr, mopnr, fifo или random.\n"
    "  --time-limit <секунды>  Искать оптимум не дольше стольких секунд (по\n"
    "                          умолчанию 60).\n"
    "  --threads <число>       Искать оптимум на стольких потоках (по "
    "умолчанию "
    "— по\n"
    "                          числу ядер процессора).\n"
    "  --machine-progress      Ход поиска оптимума — в стандартный поток "
    "ошибок\n"
    "                          строками для программ: «progress СЕКУНДЫ "
    "ЛУЧШЕЕ\n"
    "                          ГРАНИЦА» и, когда лучшее расписание меняется, "
    "начала\n"
    "                          всех операций по порядку деталей и их "
    "маршрутов.\n"
    "\n"
    "Аргументы:\n"
    "  файл                    Файл с исходными данными вместо файла рядом с\n"
    "                          программой; «-» — стандартный ввод.\n";

// The program in a folder of its own, started in another one.
class Started : public testing::Test {
protected:
  // Builds the two folders before a test writes into them. A fixture that overrides this must call
  // it first, as LocaleEncoding does, or there is neither a program to run nor a folder to run it
  // in. A filesystem error here throws, and GoogleTest then reports the test as failed.
  void SetUp() override {
    // The folders are kept apart so that a test can tell what is looked for beside the program
    // from what belongs to the current folder: algorithm5.txt goes into bin, while files named by
    // a relative path, and Optim_5.txt, belong to work.
    fs::create_directory(Bin());
    fs::create_directory(Work());
    // A copy, not the built program where it stands: what lies beside the program changes what it
    // does. The test decides whether there is a data file, and whether there is a solver module,
    // without touching the build's folder or another test's.
    fs::copy_file(ALGORITHM5_PROGRAM, Program());
  }
  [[nodiscard]] fs::path Bin() const { return Dir / "bin"; }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  // A full path, used as the first element of argv. The children run in Work(), so a path relative
  // to the test's own folder would not lead here.
  [[nodiscard]] std::string Program() const {
    return (Bin() / "algorithm5").string();
  }

  // Kept in the base class, so it is made before the members of a derived fixture and destroyed
  // after them: in Arguments the X session goes first and the folder later. Tests also put files
  // straight into it when these should be neither beside the program nor in its current folder.
  TempDir Dir;
};

// env with LC_ALL=C.UTF-8, so that the system's reasons are those
// std::strerror gives here, and without the named variables.
std::vector<std::string> Plain(std::vector<std::string> env,
                               const std::vector<std::string> &without = {}) {
  // Entries have the form NAME=value. The '=' is made part of the compared prefix so that dropping
  // DISPLAY takes DISPLAY=:0 but leaves a variable whose name merely begins with DISPLAY. LC_ALL
  // goes whether or not it is named, since an inherited one would stand beside the one added
  // below.
  std::erase_if(env, [&without](const std::string &entry) {
    if (entry.starts_with("LC_ALL=")) {
      return true;
    }
    for (const std::string &name : without) {
      if (entry.starts_with(name + '=')) {
        return true;
      }
    }
    return false;
  });
  // Added after the erasing, so the result holds a single LC_ALL. This variable overrides LANG and
  // the other LC_ variables, which is why they may stay. LocaleEncoding later removes this entry
  // by its exact text, so the two spellings have to change together.
  env.emplace_back("LC_ALL=C.UTF-8");
  return env;
}

// What the program shows while it runs; it ends by itself after nothing,
// after the window's close, or after Enter on the box.
enum class Shows { Nothing, Window, DataErrorBox };

// One run of the program and what it must leave behind. Rows are filled by position, and those
// content with the defaults stop at Result. A row that sets Stdin must therefore spell out
// DisplayOption before it, as the standard input rows do with false.
struct ArgumentsCase {
  const char *Name;
  std::vector<std::string> Args; // after the program's path
  // Written in each row, also where a file or standard input is named. It then holds other data
  // than the named source in the rows that expect a schedule, so a program that ignored its
  // argument would give a visibly different result.
  const char *Beside;            // the data file beside the program
  const char *Given;             // work/GivenName; null: none
  Shows Shown;
  int Status;
  std::string Stdout;
  std::string Stderr;
  const char *Result; // work/Optim_5.txt afterwards; null: none
  // The display named by Qt's -display, and no DISPLAY in the environment.
  bool DisplayOption = false;
  // Written whole into the pipe before the program starts, and the pipe is closed after it. With
  // the default the program meets the end of its input at once if it reads there at all, instead
  // of sharing the terminal of the test run.
  const char *Stdin = ""; // what comes through a pipe on standard input
};

// "Алг" in Windows-1251: not UTF-8.
const std::string GivenName = "\xC0\xEB\xE3 shop.txt";

// What FaultyData as GivenName gives on standard error, whichever table.
const std::string FaultyDataErrors =
    "строка 1: число после табуляции не прочитано\n"
    "Не указано время обработки 2 детали на 1 станке.\n" +
    GivenName + ", строка 3\n";

// Adds a private X session to the folders of Started. GoogleTest makes a new fixture object for
// each row, so a window or a box left by one row cannot be found by the next.
class Arguments : public Started,
                  public testing::WithParamInterface<ArgumentsCase> {
protected:
  x11::X11Session Display;
};

// Prepares the files and pipes, starts the program, plays the user for the window or the box, and
// only then waits for the end and compares. The order matters: a program that shows something does
// not end until it has been answered, so waiting first would use up the whole Timeout.
TEST_P(Arguments, GiveTheirStatusOutputAndWindow) {
  const ArgumentsCase &row = GetParam();
  WriteFile(Bin() / "algorithm5.txt", row.Beside);
  if (row.Given) {
    WriteFile(Work() / GivenName, row.Given);
  }
  std::vector<std::string> argv{Program()};
  if (row.DisplayOption) {
    // Placed before the row's own arguments, with the value as a separate argument. Such a row
    // also loses DISPLAY from its environment, which leaves this option as the only way to the
    // session: a window there proves that the option was obeyed.
    argv.insert(argv.end(), {"-display", Display.Display()});
  }
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  // The session's own environment is the base, not the inherited one, so the program reaches the
  // private display. DISPLAY is withheld just for the row that names the display by option; with
  // it left in place that row would pass even if the option were ignored.
  const std::vector<std::string> env =
      Plain(Display.Environment(), row.DisplayOption
                                       ? std::vector<std::string>{"DISPLAY"}
                                       : std::vector<std::string>{});

  // One pipe for each standard stream, so that output and errors are compared separately. The test
  // holds both ends of all three at first, and has to give up the write ends at the right moments
  // for anyone to see an end of input.
  support::Pipe in;
  support::Pipe out;
  support::Pipe err;
  // Small enough for the pipe to hold it whole.
  ASSERT_EQ(write(in.Write(), row.Stdin, std::strlen(row.Stdin)),
            static_cast<ssize_t>(std::strlen(row.Stdin)));
  // A reader sees the end of a pipe when no write end is open any more. Closed before the program
  // is started, so that neither the test nor the child holds one; otherwise a program that reads
  // "-" would wait for more data until the bound.
  in.CloseWrite();
  support::ChildProcess program(argv, {.Environment = env,
                                       .WorkDir = Work().string(),
                                       .Stdin = in.Read(),
                                       .Stdout = out.Write(),
                                       .Stderr = err.Write()});
  // The child has its own copies by now. As long as the test kept these write ends open, the
  // reading to the end further down would not find an end even after the program was gone.
  out.CloseWrite();
  err.CloseWrite();
  if (row.Shown == Shows::Window) {
    // Waiting is needed because the window appears some time after the start. A failed assertion
    // returns from the test here, so *window is not touched when there is none.
    const auto window = Display.WaitForWindow(MainCaption, Timeout);
    ASSERT_TRUE(window) << "no window captioned " << MainCaption;
    Display.Close(*window);
  } else if (row.Shown == Shows::DataErrorBox) {
    const auto box = Display.WaitForWindow(DataErrorCaption, Timeout);
    ASSERT_TRUE(box) << "no box captioned " << DataErrorCaption;
    // Looked at while the box is still open, before Enter lets the program go on to its end. With
    // data it could not read, the program must not show its main window behind the box.
    for (const x11::Window &window : Display.Windows()) {
      EXPECT_NE(window.Caption, MainCaption);
    }
    Display.PressKey(*box, "Return");
  }

  // A program that opened a window where none was asked for would not end.
  EXPECT_EQ(program.WaitForExit(Timeout), row.Status);
  // Read after the program has ended, so the whole output has to fit into the pipe in the
  // meantime: 64 KiB by default on Linux. A row with more output than that would block the program
  // in its write and make the wait above run out; such a row should go through RunToEnd, as the
  // Quality cases do.
  EXPECT_EQ(support::ReadToEnd(out.Read(), Timeout), row.Stdout);
  EXPECT_EQ(support::ReadToEnd(err.Read(), Timeout), row.Stderr);
  // A null Result demands that there be no file at all, which is stricter than an empty one. The
  // reports and the failed runs must leave the current folder as it was; a window closed in the
  // normal way must have written its schedule there.
  if (row.Result) {
    EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), row.Result);
  } else {
    EXPECT_FALSE(fs::exists(Work() / "Optim_5.txt"));
  }
}

// ExampleData wherever the schedule must come from; GapsRepeatsTiesData
// where it must not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    testing::Values(
        ArgumentsCase{"None",
                      {},
                      ExampleData,
                      nullptr,
                      Shows::Window,
                      0,
                      "",
                      "",
                      ExampleResult},
        ArgumentsCase{"File",
                      {GivenName},
                      GapsRepeatsTiesData,
                      ExampleData,
                      Shows::Window,
                      0,
                      "",
                      "",
                      ExampleResult},
        ArgumentsCase{"MissingFile",
                      {"missing.txt"},
                      ExampleData,
                      nullptr,
                      Shows::DataErrorBox,
                      0,
                      "",
                      "",
                      nullptr},
        ArgumentsCase{"Print",
                      {"--print"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      ExampleCsv,
                      "",
                      nullptr},
        ArgumentsCase{"PrintFile",
                      {"--print", GivenName},
                      GapsRepeatsTiesData,
                      ExampleData,
                      Shows::Nothing,
                      0,
                      ExampleCsv,
                      "",
                      nullptr},
        ArgumentsCase{"PrintFaultyFile",
                      {"--print", GivenName},
                      ExampleData,
                      FaultyData,
                      Shows::Nothing,
                      1,
                      "",
                      FaultyDataErrors,
                      nullptr},
        ArgumentsCase{"PrintNotes",
                      {"--print", GivenName},
                      ExampleData,
                      TabbedData,
                      Shows::Nothing,
                      0,
                      "part,step,machine,start,finish\n1,1,1,0,3\n",
                      "строка 1: число после табуляции не прочитано\n"
                      "строка 3: число после табуляции не прочитано\n",
                      nullptr},
        ArgumentsCase{"Trace",
                      {"--trace"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      ExampleTrace,
                      "",
                      nullptr},
        ArgumentsCase{"CriticalPathFile",
                      {"--critical-path", GivenName},
                      GapsRepeatsTiesData,
                      ExampleData,
                      Shows::Nothing,
                      0,
                      ExampleCriticalPath,
                      "",
                      nullptr},
        ArgumentsCase{"TraceFaultyFile",
                      {GivenName, "--trace"},
                      ExampleData,
                      FaultyData,
                      Shows::Nothing,
                      1,
                      "",
                      FaultyDataErrors,
                      nullptr},
        ArgumentsCase{"CriticalPathNotes",
                      {"--critical-path", GivenName},
                      ExampleData,
                      TabbedData,
                      Shows::Nothing,
                      0,
                      "part,step,machine,start,finish,link\n1,1,1,0,3,start\n",
                      "строка 1: число после табуляции не прочитано\n"
                      "строка 3: число после табуляции не прочитано\n",
                      nullptr},
        ArgumentsCase{"PrintMissingFile",
                      {"--print", "missing.txt"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      1,
                      "",
                      "Файл с исходными данными не найден\nmissing.txt\n" +
                          std::string(std::strerror(ENOENT)) + '\n',
                      nullptr},
        ArgumentsCase{"Help",
                      {"--help"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      Help,
                      "",
                      nullptr},
        ArgumentsCase{"Version",
                      {"-v"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      "algorithm5 " ALGORITHM5_PROJECT_VERSION "\n",
                      "",
                      nullptr},
        ArgumentsCase{"UnknownOption",
                      {"--frobnicate"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      2,
                      "",
                      "algorithm5: Неизвестный параметр «frobnicate».\n" +
                          Usage,
                      nullptr},
        // Qt's own Russian, from its translations.
        ArgumentsCase{"QtOptionWithoutItsValue",
                      {"-platform"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      2,
                      "",
                      "algorithm5: Отсутствует значение после «-platform».\n" +
                          Usage,
                      nullptr},
        ArgumentsCase{"TwoFiles",
                      {"a.txt", "b.txt"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      2,
                      "",
                      "algorithm5: Указано больше одного файла с исходными "
                      "данными.\n" +
                          Usage,
                      nullptr},
        ArgumentsCase{
            "TwoTables",
            {"--print", "--critical-path"},
            ExampleData,
            nullptr,
            Shows::Nothing,
            2,
            "",
            "algorithm5: Параметры --print, --trace, "
            "--critical-path, --optimal, --summary, --check, --convert и "
            "--compare-rules не "
            "указываются вместе.\n" +
                Usage,
            nullptr},
        // "-" is standard input, for the window as for --print; so is a
        // pipe by its name.
        ArgumentsCase{"StandardInput",
                      {"-"},
                      GapsRepeatsTiesData,
                      nullptr,
                      Shows::Window,
                      0,
                      "",
                      "",
                      ExampleResult,
                      false,
                      ExampleData},
        ArgumentsCase{"PrintStandardInput",
                      {"--print", "-"},
                      GapsRepeatsTiesData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      ExampleCsv,
                      "",
                      nullptr,
                      false,
                      ExampleData},
        ArgumentsCase{"PrintAPipeByItsName",
                      {"--print", "/dev/stdin"},
                      GapsRepeatsTiesData,
                      nullptr,
                      Shows::Nothing,
                      0,
                      ExampleCsv,
                      "",
                      nullptr,
                      false,
                      ExampleData},
        ArgumentsCase{"PrintFaultyStandardInput",
                      {"--print", "-"},
                      ExampleData,
                      nullptr,
                      Shows::Nothing,
                      1,
                      "",
                      "строка 1: число после табуляции не прочитано\n"
                      "Не указано время обработки 2 детали на 1 станке.\n"
                      "стандартный ввод, строка 3\n",
                      nullptr,
                      false,
                      FaultyData},
        // Qt's own option reaches Qt: the window comes on the display named.
        ArgumentsCase{"QtOption",
                      {},
                      ExampleData,
                      nullptr,
                      Shows::Window,
                      0,
                      "",
                      "",
                      ExampleResult,
                      true}),
    support::ByName());

// A run with no X session to go to. Status is optional because a program whose window opened on a
// platform without a display stays running: nobody can close that window, and the lack of an exit
// status within the bound is what the row expects.
struct NoDisplayCase {
  const char *Name;
  std::vector<std::string> Args;
  std::vector<std::string> Environment; // on top of ours without a display
  std::optional<int> Status;            // none: still running at the bound
  std::string Stdout;
  std::string Stderr;
};

// Has no X session of its own, unlike Arguments. The test body must also strip the variables that
// would lead to the display of whoever runs the tests.
class NoDisplay : public Started,
                  public testing::WithParamInterface<NoDisplayCase> {};

// A display number nothing serves.
std::string UnservedDisplay() {
  // An X server leaves its socket in /tmp/.X11-unix and a lock file in /tmp, both named by the
  // display's number. The first number with neither is taken: if 5000 has a socket and 5001 has
  // nothing, the result is ":5001". Starting high keeps clear of the numbers that real sessions
  // and test servers usually take.
  for (int number = 5000;; ++number) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
        !fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
      return ':' + std::to_string(number);
    }
  }
}

// The data lies beside the program and is good in all rows, so a failure can come only from the
// missing display. The printing rows must not notice it, and the rows that want a window must end
// with a plain explanation, unless a platform that needs no display was chosen.
TEST_P(NoDisplay, PrintWorksAndTheWindowSaysItNeedsOne) {
  const NoDisplayCase &row = GetParam();
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  std::vector<std::string> argv{Program()};
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  // DISPLAY and WAYLAND_DISPLAY would let the program open its window on a real desktop, and
  // QT_QPA_PLATFORM would choose a Qt platform behind the row's back. They are removed before the
  // row's own variables are added, so a row can set one of them again without a second entry for
  // the same name.
  std::vector<std::string> env =
      Plain(support::InheritedEnvironment(),
            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  for (const std::string &entry : row.Environment) {
    // The bare "DISPLAY=" in a row is a mark, replaced by a full value such as DISPLAY=:5000 when
    // the test runs. The free number has to be looked up at that moment, not when the table of
    // rows is built. Other entries pass as they are written.
    env.push_back(entry == "DISPLAY=" ? "DISPLAY=" + UnservedDisplay() : entry);
  }

  // One that keeps running has its window on a platform without a display.
  const support::Outcome run =
      support::RunToEnd(argv, {.Environment = env, .WorkDir = Work().string()},
                        row.Status ? Timeout : 5s);
  // For a row without a status this holds only if the program was still running after the five
  // seconds. One that ended by itself fails the row, even with status 0. A row with a status gets
  // the full Timeout instead, as it returns as soon as the program ends.
  EXPECT_EQ(run.Status, row.Status);
  EXPECT_EQ(run.Stdout, row.Stdout);
  EXPECT_EQ(run.Stderr, row.Stderr);
}

// Compared as the whole of standard error, so the program must say this instead of Qt's own
// complaint about the platform, not after it. It is shared by the row without DISPLAY and the one
// whose display does not answer, as the user can do the same about both.
const std::string NeedsADisplay =
    "algorithm5: нужен графический сеанс, а дисплей недоступен; без него "
    "работает algorithm5 --print\n";

// The two offscreen rows choose the same platform in two ways, by the environment and by Qt's
// option, and differ from the Window row in nothing else. Together they show that the refusal
// depends on the platform and not just on DISPLAY being absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    testing::Values(NoDisplayCase{"Print", {"--print"}, {}, 0, ExampleCsv, ""},
                    NoDisplayCase{
                        "Trace", {"--trace"}, {}, 0, ExampleTrace, ""},
                    NoDisplayCase{"CriticalPath",
                                  {"--critical-path"},
                                  {},
                                  0,
                                  ExampleCriticalPath,
                                  ""},
                    NoDisplayCase{"Window", {}, {}, 1, "", NeedsADisplay},
                    // "DISPLAY=" stands for a display that nothing serves.
                    NoDisplayCase{"WindowOnAnUnservedDisplay",
                                  {},
                                  {"DISPLAY="},
                                  1,
                                  "",
                                  NeedsADisplay},
                    NoDisplayCase{"Offscreen",
                                  {},
                                  {"QT_QPA_PLATFORM=offscreen"},
                                  std::nullopt,
                                  "",
                                  ""},
                    NoDisplayCase{"OffscreenOption",
                                  {"-platform", "offscreen"},
                                  {},
                                  std::nullopt,
                                  "",
                                  ""}),
    support::ByName());

// The expected texts are looked for anywhere in the output, not compared whole: the output for a
// published instance is long, and for these rows the point is which reader or writer was reached.
// An empty expectation is met by any output.
struct FormatCase {
  const char *Name;
  std::vector<std::string> Args; // the published instance's file last
  const char *Instance;          // of tests/instances
  int Status;
  std::string StdoutHas;
  std::string StderrHas;
};

// Copies no solver module beside the program. The --summary row that succeeds therefore takes its
// status 0 without a search, just as SummaryWithoutTheSolver does in the Quality table.
class Formats : public Started,
                public testing::WithParamInterface<FormatCase> {};

// --format, --instance and --convert reach the readers and writers; what
// they read is scheduled and checked as the bundled format's is.
TEST_P(Formats, AreChosenOnTheCommandLine) {
  const FormatCase &row = GetParam();
  std::vector<std::string> argv{Program()};
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  // The file goes after the row's arguments, with its full path since the program runs in another
  // folder. A row must not end with an option that still wants its value, or the option would
  // swallow the path. The test relies on the file being the last element when it reads it again.
  argv.push_back(std::string(ALGORITHM5_INSTANCES) + '/' + row.Instance);
  // The options are filled by position here, the environment first and the working folder second.
  // The environment has no display, so a row that opened a window by mistake would end with the
  // complaint about the display instead of waiting for a user.
  const support::Outcome run = support::RunToEnd(
      argv,
      {Plain(support::InheritedEnvironment(),
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
       Work().string()},
      Timeout);
  EXPECT_EQ(run.Status, row.Status) << run.Stderr;
  EXPECT_NE(run.Stdout.find(row.StdoutHas), std::string::npos) << run.Stdout;
  EXPECT_NE(run.Stderr.find(row.StderrHas), std::string::npos) << run.Stderr;
  // The check of the schedule depends on --print being the first argument and on the file being in
  // the OR-Library format, which is what the reader below expects. A new row with "--format",
  // "orlib", "--print" in that order would pass without its schedule being checked, and one with
  // another format would fail at the reading.
  if (row.Args.front() == "--print") {
    shop::Instance read;
    ASSERT_EQ(shop::ReadOrLib(ReadFile(argv.back()), {}, read), std::nullopt);
    // The problems are compared with an empty list, so on failure GoogleTest shows what was
    // returned. Only the rows are passed on; a printed line that could not be read as a row would
    // show up as an operation missing from them.
    EXPECT_EQ(shop::CheckPlan(read, shop::ReadPlan(run.Stdout).Rows),
              std::vector<shop::PlanProblem>{});
  }
}

// Status 1 is for data that cannot be read or written in the wanted format, 2 for arguments that
// make no sense. The orlib file read as native must not only fail but also carry the hint on what
// the file seems to be, which is why that row expects two lines of errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formats,
    testing::Values(
        FormatCase{"PrintOrLib",
                   {"--print", "--format", "orlib"},
                   "ta71.txt",
                   0,
                   "part,step,machine,start,finish\n",
                   ""},
        FormatCase{"NativeReadOfAnOrLibFileSaysWhatItIs",
                   {"--summary"},
                   "ft06.txt",
                   1,
                   "",
                   std::string("Слишком много деталей\n") +
                       shop::messages::OrLibHint + "\n"},
        FormatCase{
            "KnownBoundsInTheSummary",
            {"--summary", "--time-limit", "0.01", "--format", "taillard"},
            "ta01.taillard.txt",
            0,
            "known_lower_bound,1231\nknown_upper_bound,1231\n",
            ""},
        FormatCase{"ConvertOrLibToJson",
                   {"--format", "orlib", "--convert", "json"},
                   "ft06.txt",
                   0,
                   "\"duration_matrix\"",
                   ""},
        FormatCase{"ConvertBeyondTheBundledCaps",
                   {"--format", "orlib", "--convert", "native"},
                   "ta01.txt",
                   1,
                   "",
                   "native"},
        FormatCase{"UnknownFormat",
                   {"--format", "xml"},
                   "ft06.txt",
                   2,
                   "",
                   "algorithm5: Неизвестный формат «xml»: укажите native, "
                   "orlib, taillard, json или table.\n"}),
    support::ByName());

// What --convert writes reads back to the same instance.
TEST_F(Started, ConvertedInstanceReadsBackTheSame) {
  // la01 has ten parts on five machines. Native is missing from the loop because that format holds
  // at most nine parts; the refusal itself is tested elsewhere. The differing counts of parts and
  // machines would also betray a writer that mixed up the two.
  const std::string source = std::string(ALGORITHM5_INSTANCES) + "/la01.txt";
  shop::Instance original;
  ASSERT_EQ(shop::ReadOrLib(ReadFile(source), {}, original), std::nullopt);
  for (const shop::Format to : {shop::Format::Json, shop::Format::Taillard,
                                shop::Format::Table, shop::Format::OrLib}) {
    // Just the writing is done by the program here. The result is read back by the library's
    // reader inside the test, so a wrong text cannot be made good by a matching mistake in the
    // program's own choice of reader.
    const support::Outcome run = support::RunToEnd(
        {Program(), "--format", "orlib", "--convert",
         std::string(shop::FormatName(to)), source},
        {Plain(support::InheritedEnvironment(),
               {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
         Work().string()},
        Timeout);
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    shop::ShopModel model;
    ASSERT_EQ(shop::LoadInstance(model, to, run.Stdout), std::nullopt)
        << run.Stdout;
    // The name, the published bounds and the labels are taken over from the original, because not
    // all of these formats carry them. What remains for the comparison is what each must keep: the
    // routes and the times. A difference in the labels goes unnoticed here;
    // EveryFormatConvertsToEveryOtherAndBack compares them for the format that has them.
    shop::Instance again = model.Shop;
    again.Name = original.Name;
    again.Known = original.Known;
    again.PartNames = original.PartNames;
    again.MachineNames = original.MachineNames;
    EXPECT_EQ(again, original) << shop::FormatName(to);
  }
}

// --machine-progress on a shop beyond nine: standard error holds records
// only, every schedule in them one the checker passes, of the makespan it
// names, the last the one printed.
TEST_F(Started, MachineProgressIsRecordsOfCheckedSchedules) {
  // The module has to lie beside the program under this very name. Without it --optimal ends with
  // status 4, as OptimalWithoutTheSolver shows, and the assertion on the status below would stop
  // the test.
  fs::copy_file(ALGORITHM5_SOLVER_MODULE, Bin() / "libalgorithm5_solver.so");
  const std::string source = std::string(ALGORITHM5_INSTANCES) + "/la21.txt";
  const support::Outcome run = support::RunToEnd(
      {Program(), "--format", "orlib", "--optimal", "--machine-progress",
       "--time-limit", "1", "--threads", "2", source},
      {Plain(support::InheritedEnvironment(),
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
       Work().string()},
      Timeout);
  // Both endings are right: 0 if the optimum was proven within the second, 3 if the time ran out
  // first. Which one comes depends on the machine, so the rest of the test has to hold for both.
  ASSERT_TRUE(run.Status == 0 || run.Status == 3) << run.Stderr;
  shop::ShopModel model;
  // The same file read inside the test. The model gives the number of operations, which tells the
  // record's reader how many starts to expect, and the routes and times against which each
  // schedule is checked.
  ASSERT_EQ(shop::LoadInstance(model, shop::Format::OrLib, ReadFile(source)),
            std::nullopt);
  std::istringstream lines(run.Stderr);
  std::size_t plans = 0;
  shop::Time best = 0;
  for (std::string line; std::getline(lines, line);) {
    // With status 3 one line for people follows the records, saying that the optimum was not
    // proven. It is accepted only with that status and only as the very last line: the read inside
    // the check must fail. With status 0 the same line would go on to the record's reader and fail
    // there.
    if (run.Status == 3 && line.starts_with("Оптимальность не доказана")) {
      EXPECT_FALSE(std::getline(lines, line)) << "after the last line";
      break;
    }
    const std::optional<shop::SolverProgress> record =
        shop::ReadProgressRecord(line, model.Shop.Operations.size());
    ASSERT_TRUE(record) << line;
    // A record without starts reports only the time and the bounds; one with starts comes when the
    // best schedule has changed. The starts carry no machines or finishes, so the rows are first
    // rebuilt from the shop and then checked like any other plan.
    if (!record->Starts.empty()) {
      ++plans;
      const std::vector<shop::ScheduledOperation> rows =
          shop::RowsOfStarts(model.Shop, record->Starts);
      EXPECT_EQ(shop::CheckPlan(model.Shop, shop::PlanOf(rows)),
                std::vector<shop::PlanProblem>{});
      // The record names its makespan and gives the starts, and the two must agree: the latest
      // finish among the rebuilt rows is the figure named. Without this a record could pair a new
      // figure with the schedule before it.
      EXPECT_EQ(shop::LatestFinish(rows), record->Best);
    }
    // Taken from each record, also from those without starts, so after the loop it is the last
    // figure that the search named.
    best = record->Best;
  }
  // Guards the loop itself: if no record had carried a schedule, the checks inside would have been
  // skipped and the test would have passed without looking at one.
  EXPECT_GT(plans, 0U);
  shop::Time printed = 0;
  // The makespan of the printed plan is the greatest finish among its rows. Comparing it with the
  // last record shows that the schedule on standard output is as good as the best one reported on
  // the way.
  for (const shop::PlanRow &row : shop::ReadPlan(run.Stdout).Rows) {
    printed = std::max(printed, row.Operation.Finish);
  }
  EXPECT_EQ(printed, best);
}

// A file of each format converted by the program to each other and read
// back by it to the same instance: the routes and times always, the
// labels through a format that carries them, the whole instance through
// its own; the bundled
// format refuses what passes its caps, naming it.
TEST_F(Started, EveryFormatConvertsToEveryOtherAndBack) {
  struct Source {
    shop::Format Format;
    std::string Path;
  };
  const std::string instances = ALGORITHM5_INSTANCES;
  // The inputs lie in the temporary folder itself, not beside the program, so nothing is found by
  // default and the path given is what is read.
  WriteFile(Dir / "example.txt", ExampleData);
  WriteFile(Dir / "labelled.tsv", LabelledExampleTable);
  // One file for each format, so that each reader is the starting point once. With the five
  // targets below this makes 25 pairs, among them each format with itself.
  const Source sources[] = {
      {shop::Format::Native, (Dir / "example.txt").string()},
      {shop::Format::OrLib, instances + "/ft06.txt"},
      {shop::Format::Taillard, instances + "/ta01.taillard.txt"},
      {shop::Format::Json, instances + "/ft10.json"},
      {shop::Format::Table, (Dir / "labelled.tsv").string()},
  };
  const shop::Format formats[] = {shop::Format::Native, shop::Format::OrLib,
                                  shop::Format::Taillard, shop::Format::Json,
                                  shop::Format::Table};
  // Runs the real program for a conversion in either direction; the two formats just change places
  // for the way back. The path comes last, as the file argument, and the text is taken from the
  // standard output of the outcome.
  const auto convert = [this](shop::Format from, shop::Format to,
                              const std::string &path) {
    return support::RunToEnd(
        {Program(), "--format", std::string(shop::FormatName(from)),
         "--convert", std::string(shop::FormatName(to)), path},
        {Plain(support::InheritedEnvironment(),
               {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
         Work().string()},
        Timeout);
  };
  const auto labelled = [](shop::Format format) {
    // Of the five formats the table is the one held to keep the names of parts and machines on a
    // way through it. A format that learns to carry them belongs here, or their loss in it will
    // not be noticed.
    return format == shop::Format::Table;
  };
  for (const Source &source : sources) {
    shop::ShopModel original;
    ASSERT_EQ(
        shop::LoadInstance(original, source.Format, ReadFile(source.Path)),
        std::nullopt)
        << source.Path;
    for (const shop::Format to : formats) {
      // Put into the messages, since one test covers all pairs: a failure then says, for example,
      // "orlib to json" and not only which fields differ.
      const std::string name = std::string(shop::FormatName(source.Format)) +
                               " to " + std::string(shop::FormatName(to));
      const support::Outcome there = convert(source.Format, to, source.Path);
      // The native format takes at most nine parts. Of these sources ta01 with fifteen and ft10
      // with ten are over that, so converting them must fail with status 1 and name the format;
      // ft06 with six goes through. There is nothing to read back after a refusal, hence the
      // continue.
      if (to == shop::Format::Native && original.Shop.PartCount() > 9) {
        EXPECT_EQ(there.Status, 1) << name;
        EXPECT_NE(there.Stderr.find("native"), std::string::npos) << name;
        continue;
      }
      ASSERT_EQ(there.Status, 0) << name << '\n' << there.Stderr;
      const fs::path converted = Dir / "converted";
      // The same name serves all pairs. It is written anew before the way back reads it, so a
      // result of the pair before cannot be taken for this one.
      WriteFile(converted, there.Stdout);
      const support::Outcome back =
          convert(to, source.Format, converted.string());
      ASSERT_EQ(back.Status, 0) << name << '\n' << back.Stderr;
      shop::ShopModel again;
      ASSERT_EQ(shop::LoadInstance(again, source.Format, back.Stdout),
                std::nullopt)
          << name << '\n'
          << back.Stdout;
      const shop::Instance &was = original.Shop;
      const shop::Instance &is = again.Shop;
      // These three hold the shape and the content of the shop: how many machines there are, where
      // each part's operations begin, and the operations themselves. They are compared for every
      // pair, because no format may lose them on the way.
      EXPECT_EQ(is.MachineCount, was.MachineCount) << name;
      EXPECT_EQ(is.PartBegin, was.PartBegin) << name;
      EXPECT_EQ(is.Operations, was.Operations) << name;
      // Depends on the format in the middle, not on the source: a label survives only if the
      // intermediate file could hold it.
      if (labelled(to)) {
        EXPECT_EQ(is.PartNames, was.PartNames) << name;
        EXPECT_EQ(is.MachineNames, was.MachineNames) << name;
      }
      // Each format says what it knows in its own words.
      if (to == source.Format) {
        // With the same format on both sides nothing can be lost for lack of room, so the name,
        // the bounds and the labels must come back too. Between different formats this would be
        // too much to ask.
        EXPECT_EQ(is, was) << name;
      }
    }
  }
}

TEST_F(Started, PrintThatCannotWriteItsOutputFails) {
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  // On Linux /dev/full accepts being opened but fails writes with ENOSPC, as a full disk does. A
  // program that did not look at the result of its output would still end with status 0 here, and
  // the loss of the table would go unseen.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << std::strerror(errno);
  support::Pipe err;
  // By position: the environment, the working folder, then standard input, output and error.
  // Output goes to the full device, and errors to the pipe, so that the reason can still be read.
  support::ChildProcess program({Program(), "--print"},
                                {Plain(support::InheritedEnvironment()),
                                 Work().string(), -1, full, err.Write(), -1});
  close(full);
  err.CloseWrite();
  EXPECT_EQ(program.WaitForExit(Timeout), 1);
  EXPECT_EQ(support::ReadToEnd(err.Read(), Timeout),
            "algorithm5: не удалось записать в стандартный вывод: " +
                std::string(std::strerror(ENOSPC)) + '\n');
}

// The schedule's quality: the program with its solver module beside it,
// unless a row says otherwise, on work/shop.txt and work/plan.csv.
struct QualityCase {
  // Filled by position like the other cases, with four defaults at the end. A row that runs
  // without the solver therefore has to write out Plan and Makespan first, as in "false, 0,
  // false".
  const char *Name;
  std::vector<std::string> Args;
  // In the program's own format: before the ">" a line for each machine with the times of the
  // parts in columns, after it a line for each step with the machines. In PrintByAnotherRule "2 5
  // 4" are the times of parts 1 to 3 on machine 1, so SPT runs part 1 from 0 to 2, part 3 from 2
  // to 6 and part 2 from 6 to 11.
  const char *Shop;
  const char *PlanFile; // work/plan.csv; null: none
  // The rows use five values: 0 for a finished report, 1 for faulty data or a plan that is
  // infeasible or unreadable, 2 for wrong arguments, 3 for a search stopped by time before the
  // proof, and 4 for --optimal without its solver.
  int Status;
  // Exact, unless Plan: then a schedule of the shop that the checker
  // passes, of makespan Makespan unless that is 0.
  std::string Stdout;
  // The start of standard error after the search's progress, which
  // --optimal and --summary print there as they search.
  std::string Stderr;
  // For reports whose exact text is not fixed: different schedules can have the same makespan, and
  // which of them is found may depend on the threads and the speed of the machine. Such a row is
  // judged by the checker and the makespan.
  bool Plan = false;
  // Used twice: for the printed schedule and for the last line of progress, which must name the
  // same figure. With 0 neither is compared, which suits a search cut short, whose best schedule
  // may differ from run to run.
  shop::Time Makespan = 0;
  bool WithSolver = true;
  bool ShopOnStandardInput = false; // work/shop.txt, as the window gives it
};

class Quality : public Started,
                public testing::WithParamInterface<QualityCase> {};

TEST_P(Quality, GivesItsFiguresWithoutADisplay) {
  const QualityCase &row = GetParam();
  // Left out on purpose in the rows that show what the reports can still say without a search. The
  // fixture starts with a new folder each time, so no module from another row is there.
  if (row.WithSolver) {
    fs::copy_file(ALGORITHM5_SOLVER_MODULE, Bin() / "libalgorithm5_solver.so");
  }
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  // Written even when the row's arguments do not name it, as in TwoReports. The data beside the
  // program is the example in all rows, so a row with another shop also shows that the named file
  // was the one read.
  WriteFile(Work() / "shop.txt", row.Shop);
  if (row.PlanFile) {
    WriteFile(Work() / "plan.csv", row.PlanFile);
  }
  std::vector<std::string> argv{Program()};
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  // The file itself becomes standard input, not a pipe. The value -1 leaves standard input as
  // RunToEnd has it, so the same call below serves both kinds of rows.
  const int in = row.ShopOnStandardInput
                     ? open((Work() / "shop.txt").c_str(), O_RDONLY | O_CLOEXEC)
                     : -1;
  // Fails in both wrong cases with one comparison: the file was wanted and could not be opened, or
  // there is a descriptor that the row did not ask for.
  ASSERT_EQ(in >= 0, row.ShopOnStandardInput) << std::strerror(errno);
  const support::Outcome run = support::RunToEnd(
      argv,
      {Plain(support::InheritedEnvironment(),
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
       Work().string(), in, -1, -1, -1},
      Timeout);
  if (in >= 0) {
    close(in);
  }
  EXPECT_EQ(run.Status, row.Status);
  if (row.Plan) {
    shop::ShopModel model;
    // The shop is read again inside the test so that the plan is judged against the data of the
    // row, not against anything the program says about it. The plan must be readable throughout
    // and then free of problems; the two are checked separately, as unreadable lines are not among
    // the rows.
    ASSERT_EQ(shop::LoadSourceText(model, row.Shop), std::nullopt);
    const shop::Plan plan = shop::ReadPlan(run.Stdout);
    EXPECT_EQ(plan.Unreadable, std::vector<shop::PlanProblem>{});
    EXPECT_EQ(shop::CheckPlan(model.Shop, plan.Rows),
              std::vector<shop::PlanProblem>{});
    shop::Time makespan = 0;
    for (const shop::PlanRow &planned : plan.Rows) {
      makespan = std::max(makespan, planned.Operation.Finish);
    }
    // A feasible schedule is not yet an optimal one. For ft06 the known optimum is expected, so a
    // search that stopped too early but printed a sound plan fails here.
    if (row.Makespan != 0) {
      EXPECT_EQ(makespan, row.Makespan);
    }
  } else {
    EXPECT_EQ(run.Stdout, row.Stdout);
  }
  // Standard error is a pipe here: the progress in plain lines, the last
  // with the search's final figures, before anything else.
  constexpr std::string_view Progress = "Поиск оптимума: ";
  // Takes the progress off the front of a copy, line by line, and keeps the last one. From two
  // progress lines followed by a message, last becomes the second line without its break, and
  // errors is left with the message. A final line without a break is erased whole, because npos as
  // the count means up to the end; so the loop ends in that case too.
  std::string errors = run.Stderr;
  std::string last;
  while (errors.starts_with(Progress)) {
    const std::size_t end = errors.find('\n');
    last = errors.substr(0, end);
    errors.erase(0, end == std::string::npos ? end : end + 1);
  }
  // Says whether progress must be there: the solver is present, the report is --optimal or
  // --summary, and the run got as far as searching. Wrong arguments and faulty data end before
  // that, with status 2 or 1. --compare-rules and --check are not in the condition, so for them
  // any progress on standard error is a failure.
  const bool searches = row.WithSolver && row.Args.size() > 1 &&
                        (std::find(row.Args.begin(), row.Args.end(),
                                   "--optimal") != row.Args.end() ||
                         std::find(row.Args.begin(), row.Args.end(),
                                   "--summary") != row.Args.end()) &&
                        (row.Status == 0 || row.Status == 3);
  // Works both ways: progress missing from a search fails, and so does progress where none
  // belongs.
  EXPECT_EQ(!last.empty(), searches) << run.Stderr;
  // The comma after the figure is part of the text looked for, so an expected 55 is not found in a
  // line that says 551.
  if (searches && row.Makespan != 0) {
    EXPECT_NE(
        last.find("лучшее расписание " + std::to_string(row.Makespan) + ','),
        std::string::npos)
        << last;
  }
  // Only the start, after the progress was taken off: the message on an unproven optimum goes on
  // with figures that depend on the run, and some rows leave out what follows their first line.
  // The whole of standard error is shown on failure, progress included.
  EXPECT_TRUE(errors.starts_with(row.Stderr)) << run.Stderr;
  EXPECT_FALSE(fs::exists(Work() / "Optim_5.txt"));
}

// ExampleData's schedule with part 3's first operation moved onto part 2's
// on machine 3, past the start of its second, and part 1's last operation
// given twice.
constexpr const char *FaultyPlan = "part,step,machine,start,finish\n"
                                   "1,1,1,0,3\n3,2,1,3,7\n2,3,1,7,9\n"
                                   "2,1,2,0,5\n1,2,2,5,7\n3,3,2,7,8\n"
                                   "3,1,3,4,7\n2,2,3,5,6\n1,3,3,7,11\n"
                                   "1,3,3,7,11\n";

// Two million lines that are no rows, which the example's nine
// operations then miss.
const std::string ManyFaultsPlan = [] {
  // The header is right, so the reader gets past it and has to refuse two million rows one by one.
  // The string lives as long as the test program, which lets the table keep a plain pointer to its
  // characters.
  std::string plan = "part,step,machine,start,finish\n";
  for (int i = 0; i < 2'000'000; ++i) {
    plan += "x\n";
  }
  return plan;
}();

// The first hundred faults, how many more, and all of them counted.
const std::string ManyFaultsReport = [] {
  std::string report;
  for (int line = 2; line <= 101; ++line) {
    report += "строка " + std::to_string(line) + ": " +
              shop::messages::PlanUnreadableRow() + '\n';
  }
  return report +
         "Ещё нарушений: 1999909\nПлан невыполним, нарушений: 2000009.\n"
         "Длительность плана: 0\nДлительность расписания по правилу: 11\n"
         "Нижняя граница: 10 (станок 2: 0 + 7 + 3)\nОптимум: 11\n";
}();

// A full shop of nine parts on nine machines, which takes the solver tens
// of milliseconds: a millisecond does not prove it.
const std::string FullShop = [] {
  // A fixed seed, and a generator whose sequence the C++ standard lays down, so the shop does not
  // change from run to run. Seeded differently, it might be one that the solver proves within the
  // limit, and the row that waits for status 3 would fail.
  std::mt19937 random(7);
  return support::PermutationInstance(random, 9, 99);
}();

// Without the module --optimal has nothing to give and fails, while --summary and --compare-rules
// go on with a range. For the example the bound is 10 and the rule gives 11, so the optimum is
// 10..11 and the gap 0.0..10.0: no gap if the optimum is 11, (11 - 10) / 10 if it is 10. Where
// both are 25, the optimum is proven without a search.
const std::string Unavailable =
    "Не удалось загрузить модуль поиска оптимального расписания.\n";

// The gaps of CompareRules follow from ft06's bound of 52 and optimum of 55. The program's rule
// gives 67: 67 / 52 is 28.8 percent over the bound, 67 / 55 is 21.8 over the optimum. Without the
// solver the optimum lies between 52 and the best rule's 59, hence 13.6..28.8 for the same 67. In
// a summary a machine's busy and idle times add up to the makespan: 9 + 2 = 11 on machine 1, with
// 9 / 11 giving 81.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quality,
    testing::Values(
        // On one thread: the others search on the machine's cores.
        QualityCase{"OptimalFisherThompson",
                    {"--threads", "1", "--optimal", "shop.txt"},
                    Ft06Data,
                    nullptr,
                    0,
                    "",
                    "",
                    true,
                    Ft06Optimum},
        // As the window's search runs it: the data on standard input.
        QualityCase{"OptimalOfStandardInput",
                    {"--optimal", "-"},
                    Ft06Data,
                    nullptr,
                    0,
                    "",
                    "",
                    true,
                    Ft06Optimum,
                    true,
                    true},
        QualityCase{"OptimalPastTheTimeLimit",
                    {"--time-limit", "0.001", "--optimal", "shop.txt"},
                    FullShop.c_str(),
                    nullptr,
                    3,
                    "",
                    "Оптимальность не доказана: поиск остановлен по времени "
                    "(--time-limit). Выведено лучшее найденное расписание; "
                    "оптимум — от ",
                    true},
        QualityCase{"OptimalWithoutTheSolver",
                    {"--optimal", "shop.txt"},
                    ExampleData,
                    nullptr,
                    4,
                    "",
                    Unavailable,
                    false,
                    0,
                    false},
        // Every rule on ft06, this program's first; the optimum searched
        // from the best of them.
        QualityCase{
            "CompareRules",
            {"--compare-rules", "shop.txt"},
            Ft06Data,
            nullptr,
            0,
            "rule,makespan,gap_to_bound_percent,gap_to_optimum_percent\n"
            "algorithm5,67,28.8,21.8\nspt,88,69.2,60.0\n"
            "lpt,67,28.8,21.8\nmwkr,61,17.3,10.9\nlwkr,83,59.6,50.9\n"
            "mopnr,59,13.5,7.3\nfifo,65,25.0,18.2\n"
            "random,68,30.8,23.6\n",
            ""},
        // Without the solver, from the bound up to the best rule's 59.
        QualityCase{
            "CompareRulesWithoutTheSolver",
            {"--compare-rules", "shop.txt"},
            Ft06Data,
            nullptr,
            0,
            "rule,makespan,gap_to_bound_percent,gap_to_optimum_percent\n"
            "algorithm5,67,28.8,13.6..28.8\nspt,88,69.2,49.2..69.2\n"
            "lpt,67,28.8,13.6..28.8\nmwkr,61,17.3,3.4..17.3\n"
            "lwkr,83,59.6,40.7..59.6\nmopnr,59,13.5,0.0..13.5\n"
            "fifo,65,25.0,10.2..25.0\nrandom,68,30.8,15.3..30.8\n",
            Unavailable,
            false,
            0,
            false},
        // All three parts at machine 1 at once: SPT takes the shortest.
        QualityCase{"PrintByAnotherRule",
                    {"--rule", "spt", "--print", "shop.txt"},
                    "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n",
                    nullptr,
                    0,
                    "part,step,machine,start,finish\n1,1,1,0,2\n3,1,1,2,6\n"
                    "2,1,1,6,11\n1,2,2,2,3\n3,2,2,6,7\n2,2,2,11,12\n"
                    "3,3,3,7,14\n2,3,3,14,20\n",
                    ""},
        // The window and the reports it does not change keep this
        // program's rule.
        QualityCase{"RuleWithoutItsReport",
                    {"--rule", "spt", "--compare-rules", "shop.txt"},
                    ExampleData,
                    nullptr,
                    2,
                    "",
                    "algorithm5: Параметр --rule указывается только с "
                    "--print, --trace, --critical-path, --summary или "
                    "--check.\n"},
        QualityCase{"UnknownRule",
                    {"--rule", "xyz", "--print", "shop.txt"},
                    ExampleData,
                    nullptr,
                    2,
                    "",
                    "algorithm5: Неизвестное правило «xyz»: укажите "
                    "algorithm5, spt, lpt, mwkr, lwkr, mopnr, fifo или "
                    "random.\n"},
        QualityCase{"Summary",
                    {"--summary", "shop.txt"},
                    ExampleData,
                    nullptr,
                    0,
                    "figure,value\nmakespan,11\nlower_bound,10\n"
                    "lower_bound_witness,станок 2: 0 + 7 + 3\noptimum,11\n"
                    "optimum_proven,yes\ngap_percent,0.0\noperations,9\n"
                    "total_work,25\nbusy_1,9\nidle_1,2\nutilisation_1,81.8\n"
                    "busy_2,8\nidle_2,3\nutilisation_2,72.7\nbusy_3,8\n"
                    "idle_3,3\nutilisation_3,72.7\n",
                    ""},
        // Without the solver, the optimum is only known to lie between the
        // bound and the rule's makespan.
        QualityCase{"SummaryWithoutTheSolver",
                    {"--summary", "shop.txt"},
                    ExampleData,
                    nullptr,
                    0,
                    "figure,value\nmakespan,11\nlower_bound,10\n"
                    "lower_bound_witness,станок 2: 0 + 7 + 3\noptimum,10..11\n"
                    "optimum_proven,no\ngap_percent,0.0..10.0\noperations,9\n"
                    "total_work,25\nbusy_1,9\nidle_1,2\nutilisation_1,81.8\n"
                    "busy_2,8\nidle_2,3\nutilisation_2,72.7\nbusy_3,8\n"
                    "idle_3,3\nutilisation_3,72.7\n",
                    Unavailable,
                    false,
                    0,
                    false},
        // Unless the rule's schedule is as short as the bound.
        QualityCase{"SummaryWithoutTheSolverAtTheBound",
                    {"--summary", "shop.txt"},
                    "5 5\n10 10\n>\n1 1\n2 2\n",
                    nullptr,
                    0,
                    "figure,value\nmakespan,25\nlower_bound,25\n"
                    "lower_bound_witness,станок 2: 5 + 20 + 0\noptimum,25\n"
                    "optimum_proven,yes\ngap_percent,0.0\noperations,4\n"
                    "total_work,30\nbusy_1,10\nidle_1,15\nutilisation_1,40.0\n"
                    "busy_2,20\nidle_2,5\nutilisation_2,80.0\n",
                    Unavailable,
                    false,
                    0,
                    false},
        QualityCase{"SummaryOfFaultyData",
                    {"--summary", "shop.txt"},
                    FaultyData,
                    nullptr,
                    1,
                    "",
                    "строка 1: число после табуляции не прочитано\n"
                    "Не указано время обработки 2 детали на 1 станке.\n"
                    "shop.txt, строка 3\n"},
        QualityCase{"CheckFeasible",
                    {"--check", "plan.csv", "shop.txt"},
                    ExampleData,
                    ExampleCsv,
                    0,
                    "План выполним.\nДлительность плана: 11\n"
                    "Длительность расписания по правилу: 11\n"
                    "Нижняя граница: 10 (станок 2: 0 + 7 + 3)\nОптимум: 11\n",
                    ""},
        QualityCase{"CheckInfeasible",
                    {"--check", "plan.csv", "shop.txt"},
                    ExampleData,
                    FaultyPlan,
                    1,
                    "строка 3: начало в 3, раньше окончания шага 1 этой детали "
                    "в 7 (строка 8)\n"
                    "строка 9: станок 3 ещё занят деталью 3 до 7 (строка 8)\n"
                    "строка 11: эта операция уже есть в строке 10\n"
                    "План невыполним, нарушений: 3.\nДлительность плана: 11\n"
                    "Длительность расписания по правилу: 11\n"
                    "Нижняя граница: 10 (станок 2: 0 + 7 + 3)\nОптимум: 11\n",
                    ""},
        QualityCase{"CheckOfTwoMillionFaults",
                    {"--check", "plan.csv", "shop.txt"},
                    ExampleData,
                    ManyFaultsPlan.c_str(),
                    1,
                    ManyFaultsReport,
                    ""},
        QualityCase{"CheckOfAMissingPlan",
                    {"--check", "missing.csv", "shop.txt"},
                    ExampleData,
                    nullptr,
                    1,
                    "",
                    "Не удалось прочитать план\nmissing.csv\n" +
                        std::string(std::strerror(ENOENT)) + '\n'},
        QualityCase{
            "TwoReports",
            {"--optimal", "--summary"},
            ExampleData,
            nullptr,
            2,
            "",
            "algorithm5: Параметры --print, --trace, "
            "--critical-path, --optimal, --summary, --check, --convert и "
            "--compare-rules не "
            "указываются вместе.\n" +
                Usage},
        QualityCase{"TimeLimitNotANumber",
                    {"--summary", "--time-limit", "soon"},
                    ExampleData,
                    nullptr,
                    2,
                    "",
                    "algorithm5: Время поиска должно быть положительным "
                    "числом секунд, а не «soon».\n" +
                        Usage},
        QualityCase{"ThreadsNotAWholeNumber",
                    {"--optimal", "--threads", "1.5"},
                    ExampleData,
                    nullptr,
                    2,
                    "",
                    "algorithm5: Число потоков должно быть целым "
                    "положительным, а не «1.5».\n" +
                        Usage}),
    support::ByName());

// A run that starts with one of its standard descriptors closed. The system gives a newly opened
// file the lowest free number, so such a gap is filled by whatever is opened first unless
// something is done about it.
struct ClosedCase {
  const char *Name;
  std::vector<std::string> Args;
  // The test tells apart 0, which closes standard input, and any other value, which closes
  // standard output. A row for standard error would need a change in the test body.
  int Fd; // closed in the program, from its start
  int Status;
  std::string Stderr; // standard output, unless closed, is empty
};

class ClosedDescriptor : public Started,
                         public testing::WithParamInterface<ClosedCase> {};

// What was meant for a closed standard descriptor goes nowhere, not into
// whatever the program opens next under its number.
TEST_P(ClosedDescriptor, IsAsIfItWereDevNull) {
  // Starts from options with both output pipes connected and then closes the one descriptor that
  // the row names, overriding its pipe if it had one. The pipes are read in either case, so a
  // stray word in them is noticed.
  const ClosedCase &row = GetParam();
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  std::vector<std::string> argv{Program()};
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  support::Pipe out;
  support::Pipe err;
  ChildOptions options{.Environment = Plain(support::InheritedEnvironment()),
                       .WorkDir = Work().string(),
                       .Stdout = out.Write(),
                       .Stderr = err.Write()};
  (row.Fd == 0 ? options.Stdin : options.Stdout) = support::Closed;
  support::ChildProcess program(argv, options);
  out.CloseWrite();
  err.CloseWrite();
  EXPECT_EQ(program.WaitForExit(Timeout), row.Status);
  // Empty for all rows: with standard output closed nothing can reach this pipe, and with standard
  // input closed there is no data and so no schedule. Standard error is compared whole, which
  // would reveal a table written to the wrong descriptor.
  EXPECT_EQ(support::ReadToEnd(out.Read(), Timeout), "");
  EXPECT_EQ(support::ReadToEnd(err.Read(), Timeout), row.Stderr);
}

// A closed output counts as nobody wanting the text, so the status stays 0, unlike a device that
// refuses the write. A closed input is an error when "-" asks for it: there are no data, and the
// message says that what stands there is not a regular file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedDescriptor,
    testing::Values(
        // Qt's event descriptor took its number.
        ClosedCase{"HelpWithoutStandardOutput", {"--help"}, 1, 0, ""},
        ClosedCase{"PrintWithoutStandardOutput", {"--print"}, 1, 0, ""},
        // Read from no other file in its place.
        ClosedCase{"PrintWithoutStandardInput",
                   {"--print", "-"},
                   0,
                   1,
                   "Файл с исходными данными не найден\nстандартный ввод\n"
                   "не обычный файл\n"}),
    support::ByName());

// With standard error closed, the X connection took its number, and the
// reading notes went into it: the program hung, deaf to the first signal,
// and lost the result.
TEST_F(Started, TheWindowWithoutStandardErrorClosesOnASignal) {
  // The tabbed data is essential: it makes the program write notes on its reading, and these are
  // what would go to the closed standard error. With clean data nothing would be written there and
  // the test would prove nothing.
  WriteFile(Bin() / "algorithm5.txt", TabbedData);
  const x11::X11Session display;
  support::ChildProcess program({Program()},
                                {.Environment = Plain(display.Environment()),
                                 .WorkDir = Work().string(),
                                 .Stderr = support::Closed});
  // Numbers were lost to the tabs: first the box that says so.
  const auto box = display.WaitForWindow(ui::texts::MisreadCaption, Timeout);
  ASSERT_TRUE(box);
  // The box has to be answered before the main window can come. The wait for that window then
  // makes sure that the signal meets a program that is up and showing its schedule, not one still
  // starting.
  display.PressKey(*box, "Return");
  ASSERT_TRUE(display.WaitForWindow(MainCaption, Timeout));
  // Sent once, as the first signal must be enough. Status 0 and a written result show that the
  // program closed in its normal way; one killed by the default action of SIGTERM would have ended
  // without writing the file. The result's lines end in a carriage return and a line feed.
  ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
  EXPECT_EQ(program.WaitForExit(Timeout), 0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), "1 1 3\r\n");
}

// Windows-1251 for what the program says: its letters, the quotation marks
// and the dash it uses, and ASCII. Written out here, not converted by the
// program's own means.
std::string InWindows1251(const std::string &utf8) {
  // Goes through UTF-32, so that each element is a whole character and gives a single byte,
  // whatever its length in UTF-8.
  std::string bytes;
  for (const char32_t c : QString::fromStdString(utf8).toStdU32String()) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c >= U'А' && c <= U'я') {
      // The letters from А, U+0410, to я, U+044F, follow each other in Unicode and fill the bytes
      // 0xC0 to 0xFF in the same order. For л, U+043B, the distance is 0x2B and the byte 0xEB,
      // which is the second byte of GivenName.
      bytes += static_cast<char>(0xC0 + (c - U'А'));
    } else {
      // Characters outside that run, each with its byte at the same place in the second array. Ё
      // and ё belong here because Unicode keeps them apart from the other letters. Both arrays
      // must grow together.
      const char32_t from[] = {U'Ё', U'ё', U'«', U'»', U'—'};
      const char to[] = {'\xA8', '\xB8', '\xAB', '\xBB', '\x97'};
      const auto *at = std::find(std::begin(from), std::end(from), c);
      // A character that is not in the list gives '?', so the expected text then shows that this
      // helper needs another entry.
      bytes += at == std::end(from) ? '?' : to[at - std::begin(from)];
    }
  }
  return bytes;
}

// The texts are written in UTF-8, like the rest of this table's strings, and turned into the
// locale's bytes by the test. Arguments are passed as they stand, so GivenName keeps its
// Windows-1251 bytes in all rows.
struct EncodingCase {
  const char *Name;
  std::vector<std::string> Args;
  const char *Given; // work/GivenName; null: none
  std::string Stdout;
  std::string Stderr; // its start; Qt may add a word on the locale
  // The locale; the texts are then Windows-1251 but under C, where they
  // stay UTF-8: its ASCII tells nothing of the terminal.
  const char *Locale = "ru_RU.CP1251";
};

// Under a locale that is not UTF-8 the terminal's encoding is another:
// what the program says is in it, and what the user gave comes back as
// given.
class LocaleEncoding : public Started,
                       public testing::WithParamInterface<EncodingCase> {
protected:
  // Compiles the locale into the temporary folder: localedef takes a name with a slash in it as
  // the place to write to, which needs no rights over the system's own locales. The folder's last
  // part is the locale's name, so that LOCPATH pointing at its parent is enough to find it.
  void SetUp() override {
    // This override replaces the base's version, so the folders and the copy of the program exist
    // only because of this call.
    Started::SetUp();
    // Made for the test where the system has none, as any user may.
    const support::Outcome made = support::RunToEnd(
        {"localedef", "-i", "ru_RU", "-f", "CP1251",
         (Dir / "ru_RU.CP1251").string()},
        {.Environment = support::InheritedEnvironment()}, Timeout);
    // A machine without the locale's sources gives a skipped test with the tool's own words, not a
    // failed one. Skipping in SetUp keeps the test body from running, and that holds for the row
    // under C as well, although it does not use the locale made here.
    if (made.Status != 0) {
      GTEST_SKIP() << "no ru_RU.CP1251 locale can be made here (the "
                      "locales package?): "
                   << made.Stdout << made.Stderr;
    }
  }
};

TEST_P(LocaleEncoding, IsTheTerminals) {
  const EncodingCase &row = GetParam();
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  if (row.Given) {
    WriteFile(Work() / GivenName, row.Given);
  }
  std::vector<std::string> argv{Program()};
  argv.insert(argv.end(), row.Args.begin(), row.Args.end());
  // LANG and LOCPATH are dropped so that the inherited settings have no say; LOCPATH also because
  // a new one is added below and there should be only one.
  std::vector<std::string> env =
      Plain(support::InheritedEnvironment(), {"LANG", "LOCPATH"});
  // Plain has just added this entry, and the row brings an LC_ALL of its own. Were both left in,
  // which of them the program obeys would depend on their order.
  std::erase(env, "LC_ALL=C.UTF-8");
  env.insert(env.end(), {std::string("LC_ALL=") + row.Locale,
                         "LOCPATH=" + Dir.Path().string()});
  const support::Outcome run = support::RunToEnd(
      argv, {.Environment = env, .WorkDir = Work().string()}, Timeout);
  // Under C the program stays with UTF-8, so the expected text passes unchanged; under the other
  // locale it is converted. The choice is made on the name of the locale, so a row with a third
  // one would be taken for Windows-1251.
  const auto inLocale = [&row](const std::string &text) {
    return std::string_view(row.Locale) == "C" ? text : InWindows1251(text);
  };
  EXPECT_EQ(run.Stdout, inLocale(row.Stdout));
  // Standard output must match to the end, standard error only at its start: after the expected
  // lines may come the system's reason, whose language follows the locale.
  EXPECT_TRUE(run.Stderr.starts_with(inLocale(row.Stderr))) << run.Stderr;
}

// MissingFileOfAnyName checks the way there and back: the name goes in as the bytes C0 EB E3 and
// is expected as "Алг", which InWindows1251 turns into the same three bytes. A program that took
// the argument for UTF-8 would print something else. The Help row covers the longest text, with
// its quotation marks and dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleEncoding,
    testing::Values(EncodingCase{"Help", {"--help"}, nullptr, Help, ""},
                    EncodingCase{
                        "Notes",
                        {"--print", GivenName},
                        TabbedData,
                        "part,step,machine,start,finish\n1,1,1,0,3\n",
                        "строка 1: число после табуляции не прочитано\n"
                        "строка 3: число после табуляции не прочитано\n"},
                    // The name as given, in the locale's own encoding.
                    EncodingCase{"MissingFileOfAnyName",
                                 {"--print", GivenName + ".old"},
                                 nullptr,
                                 "",
                                 "Файл с исходными данными не найден\n"
                                 "Алг shop.txt.old\n"},
                    EncodingCase{"CLocale",
                                 {"--print", "missing.txt"},
                                 nullptr,
                                 "",
                                 "Файл с исходными данными не найден\n"
                                 "missing.txt\n",
                                 "C"}),
    support::ByName());

} // namespace

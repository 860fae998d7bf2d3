#include "command_line.h"

#include "application.h"
#include "desktop/qt_in_russian.h"
#include "messages.h"
#include "report.h"
#include "sys/file_writer.h"
#include "sys/program_path.h"
#include "sys/standard_descriptors.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using ui::Text;

// Qt's own options, which QApplication takes out of argv when it is made
// (those of QGuiApplication with its X11 ones, and of QApplication): known
// here so that they pass, each with its value where it takes one.
constexpr struct {
  const char *Name;
  bool TakesValue;
} QtOptions[] = {{"platform", true},
                 {"platformpluginpath", true},
                 {"platformtheme", true},
                 {"plugin", true},
                 {"qwindowgeometry", true},
                 {"qwindowicon", true},
                 {"qwindowtitle", true},
                 {"reverse", false},
                 {"session", true},
                 {"display", true},
                 {"name", true},
                 {"nograb", false},
                 {"dograb", false},
                 {"visual", true},
                 {"geometry", true},
                 {"icon", true},
                 {"title", true},
                 {"style", true},
                 {"stylesheet", true},
                 {"widgetcount", false},
                 {"qmljsdebugger", true}};

enum class Request { Window, Report, Help, Version, Misuse };

// The schedule CSV's columns, as the help names them.
QString CsvHeader() {
  const std::string_view header = shop::messages::ScheduleCsvHeader;
  return QString::fromUtf8(header.data(),
                           static_cast<qsizetype>(header.size()));
}

class Parser {
public:
  Parser() {
    // Qt's options are words after a single dash: -platform.
    Qt.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Qt.setApplicationDescription(Text(ui::texts::ProgramDescription) +
                                 QStringLiteral("\n\n") +
                                 Text(ui::texts::RuleInWords));
    Qt.addOptions({Help, Version, Print, Trace, CriticalPath, Optimal, Summary,
                   Check, Convert, Format, Instance, TimeLimit});
    Qt.addPositionalArgument(Text(ui::texts::FileArgument),
                             Text(ui::texts::FileDescription),
                             Text(ui::texts::FileSyntax));
    for (const auto &option : QtOptions) {
      QCommandLineOption hidden(QString::fromLatin1(option.Name), QString(),
                                option.TakesValue ? QStringLiteral("value")
                                                  : QString());
      hidden.setFlags(QCommandLineOption::HiddenFromHelp);
      Qt.addOption(hidden);
    }
  }

  Request Parse(const QStringList &arguments) {
    Problem.clear();
    if (!Qt.parse(arguments)) {
      return Request::Misuse;
    }
    if (Qt.isSet(Help)) {
      return Request::Help;
    }
    if (Qt.isSet(Version)) {
      return Request::Version;
    }
    if (Qt.positionalArguments().size() > 1) {
      Problem = Text(ui::texts::TooManyFiles);
      return Request::Misuse;
    }
    const int reports = int{Qt.isSet(Print)} + int{Qt.isSet(Trace)} +
                        int{Qt.isSet(CriticalPath)} + int{Qt.isSet(Optimal)} +
                        int{Qt.isSet(Summary)} + int{Qt.isSet(Check)} +
                        int{Qt.isSet(Convert)};
    if (reports > 1) {
      Problem = Text(ui::texts::TwoTables);
      return Request::Misuse;
    }
    if (Qt.isSet(TimeLimit)) {
      bool number = false;
      const double seconds = Qt.value(TimeLimit).toDouble(&number);
      if (!number || !std::isfinite(seconds) || seconds <= 0) {
        Problem = Text(ui::texts::BadTimeLimit).arg(Qt.value(TimeLimit));
        return Request::Misuse;
      }
      Wanted.TimeLimitSeconds = seconds;
    }
    for (const auto &[option, format] :
         {std::pair{&Format, &Wanted.Source},
          std::pair{&Convert, &Wanted.ConvertTo}}) {
      if (!Qt.isSet(*option)) {
        continue;
      }
      const std::optional<shop::Format> named =
          shop::FormatNamed(Qt.value(*option).toStdString());
      if (!named) {
        Problem = Text(ui::texts::UnknownFormat).arg(Qt.value(*option));
        return Request::Misuse;
      }
      *format = *named;
    }
    Wanted.Options.InstanceName = Qt.value(Instance).toStdString();
    Wanted.What = Qt.isSet(Convert)        ? shop::Report::Convert
                  : Qt.isSet(Trace)        ? shop::Report::Trace
                  : Qt.isSet(CriticalPath) ? shop::Report::CriticalPath
                  : Qt.isSet(Optimal)      ? shop::Report::Optimum
                  : Qt.isSet(Summary)      ? shop::Report::Summary
                  : Qt.isSet(Check)        ? shop::Report::Check
                                           : shop::Report::Schedule;
    if (Qt.isSet(Check)) {
      // As the system's bytes, like the data file's name.
      Wanted.PlanPath = Qt.value(Check).toLatin1().toStdString();
    }
    return reports == 1 ? Request::Report : Request::Window;
  }

  // Why the arguments parsed last are a misuse.
  [[nodiscard]] QString Misuse() const {
    return Problem.isEmpty() ? Qt.errorText() : Problem;
  }

  // What a Request::Report asks for.
  [[nodiscard]] const shop::Report &Asked() const { return Wanted; }

  QCommandLineParser Qt;

private:
  QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                          Text(ui::texts::HelpOption)};
  QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                             Text(ui::texts::VersionOption)};
  QCommandLineOption Print{QStringLiteral("print"),
                           Text(ui::texts::PrintOption).arg(CsvHeader())};
  QCommandLineOption Trace{QStringLiteral("trace"),
                           Text(ui::texts::TraceOption)};
  QCommandLineOption CriticalPath{
      QStringLiteral("critical-path"),
      Text(ui::texts::CriticalPathOption).arg(CsvHeader())};
  QCommandLineOption Optimal{QStringLiteral("optimal"),
                             Text(ui::texts::OptimalOption)};
  QCommandLineOption Summary{QStringLiteral("summary"),
                             Text(ui::texts::SummaryOption)};
  QCommandLineOption Check{QStringLiteral("check"),
                           Text(ui::texts::CheckOption),
                           Text(ui::texts::CheckValue)};
  QCommandLineOption Convert{QStringLiteral("convert"),
                             Text(ui::texts::ConvertOption),
                             Text(ui::texts::FormatValue)};
  QCommandLineOption Format{QStringLiteral("format"),
                            Text(ui::texts::FormatOption),
                            Text(ui::texts::FormatValue)};
  QCommandLineOption Instance{QStringLiteral("instance"),
                              Text(ui::texts::InstanceOption),
                              Text(ui::texts::InstanceValue)};
  QCommandLineOption TimeLimit{
      QStringLiteral("time-limit"),
      Text(ui::texts::TimeLimitOption).arg(shop::DefaultTimeLimitSeconds),
      Text(ui::texts::TimeLimitValue)};
  QString Problem;
  shop::Report Wanted;
};

// argv as the parser takes it, each argument decoded by decode; never empty.
template <class Decode>
QStringList Arguments(int argc, char **argv, Decode decode) {
  QStringList arguments{decode(argc > 0 && argv[0] ? argv[0] : "")};
  for (int i = 1; i < argc; ++i) {
    arguments.append(decode(argv[i]));
  }
  return arguments;
}

struct CommandLine {
  Request What = Request::Window;
  shop::Report Report;             // of Request::Report
  std::optional<std::string> File; // the system's bytes, as in argv
};

CommandLine ReadCommandLine(int argc, char **argv) {
  // Latin-1 makes each byte one character and gives it back unchanged: a
  // file name that is not UTF-8 reaches open() as it was given.
  Parser parser;
  const Request what =
      parser.Parse(Arguments(argc, argv, [](const char *bytes) {
        return QString::fromLatin1(bytes);
      }));
  const QStringList files = parser.Qt.positionalArguments();
  if (files.isEmpty()) {
    return {what, parser.Asked(), std::nullopt};
  }
  return {what, parser.Asked(), files.first().toLatin1().toStdString()};
}

// Writes text (UTF-8) whole to fd in the terminal's encoding, else says why
// on standard error: the status then becomes 1.
int Emit(int fd, std::string_view text, int status, const QString &program) {
  if (const std::error_code failed =
          shop::WriteAll(fd, shop::ForTerminal(text))) {
    // Standard error is the last place to tell: nothing is left to say
    // that it failed too.
    (void)shop::WriteAll(
        STDERR_FILENO,
        shop::ForTerminal(
            Text(ui::texts::OutputNotWritten)
                .arg(program,
                     QString::fromStdString(shop::SystemText(failed.message())))
                .toStdString() +
            '\n'));
    return 1;
  }
  return status;
}

// --help, --version and a misuse. Translators need an application object:
// a core one, which needs no display, named as the program was started.
int ShowText(Request what, int argc, char **argv, const QString &program) {
  if (what == Request::Version) {
    return Emit(STDOUT_FILENO, ALGORITHM5_VERSION "\n", 0, program);
  }
  std::string name = program.toStdString();
  int count = 1;
  char *names[] = {name.data(), nullptr};
  const QCoreApplication application(count, names);
  // The parser's own words, as its help and errors give them.
  const QtInRussian russian;
  Parser parser;
  if (what == Request::Help) {
    return Emit(STDOUT_FILENO, parser.Qt.helpText().toStdString(), 0, program);
  }
  parser.Parse(Arguments(argc, argv, [](const char *bytes) {
    return QString::fromStdString(shop::FromTerminal(bytes));
  }));
  const QString usage = parser.Qt.helpText().section(u'\n', 0, 0);
  return Emit(STDERR_FILENO,
              (program + QStringLiteral(": ") + parser.Misuse() + u'\n' +
               usage + u'\n' + Text(ui::texts::HelpHint).arg(program) + u'\n')
                  .toStdString(),
              2, program);
}

int PrintReport(const shop::Report &report,
                const std::optional<std::string> &file,
                const QString &program) {
  const shop::Printout printout =
      shop::RunReport(report, shop::SourceOf(file, shop::SelfExecutable));
  // Notes and errors only explain; the status says what happened.
  (void)shop::WriteAll(STDERR_FILENO, shop::ForTerminal(printout.Errors));
  return Emit(STDOUT_FILENO, printout.Output, printout.Status, program);
}

// Holds back Qt's messages while the application object is made. Where no
// display can be reached, Qt says so in a few lines and aborts; instead the
// program says it in one line of its own and ends with status 1. Once the
// object is made, what was held is passed on.
class StartWatch {
public:
  explicit StartWatch(const QString &program) {
    NoDisplayLine = shop::ForTerminal(
        Text(ui::texts::NoDisplay).arg(program).toStdString() + '\n');
    Previous = qInstallMessageHandler(Hold);
  }
  ~StartWatch() {
    qInstallMessageHandler(Previous);
    const std::lock_guard lock(Mutex);
    for (const Message &message : Held) {
      const QMessageLogContext context(message.File, message.Line,
                                       message.Function, message.Category);
      Previous(message.Type, context, message.Text);
    }
    Held.clear();
  }
  StartWatch(const StartWatch &) = delete;
  StartWatch &operator=(const StartWatch &) = delete;

private:
  struct Message {
    QtMsgType Type;
    const char *File;
    int Line;
    const char *Function;
    const char *Category; // Qt's categories' names are never freed
    QString Text;
  };

  static void Hold(QtMsgType type, const QMessageLogContext &context,
                   const QString &text) {
    if (type == QtFatalMsg) {
      // The status says it too, should standard error be gone.
      (void)shop::WriteAll(STDERR_FILENO, NoDisplayLine);
      std::_Exit(1);
    }
    // Without XDG_RUNTIME_DIR (over SSH, after su) Qt takes a private
    // folder of its own and works on; its warning would read as a fault.
    if (text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set")) {
      return;
    }
    const std::lock_guard lock(Mutex);
    Held.push_back({type, context.file, context.line, context.function,
                    context.category, text});
  }

  static inline QtMessageHandler Previous = nullptr;
  static inline std::mutex Mutex;
  static inline std::vector<Message> Held;
  static inline std::string NoDisplayLine;
};

int ShowWindow(int &argc, char **argv, const shop::Report &report,
               const std::optional<std::string> &file, const QString &program) {
  std::unique_ptr<Application> application;
  {
    const StartWatch watch(program);
    application = std::make_unique<Application>(argc, argv);
  }
  // The data file lies beside the program, wherever it is started from.
  return application->Run(shop::SelfExecutable, file, report.Source,
                          report.Options);
}

// The name the program was started by, without its folder.
QString ProgramName(int argc, char **argv) {
  const std::string_view path = argc > 0 && argv[0] ? argv[0] : "";
  const std::size_t slash = path.rfind('/');
  return QString::fromStdString(shop::FromTerminal(
      slash == std::string_view::npos ? path : path.substr(slash + 1)));
}

} // namespace

int RunProgram(int &argc, char **argv) {
  shop::OpenClosedStandardDescriptors();
  // The system's reasons in the user's language, as the window's boxes
  // give them.
  std::setlocale(LC_ALL, "");
  shop::KeepTerminalEncoding();
  const QString program = ProgramName(argc, argv);
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.What) {
  case Request::Window:
    return ShowWindow(argc, argv, line.Report, line.File, program);
  case Request::Report:
    return PrintReport(line.Report, line.File, program);
  case Request::Help:
  case Request::Version:
  case Request::Misuse:
    break;
  }
  return ShowText(line.What, argc, argv, program);
}

/*
 * Puts a schedule into words, working each text out afresh from the model and keeping nothing
 * between calls. ChartTooltip picks its text by what the hit names: a machine, a bar, or neither,
 * which gives the summary. ChartDescription starts from that same summary and adds the operations
 * of the machines, while PaperLine shares only the figures with it. Machine numbers in a hit count
 * from 0, those in schedule rows and labels from 1.
 */
#include "chart_tooltips.h"

#include "chart.h"
#include "critical_path.h"
#include "dispatch_trace.h"
#include "messages.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

using ui::Text;

// The chain that fixes the makespan, a few operations to a line.
QString ChainLines(const shop::ShopModel &model) {
  QStringList lines;
  QStringList operations;
  for (const shop::ChainOperation &link : shop::CriticalPath(model)) {
    const shop::ScheduledOperation &op = link.Operation;
    // In one pass: a label's own "%3" is no place of another argument.
    operations << Text(ui::texts::ChainOperation)
                      .arg(Numbered(op.Part, model.Shop.PartNames),
                           Numbered(op.Machine, model.Shop.MachineNames),
                           QString::number(op.Start),
                           QString::number(op.Finish));
    // A full line is moved to lines and the list starts again; what is left over is added after
    // the loop. With 3 to a line, 7 operations would give lines of 3, 3 and 1.
    if (operations.size() == ui::texts::ChainPerLine) {
      lines << operations.join(Text(ui::texts::OperationSeparator));
      operations.clear();
    }
  }
  if (!operations.isEmpty()) {
    lines << operations.join(Text(ui::texts::OperationSeparator));
  }
  // Each line but the last ends in the separator, trimmed so that no blank is left before the line
  // break.
  return Text(ui::texts::CriticalPathIs)
      .arg(lines.join(Text(ui::texts::OperationSeparator).trimmed() + u'\n'));
}

// The makespan and the number of operations, a line each.
QStringList Figures(const std::vector<shop::ScheduledOperation> &operations,
                    const shop::ShopModel &model) {
  // An empty schedule gets one line saying so instead of figures of zero.
  if (operations.empty()) {
    return {Text(ui::texts::NoOperations)};
  }
  // Split into separate lines because the callers join them differently: Summary with line breaks,
  // PaperLine with its own separator on a single line.
  return Text(ui::texts::ChartSummary)
      .arg(model.Schedule.Makespan)
      .arg(operations.size())
      .split(u'\n');
}

QString Summary(const std::vector<shop::ScheduledOperation> &operations,
                const shop::ShopModel &model) {
  QStringList lines;
  // Which of the user's files this is, wherever they started the program.
  if (!model.SourcePath.empty()) {
    // The overload with an error code does not throw for a failed lookup; on failure the path is
    // shown as the model has it.
    std::error_code noWorkingDirectory;
    const std::filesystem::path path =
        std::filesystem::absolute(model.SourcePath, noWorkingDirectory);
    lines << Text(ui::texts::SourceFile)
                 .arg(ui::PathText(noWorkingDirectory ? model.SourcePath
                                                      : path.native()));
  }
  lines << Figures(operations, model);
  // Without operations there is no chain to show, and Figures has already said that there are
  // none.
  if (!operations.empty()) {
    lines << ChainLines(model);
  }
  // Why a pasted table scheduled less than it shows, for a user without a
  // terminal to read them on.
  if (!model.Notes.empty()) {
    lines << Text(ui::texts::ReadingNotes);
    for (const shop::ReadingNote &note : model.Notes) {
      lines << QString::fromStdString(shop::messages::NoteText(note));
    }
  }
  lines << QString() << Text(ui::texts::RuleInWords);
  return lines.join(u'\n');
}

// Why the operation started when it did, from the dispatch that made it.
QString BarReasons(const shop::ShopModel &model,
                   const shop::ScheduledOperation &operation) {
  const shop::DispatchTrace trace = shop::TraceOf(model);
  // The row of the trace at which this step of the part joined its machine's queue.
  const shop::TraceRow *joined =
      shop::QueuedRow(trace, operation.Part, operation.Step);
  // Without such a row there is nothing to explain; BarDetails leaves the empty text out.
  if (!joined) {
    return {};
  }
  QStringList ahead;
  const std::vector<std::int32_t> waiting = shop::QueueAfterRow(trace, *joined);
  // The last entry of the queue is left out, so only those before it are listed: a queue of parts
  // 3, 1, 4 names 3 and 1 as ahead.
  for (auto part = waiting.begin(); part + 1 < waiting.end(); ++part) {
    ahead << Numbered(*part, model.Shop.PartNames);
  }
  // The key is a place in the part's route counted from 1, and 0 stands for none. Key 3 reads the
  // route's element 2 and shows that operation's step; key 0 shows step 0 and reads no element.
  const auto key = static_cast<std::int32_t>(joined->Key);
  const std::int32_t keyStep =
      key > 0
          ? model.Shop
                .Route(operation.Part - 1)[static_cast<std::size_t>(key - 1)]
                .Step
          : 0;
  // The second figure is the wait in the queue: joined at 4 and started at 9 gives 5.
  return Text(ui::texts::BarReasons)
      .arg(QString::number(joined->Time),
           QString::number(operation.Start - joined->Time),
           ahead.isEmpty() ? Text(ui::texts::NobodyAhead)
                           : ahead.join(Text(ui::texts::OperationSeparator)),
           QString::number(key), QString::number(keyStep));
}

// The bar has to belong to this model's schedule, since the operation found for it is read without
// a test for null. Without remarks the schedule is taken to be the rule's own, so the dispatch's
// reasons are shown.
QString BarDetails(const shop::ShopModel &model,
                   const std::vector<shop::ScheduledOperation> &operations,
                   const ChartBar &bar, const ChartRemarks *remarks) {
  const shop::ScheduledOperation *operation = OperationOf(bar, operations);
  // Only whether the bar is found among the critical operations matters here, not which operation
  // it is.
  const bool critical = OperationOf(bar, CriticalOperations(model)) != nullptr;
  QStringList lines{
      Text(ui::texts::BarDetails)
          .arg(Numbered(operation->Part, model.Shop.PartNames),
               Numbered(operation->Machine, model.Shop.MachineNames),
               QString::number(operation->Step),
               QString::number(operation->Start),
               QString::number(operation->Finish),
               QString::number(operation->Finish - operation->Start))};
  // The dispatch's reasons are the rule's: not for another schedule.
  if (!remarks || remarks->OfTheRule()) {
    if (const QString reasons = BarReasons(model, *operation);
        !reasons.isEmpty()) {
      lines << reasons;
    }
  }
  lines << Text(critical ? ui::texts::OnCriticalPath
                         : ui::texts::OffCriticalPath);
  if (remarks) {
    lines << remarks->Bar(*operation);
  }
  return lines.join(u'\n');
}

// Takes the machine counted from 0, as a hit has it, and looks for it counted from 1: machine 2 is
// found as MachineUse 3. It must be a machine that MachineUses lists.
QString MachineDetails(const shop::ShopModel &model, int machine) {
  // A machine's number is drawn only for a machine with work.
  const std::vector<shop::MachineUse> uses = shop::MachineUses(model);
  const auto use = std::find_if(uses.begin(), uses.end(),
                                [machine](const shop::MachineUse &each) {
                                  return each.Machine == machine + 1;
                                });
  return Text(ui::texts::MachineDetails)
      .arg(Numbered(machine + 1, model.Shop.MachineNames),
           QString::number(use->Busy), QString::number(use->Idle));
}

} // namespace

// The error's text is completed first and put in last, together with the time in one call of arg,
// so a percent sign in a file's error is not taken for a place to fill.
QString UnreadLine(const UnreadSource &unread) {
  const shop::DataError &error = unread.Error;
  QString what = QString::fromStdString(error.Text);
  if (error.Line != 0) {
    what += Text(ui::texts::UnreadOnLine).arg(error.Line);
  }
  if (!error.Reason.empty()) {
    what +=
        Text(ui::texts::UnreadReason).arg(QString::fromStdString(error.Reason));
  }
  return Text(ui::texts::UnreadSourceLine)
      .arg(unread.Since.toString(QStringLiteral("HH:mm:ss")), what);
}

QString Numbered(std::int64_t number, const std::vector<std::string> &labels) {
  return QString::fromStdString(shop::messages::Labelled(number, labels));
}

// A machine is answered before the schedule's rows are worked out, as its figures do not need
// them. The line on an unread file goes only with the summary, not with a bar's or a machine's
// details.
QString ChartTooltip(const shop::ShopModel &model, const ChartHit &hit,
                     const std::optional<UnreadSource> &unread,
                     const ChartRemarks *remarks) {
  if (hit.Machine) {
    return MachineDetails(model, *hit.Machine);
  }
  const std::vector<shop::ScheduledOperation> operations =
      shop::ScheduleRows(model);
  if (hit.Bar) {
    return BarDetails(model, operations, *hit.Bar, remarks);
  }
  QString summary = Summary(operations, model);
  // The file's error comes before the summary and the remarks after it.
  if (unread) {
    summary.prepend(UnreadLine(*unread) + u'\n');
  }
  if (remarks) {
    for (const QString &line : remarks->Summary()) {
      summary += u'\n' + line;
    }
  }
  return summary;
}

// Relies on ScheduleRows giving each machine's rows together: the spans gathered so far become a
// line as soon as the next row is another machine's. Rows of machines 1, 1, 2 give two lines;
// mixed rows would split a machine over several.
QString ChartDescription(const shop::ShopModel &model) {
  const std::vector<shop::ScheduledOperation> operations =
      shop::ScheduleRows(model);
  QStringList lines{Summary(operations, model)};
  QStringList spans;
  for (auto row = operations.begin(); row != operations.end(); ++row) {
    spans << Text(ui::texts::OperationSpan)
                 .arg(Numbered(row->Part, model.Shop.PartNames),
                      QString::number(row->Start),
                      QString::number(row->Finish));
    // The test for the last row must stay first, since row[1] does not exist there.
    if (row + 1 == operations.end() || row[1].Machine != row->Machine) {
      lines << Text(ui::texts::MachineOperations)
                   .arg(Numbered(row->Machine, model.Shop.MachineNames),
                        spans.join(Text(ui::texts::OperationSeparator)));
      spans.clear();
    }
  }
  return lines.join(u'\n');
}

QString PaperLine(const shop::ShopModel &model, QDate date,
                  const std::optional<UnreadSource> &unread) {
  QStringList parts;
  // The file's name alone: its folder is of no use to the page's reader.
  if (!model.SourcePath.empty()) {
    QString file =
        Text(ui::texts::SourceFile)
            .arg(ui::PathText(
                std::filesystem::path(model.SourcePath).filename().native()));
    // Being unread is told as part of the file's name, so a model without a source path says
    // nothing of it.
    if (unread) {
      file += Text(ui::texts::UnreadOnPaper)
                  .arg(unread->Since.toString(QStringLiteral("HH:mm:ss")));
    }
    parts << file;
  }
  parts << Figures(shop::ScheduleRows(model), model)
        << date.toString(QStringLiteral("dd.MM.yyyy"));
  return parts.join(Text(ui::texts::PaperSeparator));
}

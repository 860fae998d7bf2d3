#include "chart_tooltips.h"

#include "messages.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using ui::Text;

QString Summary(const std::vector<shop::ScheduledOperation> &operations,
                const shop::ShopModel &model) {
  QStringList lines{operations.empty() ? Text(ui::texts::NoOperations)
                                       : Text(ui::texts::ChartSummary)
                                             .arg(model.Makespan)
                                             .arg(operations.size())};
  // Why a pasted table scheduled less than it shows, for a user without a
  // terminal to read them on.
  if (!model.Notes.empty()) {
    lines << Text(ui::texts::ReadingNotes);
    for (const shop::ReadingNote &note : model.Notes) {
      lines << QString::fromStdString(shop::messages::NoteText(note));
    }
  }
  return lines.join(u'\n');
}

QString BarDetails(const std::vector<shop::ScheduledOperation> &operations,
                   const ChartBar &bar) {
  // A machine runs one operation at a time: its start names it.
  const auto operation = std::find_if(
      operations.begin(), operations.end(),
      [&bar](const shop::ScheduledOperation &row) {
        return row.Machine == bar.Machine + 1 && row.Start == bar.Item->Start;
      });
  return Text(ui::texts::BarDetails)
      .arg(operation->Part)
      .arg(operation->Machine)
      .arg(operation->Step)
      .arg(operation->Start)
      .arg(operation->Finish)
      .arg(operation->Finish - operation->Start);
}

QString MachineDetails(const shop::ShopModel &model, int machine) {
  std::int32_t busy = 0;
  for (const shop::TScheduleItem *item =
           model.Machines[machine].FirstItem.get();
       item; item = item->Next.get()) {
    busy += item->Finish - item->Start;
  }
  return Text(ui::texts::MachineDetails)
      .arg(machine + 1)
      .arg(busy)
      .arg(model.Makespan - busy);
}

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

} // namespace

QString ChartTooltip(const shop::ShopModel &model, const ChartHit &hit,
                     const std::optional<UnreadSource> &unread) {
  if (hit.Machine) {
    return MachineDetails(model, *hit.Machine);
  }
  const std::vector<shop::ScheduledOperation> operations =
      shop::ScheduleRows(model);
  if (hit.Bar) {
    return BarDetails(operations, *hit.Bar);
  }
  const QString summary = Summary(operations, model);
  return unread ? UnreadLine(*unread) + u'\n' + summary : summary;
}

QString ChartDescription(const shop::ShopModel &model) {
  const std::vector<shop::ScheduledOperation> operations =
      shop::ScheduleRows(model);
  QStringList lines{Summary(operations, model)};
  QStringList spans;
  for (auto row = operations.begin(); row != operations.end(); ++row) {
    spans << Text(ui::texts::OperationSpan)
                 .arg(row->Part)
                 .arg(row->Start)
                 .arg(row->Finish);
    if (row + 1 == operations.end() || row[1].Machine != row->Machine) {
      lines << Text(ui::texts::MachineOperations)
                   .arg(row->Machine)
                   .arg(spans.join(Text(ui::texts::OperationSeparator)));
      spans.clear();
    }
  }
  return lines.join(u'\n');
}

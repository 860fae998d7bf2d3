#include "critical_path.h"

#include "messages.h"

#include <algorithm>
#include <cstddef>

namespace shop {

namespace {

constexpr const char *LinkWord(ChainLink link) {
  switch (link) {
  case ChainLink::Start:
    return "start";
  case ChainLink::Route:
    return "route";
  case ChainLink::Machine:
    break;
  }
  return "machine";
}

} // namespace

std::vector<ChainOperation> CriticalPath(const ShopModel &model) {
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  const auto last = std::find_if(rows.begin(), rows.end(),
                                 [&model](const ScheduledOperation &row) {
                                   return row.Finish == model.Makespan;
                                 });
  if (last == rows.end()) {
    return {};
  }
  // Walked back from the end: the operation before each one ends at its
  // start. Rows are by machine and start, so the machine's previous
  // operation is the row before; the part's is its latest earlier row.
  std::vector<ChainOperation> chain;
  for (auto at = last;;) {
    const ScheduledOperation &op = *at;
    auto before = rows.end();
    ChainLink link = ChainLink::Start;
    if (op.Start > 0) {
      auto routeBefore = rows.end();
      for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row->Part == op.Part && row->Start < op.Start &&
            (routeBefore == rows.end() || row->Start > routeBefore->Start)) {
          routeBefore = row;
        }
      }
      if (routeBefore != rows.end() && routeBefore->Finish == op.Start) {
        before = routeBefore;
        link = ChainLink::Route;
      } else if (at != rows.begin() && (at - 1)->Machine == op.Machine &&
                 (at - 1)->Finish == op.Start) {
        before = at - 1;
        link = ChainLink::Machine;
      }
    }
    chain.push_back({op, link});
    if (before == rows.end()) {
      break;
    }
    at = before;
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::string CriticalPathCsv(const ShopModel &model) {
  std::string text = std::string(messages::ScheduleCsvHeader) + ",link\n";
  for (const ChainOperation &op : CriticalPath(model)) {
    text += ScheduleCsvFields(op.Operation) + ',' + LinkWord(op.Link) + '\n';
  }
  return text;
}

} // namespace shop

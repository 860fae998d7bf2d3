#include "result_file.h"

#include "source_loader.h"

#include <algorithm>
#include <vector>

namespace shop {

std::string ResultText(const ShopModel &model) {
  const auto &times = model.TimeTable();
  const auto &routes = model.RouteTable();
  std::string text;
  for (int p = 0; p < MaxCount; ++p) {
    for (int s = 0; s < MaxCount; ++s) {
      if (KindOfStep(model.SourceTables, p, s) != StepKind::Operation) {
        continue;
      }
      const std::int32_t m = routes[p][s];
      text += std::to_string(p + 1) + ' ' + std::to_string(m) + ' ' +
              std::to_string(times[p][m - 1]) + "\r\n";
    }
  }
  return text;
}

std::string ScheduleCsv(const ShopModel &model) {
  // The route step of each part's n-th operation.
  int steps[MaxCount][MaxCount] = {};
  for (int p = 0; p < MaxCount; ++p) {
    int n = 0;
    for (int s = 0; s < MaxCount; ++s) {
      if (KindOfStep(model.SourceTables, p, s) == StepKind::Operation) {
        steps[p][n++] = s + 1;
      }
    }
  }
  // A part does its operations one after another in route order, so its
  // n-th item by start is its n-th operation.
  std::vector<std::int32_t> starts[MaxCount];
  for (const TMachine &machine : model.Machines) {
    for (const TScheduleItem *item = machine.FirstItem.get(); item;
         item = item->Next.get()) {
      starts[item->Part].push_back(item->Start);
    }
  }
  for (auto &partStarts : starts) {
    std::sort(partStarts.begin(), partStarts.end());
  }
  std::string text = "part,step,machine,start,finish\n";
  for (int k = 0; k < MaxCount; ++k) {
    for (const TScheduleItem *item = model.Machines[k].FirstItem.get(); item;
         item = item->Next.get()) {
      const auto &partStarts = starts[item->Part];
      const auto n =
          std::lower_bound(partStarts.begin(), partStarts.end(), item->Start) -
          partStarts.begin();
      text += std::to_string(item->Part + 1) + ',' +
              std::to_string(steps[item->Part][n]) + ',' +
              std::to_string(k + 1) + ',' + std::to_string(item->Start) + ',' +
              std::to_string(item->Finish) + '\n';
    }
  }
  return text;
}

} // namespace shop

#include "result_file.h"

#include "route.h"
#include "sys/file_writer.h"

namespace shop {

std::string ResultText(const ShopModel &model) {
  const auto &times = model.TimeTable();
  const auto &routes = model.RouteTable();
  std::string text;
  for (int p = 0; p < SlotCount; ++p) {
    for (int s = 0; s < SlotCount; ++s) {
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

std::error_code WriteResultFile(const ShopModel &model,
                                const std::string &keep) {
  return WriteWholeFile(PlanWholeFile(ResultFileName, keep), ResultText(model));
}

} // namespace shop

/*
 * Builds the instance's lines as one text in memory and hands it to the file writer whole.
 */
#include "result_file.h"

#include "sys/file_writer.h"

#include <charconv>

namespace shop {

std::string ResultText(const Instance &instance) {
  std::string text;
  // The longest std::int64_t, -9223372036854775808, takes 20 characters, so 24 hold any number and
  // to_chars cannot run out of room.
  char field[24];
  const auto append = [&text, &field](std::int64_t number, const char *after) {
    text.append(field, std::to_chars(field, field + sizeof field, number).ptr);
    text += after;
  };
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (const Operation &op : instance.Route(p)) {
      append(p + 1, " ");
      append(op.Machine + 1, " ");
      append(op.Duration, "\r\n");
    }
  }
  return text;
}

std::error_code WriteResultFile(const ShopModel &model,
                                const std::string &keep) {
  return WriteWholeFile(PlanWholeFile(ResultFileName, keep),
                        ResultText(model.Shop));
}

} // namespace shop

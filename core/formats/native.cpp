// The bundled format written from an instance, within the caps its reader
// keeps (source_loader.h).
#include "format.h"
#include "format_parts.h"
#include "messages.h"
#include "shop_model.h"

#include <cstdint>

namespace shop::formats {

namespace {

// The bundled reader takes nine of each and reads a line in pieces of 78
// characters.
constexpr std::int64_t Cap = SlotCount - 1;
constexpr std::size_t LineLength = 78;

} // namespace

// Counts, steps and durations are checked before the first append, but line length is measured on
// rows already added, so out is usable only when nullopt comes back.
LoadError WriteNative(const Instance &instance, std::string &out) {
  for (const auto &[what, count] :
       {std::pair{"деталей", std::int64_t{instance.PartCount()}},
        std::pair{"станков", std::int64_t{instance.MachineCount}}}) {
    if (count > Cap) {
      return CannotWrite("native", messages::NativeTooMany(what, count));
    }
  }
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (const Operation &op : instance.Route(p)) {
      // Step is a position in the route, gaps included: a part with just two operations, at steps
      // 1 and 10, is refused.
      if (op.Step > Cap) {
        return CannotWrite("native",
                           messages::NativeTooMany("шагов маршрута", op.Step));
      }
      if (op.Duration > INT32_MAX) {
        return CannotWrite("native",
                           messages::TimeAboveNative(p + 1, op.Machine + 1));
      }
    }
  }
  Blocks blocks;
  if (LoadError error = BlocksOf(instance, "native", blocks)) {
    return error;
  }
  for (std::size_t m = 0; m < blocks.Times.size(); ++m) {
    const std::size_t start = out.size();
    AppendRow(out, blocks.Times[m], instance.PartCount(), ' ');
    // The 1 taken off is the row's line break. Nine ten-digit times with eight spaces make 98
    // characters, so the cap on parts alone does not keep a row within 78.
    if (out.size() - start - 1 > LineLength) {
      return CannotWrite(
          "native", messages::NativeLineTooLong(
                        "строка времён " + std::to_string(m + 1) + " станка"));
    }
  }
  out += ">\n";
  // Routes hold machine numbers of one digit, so nine with their spaces stay far below LineLength.
  for (const Blocks::Row &row : blocks.Routes) {
    AppendRow(out, row, instance.PartCount(), ' ');
  }
  return std::nullopt;
}

} // namespace shop::formats

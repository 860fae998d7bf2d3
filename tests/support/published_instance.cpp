/*
 * Loads a named OR-Library file from the instances directory and schedules it only if that
 * succeeded; the caller gets whichever step's error.
 */
#include "published_instance.h"

#include "dispatch.h"
#include "formats/format.h"
#include "source_loader.h"

#include <string>

namespace support {

shop::LoadError LoadPublished(const char *name, shop::ShopModel &model) {
  if (shop::LoadError error = shop::LoadInstanceFile(
          model, shop::Format::OrLib,
          std::string(ALGORITHM5_INSTANCES) + '/' + name + ".txt",
          shop::SourceKind::ProgramFile)) {
    return error;
  }
  return shop::Schedule(model);
}

} // namespace support

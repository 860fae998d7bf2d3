// The instance to the content of the result file; file_writer.h writes it.
#pragma once

#include "instance.h"

#include <string>

namespace shop {

// "part machine time" per operation, part by part in route order, CR LF
// ends.
std::string ResultText(const Instance &instance);

} // namespace shop

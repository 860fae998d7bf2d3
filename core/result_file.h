// The instance to the content of the result file, and the file written.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <string>
#include <system_error>

namespace shop {

// "part machine time" per operation, part by part in route order, CR LF
// ends.
std::string ResultText(const Instance &instance);

// The result file's name, relative: it goes into the working directory.
inline constexpr const char *ResultFileName = "Optim_5.txt";

// ResultText of model into ResultFileName, never onto the data file at
// keep (empty: none), whatever names lead there; the error when it is not
// written, a WriteRefusal among them.
[[nodiscard]] std::error_code WriteResultFile(const ShopModel &model,
                                              const std::string &keep);

} // namespace shop

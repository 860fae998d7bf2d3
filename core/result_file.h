// SourceTables to the content of the result file, and the schedule as a
// table for other programs.
#pragma once

#include "shop_model.h"

#include <string>

namespace shop {

// "part machine time" per operation, part by part in route order, CR LF
// ends.
std::string ResultText(const ShopModel &model);

// The schedule as a table: ASCII CSV with LF ends, the header line
// "part,step,machine,start,finish", then one row per operation, by machine
// and then by start. Part and machine are 1-based; step is the 1-based row
// of the route block that names the operation, gaps counted.
std::string ScheduleCsv(const ShopModel &model);

} // namespace shop

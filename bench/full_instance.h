// The largest instance the loader admits: nine parts, each visiting all nine
// machines once, so every table is full and dispatching has the most to do.
#pragma once

#include <string_view>

namespace bench {

inline constexpr std::string_view FullInstance =
    "; times: a line per machine, a column per part\n"
    "1 19 18 17 16 15 14 13 12\n"
    "12 16 1 5 9 13 17 2 6\n"
    "4 13 3 12 2 11 1 10 19\n"
    "15 10 5 19 14 9 4 18 13\n"
    "7 7 7 7 7 7 7 7 7\n"
    "18 4 9 14 19 5 10 15 1\n"
    "10 1 11 2 12 3 13 4 14\n"
    "2 17 13 9 5 1 16 12 8\n"
    "13 14 15 16 17 18 19 1 2\n"
    ">\n"
    "; routes: a line per step, a column per part\n"
    "1 2 3 4 5 6 7 8 9\n"
    "2 4 7 9 3 5 8 1 4\n"
    "3 6 2 5 1 4 9 3 8\n"
    "4 8 6 1 8 3 1 5 3\n"
    "5 1 1 6 6 2 2 7 7\n"
    "6 3 5 2 4 1 3 9 2\n"
    "7 5 9 7 2 9 4 2 6\n"
    "8 7 4 3 9 8 5 4 1\n"
    "9 9 8 8 7 7 6 6 5\n";

} // namespace bench

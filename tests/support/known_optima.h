// Shops whose optimum is known from the literature, in the program's data
// format.
#pragma once

// Fisher and Thompson's 6 × 6 instance (ft06), whose optimal makespan of 55
// is well established.
inline constexpr const char *Ft06Data = "; Fisher and Thompson 6 x 6\n"
                                        "3 10 9 5 3 10\n"
                                        "6 8 1 5 3 3\n"
                                        "1 5 5 5 9 1\n"
                                        "7 4 4 3 1 3\n"
                                        "6 10 7 8 5 4\n"
                                        "3 10 8 9 4 9\n"
                                        ">\n"
                                        "3 2 3 2 3 2\n"
                                        "1 3 4 1 2 4\n"
                                        "2 5 6 3 5 6\n"
                                        "4 6 1 4 6 1\n"
                                        "6 1 2 5 1 5\n"
                                        "5 4 5 6 4 3\n";
inline constexpr int Ft06Optimum = 55;

// Three parts on three machines: the schedule runs to 11 on all three
// machines, and its chart, result file and table are known to the pixel and
// byte.
#pragma once

inline constexpr const char *ExampleData = "; times: a line per machine\n"
                                           "3 2 4\n"
                                           "2 5 1\n"
                                           "4 1 3\n"
                                           ">\n"
                                           "; routes: a line per step\n"
                                           "1 2 3\n"
                                           "2 3 1\n"
                                           "3 1 2\n";

// Five parts on three machines: gaps in routes, a machine visited twice,
// ties in key and time, and arrival order at a queue.
inline constexpr const char *GapsRepeatsTiesData = "; Example 3\n"
                                                   " 0 0 1 0 0\n"
                                                   " 10 2 3 0 2\n"
                                                   " 0 1 1 0 1\n"
                                                   ">\n"
                                                   " 2 3 1 0 3\n"
                                                   " 0 2 0 0 2\n"
                                                   " 0 3 3 0 0\n"
                                                   " 0 0 2 0 0\n"
                                                   "; end\n";

inline constexpr const char *ExampleResult = "1 1 3\r\n1 2 2\r\n1 3 4\r\n"
                                             "2 2 5\r\n2 3 1\r\n2 1 2\r\n"
                                             "3 3 3\r\n3 1 4\r\n3 2 1\r\n";

// Two parts on machines 1 and 3, so two rows: machine 3's row line stands
// at y 222 of the designed window, where the example has none.
inline constexpr const char *TwoRowsData = "4 0\n0 0\n0 2\n>\n1 3\n";
inline constexpr const char *TwoRowsResult = "1 1 4\r\n2 3 2\r\n";

// ExampleData's schedule as a table (ScheduleCsv, `--print`).
inline constexpr const char *ExampleCsv = "part,step,machine,start,finish\n"
                                          "1,1,1,0,3\n3,2,1,3,7\n2,3,1,7,9\n"
                                          "2,1,2,0,5\n1,2,2,5,7\n3,3,2,7,8\n"
                                          "3,1,3,0,3\n2,2,3,5,6\n1,3,3,7,11\n";

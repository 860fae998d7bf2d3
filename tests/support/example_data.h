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

// ExampleData as a spreadsheet's table with labels: parts and machines
// named, one name with what would be a place of Qt's arguments.
inline constexpr const char *LabelledExampleTable = "\tКорпус\tВал\tШестерня\n"
                                                    "Токарный\t3\t2\t4\n"
                                                    "Фрезерный\t2\t5\t1\n"
                                                    "Шлифовальный %3\t4\t1\t3\n"
                                                    ">\n"
                                                    "\t1\t2\t3\n"
                                                    "\t2\t3\t1\n"
                                                    "\t3\t1\t2\n";

// Three parts at machine 1 at once: equal keys, the shorter time first.
inline constexpr const char *TieBreakData =
    "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n";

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

// ExampleData's dispatch event by event (TraceCsv, `--trace`), checked by
// hand against the rule.
inline constexpr const char *ExampleTrace =
    "time,event,machine,part,step,key,duration,queue\n"
    "0,queued,1,1,1,3,3,1\n"
    "0,queued,2,2,1,1,5,2\n"
    "0,queued,3,3,1,2,3,3\n"
    "0,started,1,1,1,3,3,\n"
    "0,started,2,2,1,1,5,\n"
    "0,started,3,3,1,2,3,\n"
    "3,finished,1,1,1,3,3,\n"
    "3,finished,3,3,1,2,3,\n"
    "3,queued,1,3,2,2,4,3\n"
    "3,queued,2,1,2,3,2,1\n"
    "3,started,1,3,2,2,4,\n"
    "5,finished,2,2,1,1,5,1\n"
    "5,queued,3,2,2,1,1,2\n"
    "5,started,2,1,2,3,2,\n"
    "5,started,3,2,2,1,1,\n"
    "6,finished,3,2,2,1,1,\n"
    "6,queued,1,2,3,1,2,2\n"
    "7,finished,1,3,2,2,4,2\n"
    "7,finished,2,1,2,3,2,\n"
    "7,queued,2,3,3,2,1,3\n"
    "7,queued,3,1,3,3,4,1\n"
    "7,started,1,2,3,1,2,\n"
    "7,started,2,3,3,2,1,\n"
    "7,started,3,1,3,3,4,\n"
    "8,finished,2,3,3,2,1,\n"
    "9,finished,1,2,3,1,2,\n"
    "11,finished,3,1,3,3,4,\n";

// ExampleData's critical path (CriticalPathCsv, `--critical-path`): part 1
// waits on machine 2 for part 2, then goes on to machine 3.
inline constexpr const char *ExampleCriticalPath =
    "part,step,machine,start,finish,link\n"
    "2,1,2,0,5,start\n"
    "1,2,2,5,7,machine\n"
    "1,3,3,7,11,route\n";

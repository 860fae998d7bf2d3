// The program's command line: the window on the data file beside the
// program or on the one named, the schedule on standard output without a
// window (--print), --help, --version, and a short usage for anything else.
#pragma once

// The whole program, as main() runs it; returns the exit status: 0, 1 for
// a data error of --print, a failed output or no display for the window,
// 2 for a misuse. Qt's own options (-platform and the like) are accepted
// and passed on to the application object.
int RunProgram(int &argc, char **argv);

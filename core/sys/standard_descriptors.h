// Descriptors 0, 1 and 2 as every program may take them to be.
#pragma once

namespace shop {

// Opens /dev/null on any of standard input, output and error that is
// closed, so that the next file opened (the X connection, Qt's event
// descriptor, a data file) does not take its number and get what is meant
// for it. For the very start of the program, before anything is opened.
void OpenClosedStandardDescriptors();

} // namespace shop

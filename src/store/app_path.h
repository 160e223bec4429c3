#pragma once

#include <QString>

// The program folder: the folder of the running executable, with a trailing '/'.
// Every data file (bank, pictures, log, INI files) is found relative to it, so the program works
// whatever the working folder is.
QString AppPath();

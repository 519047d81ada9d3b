// The command line reaching into the tray program, which it may only load at run time.
#include "app/tray/TrayProgram.h"

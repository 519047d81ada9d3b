// The entry point that TrayLibrary looks up in the tray library.
#include "app/tray/TrayProgram.h"

extern "C" __attribute__((visibility("default"))) int stamplet_tray_main(int argc, char** argv) {
    return stamplet::TrayProgram::run(argc, argv);
}

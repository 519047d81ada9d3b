/*
 * Tries the command line first and starts the tray program when that returns no status.
 */
#include "app/CommandLine.h"
#include "app/TrayProgram.h"

#include <iostream>

int main(int argc, char** argv) {
    if (auto status = stamplet::CommandLine::run(argc, argv, std::cin, std::cout, std::cerr))
        return *status;
    return stamplet::TrayProgram::run(argc, argv);
}

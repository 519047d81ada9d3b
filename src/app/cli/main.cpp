/*
 * Runs a command-line command if the arguments ask for one, else the tray program.
 */
#include "app/cli/CommandLine.h"
#include "app/cli/TrayLibrary.h"

#include <iostream>

int main(int argc, char** argv) {
    if (auto status = stamplet::CommandLine::run(argc, argv, std::cin, std::cout, std::cerr))
        return *status;
    return stamplet::TrayLibrary::run(argc, argv);
}

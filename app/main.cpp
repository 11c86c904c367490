/*
 * Parses the command line first; an exit code from parsing ends the program before the launcher
 * runs.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/Launcher.h"

int main(int argc, char** argv) {
    hl::app::CommandLine commandLine;
    if (auto exitCode = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *exitCode;
    return hl::app::Launcher::Run(commandLine.options(), std::cout, std::cerr);
}

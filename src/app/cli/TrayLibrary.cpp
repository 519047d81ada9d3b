#include "app/cli/TrayLibrary.h"

#include "platform/posix/TerminationSignals.h"

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace stamplet {

namespace {

using Entry = int (*)(int, char**);

extern "C" void endBeforeAnythingRuns(int) {
    _exit(0);
}

// Loading the tray library and starting Qt take a good part of a second on a slow machine,
// before the tray program can answer a request to end in its orderly way. A request in that
// time finds nothing started (no tray item, no lock, no file being written), so it ends the
// process at once with the status of an orderly end, rather than by the signal. The tray
// program replaces this handler with its own.
void endAtOnceOnTermination() {
    struct sigaction action = {};
    action.sa_handler = endBeforeAnythingRuns;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kTerminationSignals)
        sigaction(signalNumber, &action, nullptr);
}

constexpr const char* libraryName = "libstamplet-tray.so";

// Next to the binary in a build tree; under the library directory once installed.
std::filesystem::path findLibrary() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without our own path, only the installed library will do: never one found relative to
    // the working directory, which whoever starts us chooses.
    if (error)
        return std::filesystem::path(STAMPLET_TRAY_LIBRARY_INSTALLED_DIR) / libraryName;
    const std::filesystem::path directory = binary.parent_path();
    const std::filesystem::path beside = directory / libraryName;
    if (std::filesystem::exists(beside, error))
        return beside;
    return (directory / STAMPLET_TRAY_LIBRARY_DIR / libraryName).lexically_normal();
}

} // namespace

int TrayLibrary::run(int argc, char** argv) {
    endAtOnceOnTermination();
    const std::filesystem::path path = findLibrary();
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "stamplet: cannot load the tray program: %s\n", ::dlerror());
        return 1;
    }
    // The library stays loaded until the process ends; its objects live until then.
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, entryName));
    if (entry == nullptr) {
        std::fprintf(stderr, "stamplet: cannot load the tray program: %s has no entry\n",
                     path.c_str());
        return 1;
    }
    return entry(argc, argv);
}

} // namespace stamplet

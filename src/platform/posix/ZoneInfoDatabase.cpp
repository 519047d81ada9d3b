#include "platform/posix/ZoneInfoDatabase.h"

#include "core/TimeZoneChoice.h"
#include "platform/posix/TzifFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace stamplet {

namespace {

constexpr std::string_view defaultZoneFolder = "/usr/share/zoneinfo";

// Folders of the database that repeat it (posix/) or count leap seconds (right/), and files
// in it that are no zone of their own: the system's zone, the old rule default, the placeholder.
bool isLeftOutOfNames(std::string_view name) {
    return name == "posix" || name == "right" || name == "localtime" || name == "posixrules" ||
           name == "Factory";
}

// Reads at most `limit` bytes of a regular file; nothing for anything else (a FIFO, which
// would block, is not even opened for long: O_NONBLOCK, then fstat).
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    std::optional<std::string> contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) <= limit) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += static_cast<std::size_t>(count);
        }
        bytes.resize(done);
        contents = std::move(bytes);
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    return std::string(resolved);
}

// The part after the last "/zoneinfo/" of a path, when it is a well-formed zone name.
std::string nameAfterZoneinfo(std::string_view path) {
    constexpr std::string_view marker = "/zoneinfo/";
    const std::size_t at = path.rfind(marker);
    if (at == std::string_view::npos)
        return {};
    std::string_view name = path.substr(at + marker.size());
    // Debian's old layout kept copies under posix/; they are the same zones.
    if (name.starts_with("posix/"))
        name.remove_prefix(6);
    return TimeZoneChoice::isWellFormedName(name) ? std::string(name) : std::string();
}

} // namespace

std::string ZoneInfoDatabase::defaultFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder == '/' ? std::string(folder)
                                               : std::string(defaultZoneFolder);
}

ZoneInfoDatabase::ZoneInfoDatabase(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
}

std::optional<std::string> ZoneInfoDatabase::fileOf(std::string_view name) const {
    if (!TimeZoneChoice::isWellFormedName(name))
        return std::nullopt;
    const std::optional<std::string> root = realPath(folder_);
    const std::optional<std::string> file = realPath(folder_ + "/" + std::string(name));
    if (!root || !file || !file->starts_with(*root + "/"))
        return std::nullopt;
    return file;
}

std::optional<ZoneRules> ZoneInfoDatabase::loadFile(const std::string& path, std::string name) {
    const std::optional<std::string> bytes = readRegularFile(path, TzifFile::maxBytes);
    if (!bytes)
        return std::nullopt;
    return TzifFile::parse(*bytes, std::move(name));
}

std::optional<ZoneRules> ZoneInfoDatabase::load(std::string_view name) const {
    const std::optional<std::string> file = fileOf(name);
    if (!file)
        return std::nullopt;
    return loadFile(*file, std::string(name));
}

const TimeZoneSource* ZoneInfoDatabase::zone(std::string_view name) const {
    if (const auto found = loaded_.find(name); found != loaded_.end())
        return found->second.get();
    // A name that is not found is looked for again next time: the database may be updated
    // while the program runs, and the look costs a few system calls.
    std::optional<ZoneRules> rules = load(name);
    if (!rules)
        return nullptr;
    auto kept = std::make_unique<const ZoneRules>(std::move(*rules));
    const TimeZoneSource* zone = kept.get();
    loaded_.emplace(std::string(name), std::move(kept));
    return zone;
}

std::vector<std::string> ZoneInfoDatabase::zoneNames() const {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    const fs::path root(folder_);
    fs::recursive_directory_iterator entry(root, fs::directory_options::none, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().lexically_relative(root).generic_string();
        if (entry.depth() == 0 && isLeftOutOfNames(name)) {
            if (entry->is_directory(error))
                entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_directory(error) || !TimeZoneChoice::isWellFormedName(name))
            continue;
        const std::optional<std::string> file = fileOf(name);
        if (!file)
            continue;
        // The other files of the folder (zone.tab, tzdata.zi, leapseconds) are text.
        const int fd = ::open(file->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::array<char, 4> start{};
        const ssize_t count = ::read(fd, start.data(), start.size());
        ::close(fd);
        if (count == static_cast<ssize_t>(start.size()) &&
            TzifFile::hasMagic({start.data(), start.size()}))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ZoneInfoDatabase::nameOfZoneFile(const std::string& path) const {
    // The link itself first: /etc/localtime -> ../usr/share/zoneinfo/US/Eastern is "US/Eastern",
    // though that links on to America/New_York.
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (length > 0) {
        std::string name = nameAfterZoneinfo({target.data(), static_cast<std::size_t>(length)});
        if (!name.empty())
            return name;
    }
    if (const std::optional<std::string> resolved = realPath(path)) {
        if (const std::optional<std::string> root = realPath(folder_);
            root && resolved->starts_with(*root + "/"))
            return resolved->substr(root->size() + 1);
        return nameAfterZoneinfo(*resolved);
    }
    return {};
}

} // namespace stamplet

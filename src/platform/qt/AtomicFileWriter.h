#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace stamplet {

// Replaces a file in one step: the bytes go to a new file beside it, which is written in full,
// flushed to the disk and closed, every step checked, and only then renamed over the target.
// A full disk, a read-only folder or a failing device therefore leaves the old file (or no
// file) in place, never an empty or cut-off one.
class AtomicFileWriter {
public:
    // Nothing on success; otherwise the reason, e.g. "cannot write /x/y.desktop: No space
    // left on device". The file gets exactly the given permissions.
    static std::optional<QString> write(const QString& path, const QByteArray& bytes,
                                        unsigned permissions = 0644);
};

} // namespace stamplet

#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace stamplet {

// One running copy per user: a lock file in the user's runtime directory. The lock records the
// holder's process id, so a lock left behind by a killed copy is recognised as stale and taken
// over; each user has a runtime directory of their own, so users never block each other.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(QString path = defaultPath());

    // True when this process now holds the lock; false when another live copy holds it.
    bool tryLock();

    static QString defaultPath();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace stamplet

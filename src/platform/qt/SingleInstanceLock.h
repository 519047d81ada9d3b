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
    enum class Outcome {
        Acquired,          // this process now holds the lock
        HeldByAnotherCopy, // a live copy of this user holds it
        Unusable,          // the lock file cannot be used; problem() says why
    };

    explicit SingleInstanceLock(QString path = defaultPath());

    Outcome tryLock();

    // One line naming the lock file and what is wrong with it, after Outcome::Unusable.
    QString problem() const { return problem_; }

    // $XDG_RUNTIME_DIR/stamplet.lock; without XDG_RUNTIME_DIR, a per-user name in the
    // temporary folder.
    static QString defaultPath();

private:
    Outcome unusable(const QString& why);
    QString reasonForFailure() const;

    QString path_;
    QString problem_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace stamplet

#pragma once

#include <QString>

namespace stamplet {

// One running copy per user: an exclusive lock (flock) on a file in the user's runtime
// directory, held for as long as the copy runs. The system releases it when the holder ends,
// however it ends, so a lock left by a killed copy is free again at once; each user has a
// runtime directory of their own, so users never block each other.
//
// Whatever sits at the path, taking the lock never blocks and never follows a link: only a
// regular file of this user, locked by a live copy, means that a copy runs.
class SingleInstanceLock {
public:
    enum class Outcome {
        Acquired,          // this process now holds the lock
        HeldByAnotherCopy, // a live copy of this user holds it
        Unusable,          // the lock file cannot be used; problem() says why
    };

    explicit SingleInstanceLock(QString path = defaultPath());
    ~SingleInstanceLock();

    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    Outcome tryLock();

    // One line naming the lock file and what is wrong with it, after Outcome::Unusable.
    QString problem() const { return problem_; }

    // $XDG_RUNTIME_DIR/stamplet.lock; without XDG_RUNTIME_DIR, a per-user name in the
    // temporary folder.
    static QString defaultPath();

private:
    Outcome unusable(const QString& why);
    void release();
    void recordHolder() const;

    QString path_;
    QString problem_;
    int fd_ = -1;
};

} // namespace stamplet

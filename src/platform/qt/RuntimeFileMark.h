#pragma once

#include "core/ports/SessionMark.h"

#include <QString>

namespace stamplet {

// A session mark as an empty file in the user's runtime folder ($XDG_RUNTIME_DIR), which the
// system empties at log-out. Without a runtime folder, the mark lasts as long as the object.
class RuntimeFileMark : public SessionMark {
public:
    // `name` is the file's name under the runtime folder's stamplet/ folder.
    explicit RuntimeFileMark(const QString& name);

    bool isSet() const override;
    void set() override;

private:
    QString path_;
    bool setHere_ = false;
};

} // namespace stamplet

#pragma once

namespace stamplet {

// A mark that lasts until the user's session ends (a log-out), across runs of the program, so
// that something is said once per session rather than once per run.
class SessionMark {
public:
    virtual ~SessionMark() = default;
    virtual bool isSet() const = 0;
    virtual void set() = 0;
};

} // namespace stamplet

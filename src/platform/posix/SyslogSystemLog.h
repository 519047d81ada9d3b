#pragma once

#include "core/ports/SystemLog.h"

namespace stamplet {

// The system log is syslog(3), which lands in the journal.
class SyslogSystemLog : public SystemLog {
public:
    SyslogSystemLog();
    ~SyslogSystemLog() override;
    void writeLine(const std::string& line) override;
};

} // namespace stamplet

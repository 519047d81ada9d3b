/*
 * Holds the syslog connection open for the object's lifetime and logs each line as a warning.
 */
#include "platform/posix/SyslogSystemLog.h"

#include <syslog.h>

namespace stamplet {

SyslogSystemLog::SyslogSystemLog() {
    openlog("stamplet", LOG_PID, LOG_USER);
}

SyslogSystemLog::~SyslogSystemLog() {
    closelog();
}

void SyslogSystemLog::writeLine(const std::string& line) {
    // The fixed format keeps a percent sign in the line plain text.
    syslog(LOG_WARNING, "%s", line.c_str());
}

} // namespace stamplet

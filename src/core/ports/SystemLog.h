/*
 * An abstract log that takes its text line by line.
 */
#pragma once

#include <string>

namespace stamplet {

class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void writeLine(const std::string& line) = 0;
};

} // namespace stamplet

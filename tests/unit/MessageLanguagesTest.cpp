#include "core/MessageLanguages.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace stamplet {
namespace {

std::vector<std::string> languagesFor(const std::map<std::string, std::string>& variables) {
    return MessageLanguages::fromEnvironment([&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    });
}

using Names = std::vector<std::string>;

// As gettext reads the variables: LANGUAGE first unless the locale is C, then LC_ALL,
// LC_MESSAGES and LANG in that order.
TEST(MessageLanguagesTest, TheVariablesInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> variables;
        Names names;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "fr"}}, {"fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_CA.UTF-8"}}, {"fr_CA", "fr"}},
        {{{"LC_MESSAGES", "fr_CA.UTF-8"}, {"LC_ALL", "de_AT@euro"}}, {"de_AT", "de"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:fr:de"}}, {"pt_BR", "pt", "fr", "de"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE", "de"}},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS", "sr"}},
        // The C locale is English, whatever LANGUAGE says.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        {{}, {}},
        // English is the program's own language: nothing after it is looked for.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en:de"}}, {"fr"}},
        {{{"LANG", "en_US.UTF-8"}}, {}},
        // Each name once; empty entries and names no catalogue can have are passed over.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de_DE:de:de_CH::../x:fr/../de"}},
         {"de_DE", "de", "de_CH"}},
    };
    for (const Case& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.variables)
            described += name + "=" + value + " ";
        SCOPED_TRACE(described);
        EXPECT_EQ(languagesFor(c.variables), c.names);
    }
}

} // namespace
} // namespace stamplet

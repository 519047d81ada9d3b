#pragma once

#include "platform/qt/QtTranslator.h"

#include <QLibraryInfo>
#include <memory>
#include <string>
#include <vector>

namespace stamplet::testing {

// The program's catalogues as this build compiled them (translations/), loaded for a test as the
// program loads them at start, with Qt's own from where Qt keeps them.
inline std::unique_ptr<QtTranslator> shippedCatalogues(const std::vector<std::string>& languages) {
    return std::make_unique<QtTranslator>(languages, QStringLiteral(STAMPLET_TEST_QM_DIR),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace stamplet::testing

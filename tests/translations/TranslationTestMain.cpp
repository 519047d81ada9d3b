#include <QCoreApplication>
#include <gmock/gmock.h>

// The translated texts are looked up in the catalogues the build compiled, through Qt's
// translators, which need an application object; nothing here needs a display.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

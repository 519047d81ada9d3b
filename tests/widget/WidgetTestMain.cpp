#include <QApplication>
#include <gmock/gmock.h>

// Widget tests need one QApplication for the whole run; the platform comes from
// QT_QPA_PLATFORM (offscreen under CTest).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

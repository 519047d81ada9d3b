#include <QApplication>
#include <gmock/gmock.h>

// Widget tests need one QApplication for the whole run. They draw offscreen unless told
// otherwise, so they also run where there is no display (and when CTest lists them).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

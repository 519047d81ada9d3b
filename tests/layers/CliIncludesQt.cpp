// The command line starting Qt: `stamplet decode` must run without loading it.
#include <QCoreApplication>

int layerProbeRun(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return QCoreApplication::exec();
}

#include "frmEditor.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel Editor"));
    QApplication::setDesktopFileName(QStringLiteral("tavrel-editor"));
    QIcon icon;
    for (const char* size : {"28x34", "64", "256"}) {
        icon.addFile(QStringLiteral(":/icons/tavrel-editor-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
    frmEditor window;
    window.show();
    return QApplication::exec();
}

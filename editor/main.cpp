#include "frmEditor.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel Editor"));
    QApplication::setDesktopFileName(QStringLiteral("tavrel-editor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavrel-editor.png")));
    frmEditor window;
    window.show();
    return QApplication::exec();
}

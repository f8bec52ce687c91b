// SPDX-License-Identifier: MIT
// The floor for start-up: a bare Qt Widgets window of the editor's size, with a menu bar
// and forty empty line edits, and nothing else.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavrel Baseline"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    auto* area = new QWidget(&window);
    area->setFixedSize(402, 498);
    for (int i = 0; i < 40; ++i) {
        auto* edit = new QLineEdit(area);
        edit->setGeometry(10 + (i % 4) * 98, 10 + (i / 4) * 48, 90, 19);
    }
    window.setCentralWidget(area);
    window.show();
    return QApplication::exec();
}

// SPDX-License-Identifier: MIT
#include "Cli.h"
#include "DiskFiles.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    tavrel::DiskFiles files;
    return tavrel::cli::run(QCoreApplication::arguments().mid(1), out, err, files);
}

// escdump FILE [CODEPAGE]: lists a slip printer byte stream, one text line or
// command per line.
#include "EscPos.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: escdump FILE [CODEPAGE]\n");
        return 2;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "escdump: %s: %s\n", qPrintable(args[1]), qPrintable(f.errorString()));
        return 1;
    }
    const QString codePage = args.size() > 2 ? args[2] : QStringLiteral("cp1252");
    for (const QString& line : escpos::Dump(f.readAll(), codePage))
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

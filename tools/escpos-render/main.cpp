// escpos-render IN.bin OUT.png [CODEPAGE]: draws a slip printer byte stream
// as the receipt a 576-dot printer would print.
#include "EscPos.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

// Reads the whole input, has escpos::Render draw it and saves a PNG, exiting with 2 for missing
// arguments and 1 when a file cannot be read or written.
int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this comes first; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: escpos-render IN.bin OUT.png [CODEPAGE]\n");
        return 2;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "escpos-render: %s: %s\n", qPrintable(args[1]), qPrintable(f.errorString()));
        return 1;
    }
    const QImage img = escpos::Render(f.readAll(), args.size() > 3 ? args[3] : QStringLiteral("cp1252"));
    if (!img.save(args[2], "PNG")) {
        std::fprintf(stderr, "escpos-render: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}

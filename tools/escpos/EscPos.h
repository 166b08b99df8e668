#pragma once
// Reads a slip printer byte stream as an ESC/POS printer of the slips' subset
// does, for looking at slips without paper: a listing of one text line or
// command per line (escdump), and a picture of the receipt (escpos-render).
// Commands take their argument bytes from whatever follows, as on the
// printer; bytes that are no command of the subset become "stray" items.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace escpos {

struct Item {
    enum Kind { Text, LineFeed, Command, Stray };
    Kind kind = Text;
    QByteArray bytes;      // Text: the characters; Command/Stray: every byte of it
    QString name;          // Command: "ESC @", "GS v 0", ...
    QByteArray args;       // Command: the argument bytes (raster: the size bytes)
    QByteArray data;       // GS v 0 rows, GS k bar code text, ESC D positions
};

QList<Item> Parse(const QByteArray& stream);

// One line per text line or command: text lines as "...", commands by name
// with their arguments in hexadecimal, raster data by size and check sum.
QStringList Dump(const QByteArray& stream, const QString& codePage = QStringLiteral("cp1252"));

// The receipt as a picture 576 dots wide: fonts A (12 x 24) and B (9 x 17),
// print modes, bar codes, rasters; cut, ESC P, pulses and stray bytes as
// visible marks.
QImage Render(const QByteArray& stream, const QString& codePage = QStringLiteral("cp1252"));

} // namespace escpos

#pragma once
// The workstation's single-byte code page, for what leaves the program as
// one byte per character: slip printer text, CSV files and batch exports.
// The workstation setting [System] AnsiCodePage names it: "cp1252" (the
// default), "cp437", "cp850" or "cp858". Tables are our own; a character the
// code page lacks becomes "?". Printer control strings never pass through
// here: they are bytes already.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qor {
extern QString xAnsiCodePage;   // read from the workstation settings file
}

QStringList cp_KnownCodePages();
bool cp_IsKnown(const QString& codePage);
// Encodes in the named code page; an unknown name encodes as cp1252.
QByteArray cp_Encode(const QString& text, const QString& codePage);
QByteArray cp_Encode(const QString& text);   // in xAnsiCodePage
QString cp_Decode(const QByteArray& bytes, const QString& codePage);

#pragma once
// Expected files: a test compares what it made (a slip's bytes, an export's
// text) with a file kept under the project folder. One rule for all of them:
// with UPDATE_GOLDEN=1 the test writes what it made to the file and compares
// nothing; otherwise a missing file fails, and a mismatch lists the lines
// that differ. Slips show the difference through the ESC/POS listing
// (SlipGolden.h).
#include "TestPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// The lines of both that differ, numbered, at most 60 of them.
inline std::string tst_LinesDiff(const QStringList& expected, const QStringList& actual)
{
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()) && shown < 60; ++i) {
        const QString x = expected.value(i), y = actual.value(i);
        if (x == y)
            continue;
        const std::string n = std::to_string(i + 1);
        out += n + ": - [" + x.toStdString() + "]\n" + n + ": + [" + y.toStdString() + "]\n";
        ++shown;
    }
    if (expected.size() != actual.size())
        out += std::to_string(expected.size()) + " lines expected, " + std::to_string(actual.size()) + " made\n";
    return out;
}

// Text files: lines split at '\n', the bytes read as Latin-1.
inline std::string tst_TextDiff(const QByteArray& expected, const QByteArray& actual)
{
    return tst_LinesDiff(QString::fromLatin1(expected).split('\n'), QString::fromLatin1(actual).split('\n'));
}

using TGoldenDiff = std::string (*)(const QByteArray& expected, const QByteArray& actual);

inline bool tst_UpdateGolden() { return qEnvironmentVariable("UPDATE_GOLDEN") == QLatin1String("1"); }

// The expected file's bytes; empty when there is none.
inline QByteArray tst_ReadGolden(const QString& relativePath)
{
    QFile f(tst_SourcePath(relativePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares with an expected file that another test owns (and rewrites):
// UPDATE_GOLDEN leaves it alone.
inline void tst_ExpectSameAsGolden(const QString& relativePath, const QByteArray& actual,
                                   TGoldenDiff diff = tst_TextDiff)
{
    SCOPED_TRACE(relativePath.toStdString());
    QFile golden(tst_SourcePath(relativePath));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no expected file; run with UPDATE_GOLDEN=1";
    const QByteArray expected = golden.readAll();
    EXPECT_TRUE(expected == actual) << diff(expected, actual);
}

// Compares with the expected file at relativePath (under the project
// folder), or writes it with UPDATE_GOLDEN=1.
inline void tst_ExpectGolden(const QString& relativePath, const QByteArray& actual, TGoldenDiff diff = tst_TextDiff)
{
    if (tst_UpdateGolden()) {
        SCOPED_TRACE(relativePath.toStdString());
        QFile golden(tst_SourcePath(relativePath));
        QDir().mkpath(QFileInfo(golden).path());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        ASSERT_EQ(golden.write(actual), actual.size());
        return;
    }
    tst_ExpectSameAsGolden(relativePath, actual, diff);
}

#pragma once
// Compares a slip's bytes with its expected file under
// tests/cashoffice/slips/ (UPDATE_GOLDEN=1 writes the file instead); a
// mismatch lists the lines that differ.
#include "TestPaths.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace cofslip {

inline QString goldenPath(const QString& name)
{
    return tst_SourceDir() + "/tests/cashoffice/slips/" + name + ".bin";
}

inline std::string lineDiff(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = expected.split('\n'), b = actual.split('\n');
    std::string out;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QByteArray x = i < a.size() ? a[i] : QByteArray(), y = i < b.size() ? b[i] : QByteArray();
        if (x != y)
            out += std::to_string(i + 1) + ": - [" + x.toStdString() + "]\n" + std::to_string(i + 1) + ": + [" +
                   y.toStdString() + "]\n";
    }
    return out;
}

inline void expectGolden(const QString& name, const QByteArray& actual)
{
    SCOPED_TRACE(name.toStdString());
    QFile golden(goldenPath(name));
    if (qEnvironmentVariable("UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(golden).path());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(actual);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no expected file; run with UPDATE_GOLDEN=1";
    const QByteArray expected = golden.readAll();
    EXPECT_TRUE(expected == actual) << lineDiff(expected, actual);
}

} // namespace cofslip

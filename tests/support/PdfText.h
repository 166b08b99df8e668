#pragma once
// The text of a PDF the program wrote, as pdftotext lays it out (-layout):
// the columns of a line kept on one line, pages separated by '\f'. A PDF
// that cannot be read fails the test and gives no text.
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

inline QString tst_PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const bool finished = p.waitForFinished(60000);
    EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << "pdftotext " << pdf.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

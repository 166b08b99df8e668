#pragma once
// Where the tests find the project's files and the programs they start. The
// paths come from one unit generated when the build is configured, so no
// test unit's compile command carries a path of this clone and the compiler
// cache serves another clone's build.
#include <QString>

// The project folder (fixtures, golden files, db/, scripts/).
QString tst_SourceDir();
// A file under the project folder: tst_SourcePath("tests/printing/slips").
QString tst_SourcePath(const QString& relative);
// The built programs the tests start.
QString tst_QordbProgram();
QString tst_ReportRenderProgram();
QString tst_QorPOSProgram();

#pragma once
// Loads the report files reports/<MOD>/<RepName>.xml into the common
// database's vcSysReports: the file is the template, its datasets give
// SQL01..05 with their GROUP BY and ORDER BY lists, its description the
// Description. A row of the same suite and report name is replaced.
#include <QString>
#include <QStringList>

namespace pqxx { class connection_base; }

// Answers "<MOD>/<RepName>" of each file loaded; raises std::runtime_error
// naming the file that cannot be read.
QStringList qordb_LoadReports(pqxx::connection_base& conn, const QString& reportsDir, const QString& suite);

#pragma once
// The schema tool: applies db/<database>/NNN_<what>.sql in order, each file
// once, recording what it applied in the database itself.
#include <QString>
#include <QStringList>

namespace pqxx { class connection_base; }

namespace dbm {

// The folder that holds db/: $CORVANE_DB_DIR, else the source tree's db/.
QString SchemaDir();

// The files of one database kind ("common", "company", "cloud"), in order.
QStringList SchemaFiles(const QString& kind, const QString& dir = SchemaDir());

// Applies the files not applied yet, each in its own transaction together
// with its record. Answers the names applied; raises EDatabaseError naming
// the file on the first that fails.
QStringList Apply(pqxx::connection_base& conn, const QString& kind, const QString& dir = SchemaDir());

} // namespace dbm

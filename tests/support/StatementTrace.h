#pragma once
// Counts what one connection sends to the server, through libpq's protocol
// trace: every simple query (one text, which may hold several statements,
// BEGIN and COMMIT included) and every parsed statement of the extended
// protocol. Counts only while the connection it was started on is open; a
// reconnect starts a new connection that is not traced.
#include "DataQuery.h"

#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <pqxx/pqxx>

class StatementTrace {
public:
    explicit StatementTrace(TDBConnection& connection) : m_connection(connection)
    {
        m_file = std::tmpfile();
        m_traced = &connection.Raw();
        m_traced->trace(m_file);
    }
    ~StatementTrace()
    {
        stop();
        if (m_file)
            std::fclose(m_file);
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Messages sent so far (a query text or a parse each).
    int Count()
    {
        if (!m_file)
            return 0;
        std::fflush(m_file);
        std::rewind(m_file);
        QByteArray text;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, qsizetype(n));
        std::fseek(m_file, 0, SEEK_END);
        // A message line: [timestamp TAB] F TAB length TAB type ...
        static const QRegularExpression sent(QStringLiteral("(^|\\t)F\\t\\d+\\t(Query|Parse)\\t"),
                                             QRegularExpression::MultilineOption);
        int count = 0;
        for (auto it = sent.globalMatch(QString::fromLatin1(text)); it.hasNext(); it.next())
            ++count;
        return count;
    }

private:
    void stop()
    {
        // Only the connection that is traced may be told to stop.
        if (m_traced && m_connection.Connected() && &m_connection.Raw() == m_traced)
            m_traced->trace(nullptr);
        m_traced = nullptr;
    }

    TDBConnection& m_connection;
    pqxx::connection_base* m_traced = nullptr;
    std::FILE* m_file = nullptr;
};

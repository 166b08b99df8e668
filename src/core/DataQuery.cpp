#include "DataQuery.h"

#include <pqxx/pqxx>

namespace {

QString fromStd(const std::string& s) { return QString::fromUtf8(s.data(), int(s.size())).trimmed(); }

std::string toStd(const QString& s) { return s.toUtf8().toStdString(); }

// The server's own message, without libpqxx's decorations.
QString serverText(const std::exception& e) { return fromStd(e.what()); }

} // namespace

QString sql_Quote(const QString& value)
{
    QString v = value;
    v.remove(QChar(0));   // the server refuses NUL in text
    v.replace('\'', QStringLiteral("''"));
    return '\'' + v + '\'';
}

// ---------------------------------------------------------------- connection

TDBConnection::TDBConnection(const QString& name) : m_name(name) {}
TDBConnection::~TDBConnection() = default;

void TDBConnection::Connect()
{
    Disconnect();
    try {
        m_conn = std::make_unique<pqxx::connection>(toStd(ConnectString));
        pqxx::nontransaction tx(*m_conn);
        tx.exec("SET standard_conforming_strings = on");
    } catch (const std::exception& e) {
        m_conn.reset();
        throw EDatabaseError(serverText(e));
    }
}

void TDBConnection::Disconnect()
{
    if (m_conn) {
        try {
            m_conn->disconnect();
        } catch (...) {
        }
        m_conn.reset();
    }
}

bool TDBConnection::Connected() const { return m_conn && m_conn->is_open(); }

pqxx::connection_base& TDBConnection::Raw()
{
    ensureConnected();
    return *m_conn;
}

void TDBConnection::ensureConnected()
{
    if (!m_conn)
        throw EDatabaseError(QStringLiteral("Connection %1 is not connected.").arg(m_name));
}

pqxx::result TDBConnection::Read(const QString& sql, const QStringList& params)
{
    auto run = [&]() {
        ensureConnected();
        pqxx::nontransaction tx(*m_conn);
        if (params.isEmpty())
            return tx.exec(toStd(sql));
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const QString& p : params)
            values.push_back(toStd(p));
        return tx.exec_params(toStd(sql), pqxx::prepare::make_dynamic_params(values));
    };
    try {
        return run();
    } catch (const pqxx::broken_connection& e) {
        if (!LocalFailover)
            throw EConnectionLost(serverText(e));
    } catch (const std::exception& e) {
        throw EDatabaseError(serverText(e));
    }
    // The connection was lost during a read: reconnect and read once more.
    Connect();
    try {
        return run();
    } catch (const pqxx::broken_connection& e) {
        throw EConnectionLost(serverText(e));
    } catch (const std::exception& e) {
        throw EDatabaseError(serverText(e));
    }
}

void TDBConnection::Execute(const QString& sql)
{
    try {
        ensureConnected();
        pqxx::nontransaction tx(*m_conn);
        tx.exec(toStd(sql));
    } catch (const pqxx::broken_connection& e) {
        throw EConnectionLost(serverText(e));
    } catch (const EQorError&) {
        throw;
    } catch (const std::exception& e) {
        throw EDatabaseError(serverText(e));
    }
}

void TDBConnection::ExecuteInTransaction(const QString& sql)
{
    try {
        ensureConnected();
        pqxx::work tx(*m_conn);
        tx.exec(toStd(sql));
        tx.commit();
    } catch (const pqxx::broken_connection& e) {
        throw EConnectionLost(serverText(e));
    } catch (const EQorError&) {
        throw;
    } catch (const std::exception& e) {
        throw EDatabaseError(serverText(e));
    }
}

// ---------------------------------------------------------------- query

TQuery::TQuery(const QString& name, TDBConnection* connection) : Connection(connection), m_name(name) {}
TQuery::~TQuery() = default;

void TQuery::Open()
{
    Close();
    if (!Connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(m_name));
    m_result = std::make_unique<pqxx::result>(Connection->Read(SQL.join('\n'), Params));
    m_active = true;
    m_row = 0;
}

void TQuery::Close()
{
    m_result.reset();
    m_active = false;
    m_row = 0;
}

void TQuery::ExecSQL()
{
    Close();
    if (!Connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(m_name));
    if (Params.isEmpty())
        Connection->Execute(SQL.join('\n'));
    else
        Connection->Read(SQL.join('\n'), Params);
}

int TQuery::RecordCount() const { return m_result ? int(m_result->size()) : 0; }

bool TQuery::Eof() const { return !m_result || m_row >= int(m_result->size()); }

void TQuery::Next()
{
    if (!Eof())
        ++m_row;
}

void TQuery::Last() { m_row = RecordCount() > 0 ? RecordCount() - 1 : 0; }

int TQuery::FieldCount() const { return m_result ? int(m_result->columns()) : 0; }

QString TQuery::FieldName(int column) const
{
    return m_result ? QString::fromUtf8(m_result->column_name(pqxx::row::size_type(column))) : QString();
}

int TQuery::FieldIndex(const QString& name) const
{
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TQuery::FieldByName(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EQorError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return TField(this, i);
}

bool TQuery::isNull(int row, int column) const
{
    return !m_result || row < 0 || row >= int(m_result->size()) || (*m_result)[row][column].is_null();
}

QString TQuery::text(int row, int column) const
{
    if (isNull(row, column))
        return QString();
    const auto f = (*m_result)[row][column];
    return QString::fromUtf8(f.c_str(), int(f.size()));
}

void TQuery::readCells(const std::function<void(int, QByteArrayView)>& cell) const
{
    if (!m_result)
        return;
    for (const auto& row : *m_result) {
        int column = 0;
        for (auto f = row.begin(); f != row.end(); ++f, ++column) {
            if (f->is_null())
                cell(column, QByteArrayView());
            else
                cell(column, QByteArrayView(f->c_str(), qsizetype(f->size())));
        }
    }
}

// ---------------------------------------------------------------- field

bool TField::IsNull() const { return m_q->isNull(m_q->m_row, m_col); }

QString TField::AsString() const { return m_q->text(m_q->m_row, m_col); }

QString TField::FieldName() const { return m_q->FieldName(m_col); }

qint64 TField::AsLargeInt() const
{
    if (IsNull())
        return 0;
    const QString t = AsString().trimmed();
    bool ok = false;
    qint64 v = t.toLongLong(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
        v = qint64(d);
    }
    return v;
}

int TField::AsInteger() const { return int(AsLargeInt()); }

double TField::AsFloat() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    const QString t = AsString().trimmed();
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
    return v;
}

bool TField::AsBoolean() const
{
    const QString t = AsString().trimmed().toUpper();
    return t == "T" || t == "TRUE" || t == "Y" || t == "1";
}

QByteArray TField::AsBytes() const
{
    if (IsNull())
        return {};
    const auto f = (*m_q->m_result)[m_q->m_row][m_col];
    pqxx::binarystring b(f);
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

QVariant TField::Value() const
{
    if (IsNull())
        return QVariant();
    return AsString();
}

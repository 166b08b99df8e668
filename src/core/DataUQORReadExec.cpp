// The company module's unit of work that reads between two batches.
#include "DataModule.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"

#include <pqxx/pqxx>

using namespace qor;

int TRowImage::IndexOf(const QString& name) const
{
    for (int i = 0; i < Names.size(); ++i)
        if (Names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

bool isNumberType(pqxx::oid type)
{
    // int2, int4, int8, float4, float8, numeric
    return type == 21 || type == 23 || type == 20 || type == 700 || type == 701 || type == 1700;
}

TRowImage imageOf(const pqxx::result& r)
{
    TRowImage row;
    if (r.empty())
        return row;
    row.Found = true;
    for (pqxx::row::size_type c = 0; c < r.columns(); ++c) {
        row.Names << QString::fromUtf8(r.column_name(c));
        const bool null = r[0][c].is_null();
        row.Nulls << null;
        row.Texts << (null ? QString() : QString::fromUtf8(r[0][c].c_str()));
        row.Numeric << isNumberType(r.column_type(c));
    }
    return row;
}

} // namespace

bool qor_ReadRowImage(TDBConnection& connection, const QString& sql, TRowImage& row, QString& error)
{
    row = TRowImage{};
    try {
        row = imageOf(connection.Read(sql));
        return true;
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
}

bool TqData::qor_ExecSQL_ReadExec(int xMemoNo, const QString& readSQL, const TReadThenBatch& then)
{
    xErrMessage.clear();
    TMemo& buffer = datamodule::Buffer(xMemoNo);
    const QString first = buffer.Text();
    buffer.Clear();
    QString second;
    try {
        pqxx::work tx(Corvane.Raw());
        if (!first.trimmed().isEmpty())
            tx.exec(first.toUtf8().toStdString());
        const pqxx::result r = tx.exec(readSQL.toUtf8().toStdString());
        const TRowImage row = imageOf(r);
        QStringList statements;
        if (!then(row, statements))
            return false;   // the work is rolled back when tx goes
        second = statements.join(QStringLiteral(";\n"));
        if (!second.trimmed().isEmpty())
            tx.exec(second.toUtf8().toStdString());
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what()).trimmed();
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT",
                         first + "\r\n\r\n" + readSQL + "\r\n\r\n" + second);
        dlg_MessageBox("SQL Error\r" + text, "ERROR");
        return false;
    }
}

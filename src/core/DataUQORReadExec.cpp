// The company module's units of work that read or check around a batch.
#include "DataModule.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysUnitOfWork.h"


using namespace qor;

// The first match wins, so when a read gives two columns the same name, the later one can be
// reached only by its position.
int TRowImage::IndexOf(const QString& name) const
{
    for (int i = 0; i < Names.size(); ++i)
        if (Names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Copies the first row only. The four lists grow together, so the index that IndexOf gives
// addresses the same column in each of them. An empty result comes back with Found false and no
// names, and every IndexOf on it then gives -1.
TRowImage imageOf(const TRows& r)
{
    TRowImage row;
    if (r.Empty())
        return row;
    row.Found = true;
    for (int c = 0; c < r.Columns(); ++c) {
        row.Names << r.Name(c);
        const bool null = r[0].IsNull(c);
        row.Nulls << null;
        row.Texts << r[0].Text(c);
        row.Numeric << r.Numeric(c);
    }
    return row;
}

} // namespace

bool qor_ReadRowImage(TDBConnection& connection, const QString& sql, TRowImage& row, QString& error)
{
    // Reset before the read, so a failed read can't leave the caller with the row of an earlier
    // one. An answer of true with Found false means the read worked and gave no row.
    row = TRowImage{};
    try {
        row = imageOf(uow_Read(connection, sql));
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
    // The buffer is emptied before the work starts, so it ends up empty on failure too; the copy
    // in first is what the error file gets.
    buffer.Clear();
    // Declared outside the try so that the handler can save it; it is still empty there when the
    // first batch or the read failed.
    QString second;
    try {
        TUnitOfWork tx(Corvane);
        if (!first.trimmed().isEmpty())
            tx.Exec(first);
        const TRowImage row = imageOf(tx.Exec(readSQL));
        QStringList statements;
        if (!then(row, statements))
            return false;   // the work is rolled back when tx goes
        // Two statements "A" and "B" go to the server as one text, "A;\nB". With no statements
        // nothing more is sent, and the first batch is still committed.
        second = statements.join(QStringLiteral(";\n"));
        if (!second.trimmed().isEmpty())
            tx.Exec(second);
        // A lost answer to COMMIT that the server settled as saved is said.
        const QString note = tx.Commit();
        if (!note.isEmpty())
            dlg_MessageBox(note, "WARNING");
        return true;
    } catch (const std::exception& e) {
        // Exceptions thrown by the callback land here as well, since it runs inside the try.
        const QString text = QString::fromUtf8(e.what()).trimmed();
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT",
                         first + "\r\n\r\n" + readSQL + "\r\n\r\n" + second);
        dlg_MessageBox("SQL Error\r" + text, "ERROR");
        return false;
    }
}

bool qor_ExecSQL_Checked(int xMemoNo, const TBatchCheck& check)
{
    xErrMessage.clear();
    TMemo& buffer = datamodule::Buffer(xMemoNo);
    const QString batch = buffer.Text();
    buffer.Clear();
    try {
        TUnitOfWork tx(qData->Corvane);
        // The check gets the same transaction as the batch and runs before it, so whatever it does
        // there is committed or rolled back with the batch. The buffer is already empty by now, so
        // a caller must fill it again before another try.
        if (!check(tx))
            return false;   // the work is rolled back when tx goes
        if (!batch.trimmed().isEmpty())
            tx.Exec(batch);
        const QString note = tx.Commit();
        if (!note.isEmpty())
            dlg_MessageBox(note, "WARNING");
        return true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what()).trimmed();
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT", batch);
        dlg_MessageBox("SQL Error\r" + text, "ERROR");
        return false;
    }
}

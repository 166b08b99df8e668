#include "DataModule.h"

#include "SysFuncGlobal.h"

namespace datamodule {

TMemo& Buffer(int memoNo) { return memoNo == 1 ? qor::xSQLMemo1 : qor::xSQLMemo2; }

bool RunBatch(const BatchRun& run)
{
    TMemo& buffer = Buffer(run.memoNo);
    if (run.emptyAnswersTrue && buffer.Count() == 0)
        return true;
    const QStringList statements = buffer.Lines;
    const QString text = buffer.Text();
    buffer.Clear();

    run.runner->Close();
    run.runner->SQL = QStringList{text};
    try {
        if (run.transaction) {
            run.connection->ExecuteInTransaction(text);
        } else {
            for (const QString& s : statements)
                run.connection->Execute(s);
        }
        return true;
    } catch (const EQorError& e) {
        sg_SaveErrorFile(run.errorFile, text);
        if (run.onError)
            run.onError(e.Message);
        return false;
    }
}

} // namespace datamodule

#pragma once
// What the data modules share: the connection-error texts and the batch
// runner that sends the SQL batch as one unit of work.
#include "DataQuery.h"
#include "SysDataModel.h"

#include <functional>

namespace datamodule {

// The buffer a runner takes: 1 the SQL batch, any other number the second
// buffer.
TMemo& Buffer(int memoNo);

struct BatchRun {
    TDBConnection* connection = nullptr;
    TQuery* runner = nullptr;           // the module's batch query object
    int memoNo = 1;
    bool transaction = true;
    bool emptyAnswersTrue = true;       // an empty buffer answers true at once
    QString errorFile;                  // where a failed batch is saved
    bool appendErrorFile = false;       // add the failed batch to the file instead of replacing it
    std::function<void(const QString& serverText)> onError;
    // Told when the batch was saved but the connection was lost on the way
    // (the answer to COMMIT never came and the server confirmed it).
    std::function<void(const QString& note)> onNotice;
};

// Takes the buffer's text (emptying the buffer) and runs it. With a
// transaction the whole batch commits or none of it does; without one each
// queued statement runs by itself. On failure the batch is saved to the
// error file, onError is told the server's text, and the answer is false.
bool RunBatch(const BatchRun& run);

} // namespace datamodule

// SQL text with the values given to secret columns (passwords, PINs, keys,
// tokens, one-time codes) replaced by asterisks, for error files and logs:
// every literal of the value in "col = value" anywhere outside a literal, and
// by position in each row of a multi-row VALUES, in the select lists of an
// INSERT ... SELECT and in a row assignment "(a, b) = (...)".
QString sg_MaskSecrets(const QString& sql);

// Saves failed SQL for support staff, owner-only, with passwords masked.
void sg_SaveErrorFile(const QString& path, const QString& sql);

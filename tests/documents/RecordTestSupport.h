#pragma once
// Helpers for the record-class tests: the session every test starts from,
// and a reader that takes an INSERT apart into its columns and literals.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "TestEnv.h"

#include <QMap>
#include <QString>

namespace rectest {

constexpr const char* kBusinessDate = "2024/05/17";

// One logged-in user on one workstation, with the business date pinned.
inline void startSession(TestEnv& env)
{
    env.common->pinBusinessDate(kBusinessDate);
    testSetSession({.co = "01", .user = "DEMO", .computer = "REC-PC"});
}

// The literals of an INSERT by column name, as written ("'O''Neil'").
// Answers an empty map when the text is not one INSERT of this shape.
inline QMap<QString, QString> insertValues(const QString& sql)
{
    QMap<QString, QString> out;
    const int open = sql.indexOf(" ( ");
    const int mid = sql.indexOf(" ) VALUES ( ");
    if (!sql.startsWith("INSERT INTO ") || open < 0 || mid < 0)
        return out;
    const QStringList columns = sql.mid(open + 3, mid - open - 3).split(", ");
    QStringList values;
    int i = mid + 12;
    while (i < sql.size() && sql[i] == '\'') {
        int j = i + 1;
        for (;;) {
            if (j >= sql.size())
                return {};
            if (sql[j] == '\'') {
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        values << sql.mid(i, j - i + 1);
        i = j + 1;
        if (i < sql.size() && sql[i] == ',')
            ++i;
    }
    if (values.size() != columns.size())
        return {};
    for (int k = 0; k < columns.size(); ++k)
        out.insert(columns[k], values[k]);
    return out;
}

// The table an INSERT writes to.
inline QString insertTable(const QString& sql)
{
    const int open = sql.indexOf(" ( ");
    return open < 12 ? QString() : sql.mid(12, open - 12);
}

} // namespace rectest

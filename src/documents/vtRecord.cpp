/*
 * Holds the blank test, the refusal text and the rule for which failed check is kept, as shared by
 * the record classes.
 */
#include "vtRecord.h"

namespace {
// Covers the space, tab and line breaks, but not the no-break space (0xA0), so a text of only
// those is not blank.
bool trimmable(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}
} // namespace

// An empty text never enters the loop and counts as blank.
bool vt_Blank(const QString& value)
{
    for (const QChar c : value)
        if (!trimmable(c))
            return false;
    return true;
}

QString vt_Refusal(const QString& code, const QString& message)
{
    return code + QStringLiteral(" - ") + message;
}

void TRecordChecks::Check(bool failed, const QString& code, const QString& message)
{
    if (!failed)
        return;
    // Under StopAtFirst the first failure stays; in the other mode the code below overwrites it.
    if (m_failed && m_mode == StopAtFirst)
        return;
    m_failed = true;
    m_code = code;
    m_message = message;
}

/*
 * Runs queued SQL batches and, when one fails, keeps its text in an error file with secret values
 * masked. RunBatch takes the text out of a buffer, sends it through the connection and hands a
 * failed batch to sg_SaveErrorFile. That calls sg_MaskSecrets, which splits the SQL into tokens,
 * lets Masker collect the character spans of secret literals and replaces them. Tokens keep their
 * offsets into the original text, so everything outside those spans is written as it was.
 */
#include "DataModule.h"

#include "SysFuncGlobal.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace datamodule {

TMemo& Buffer(int memoNo) { return memoNo == 1 ? qor::xSQLMemo1 : qor::xSQLMemo2; }

bool RunBatch(const BatchRun& run)
{
    TMemo& buffer = Buffer(run.memoNo);
    if (run.emptyAnswersTrue && buffer.Count() == 0)
        return true;
    // Both copies must be taken before the buffer is cleared. From here on the buffer is empty
    // whatever happens, so a failed batch survives only in these copies and in the error file.
    const QStringList statements = buffer.Lines;
    const QString text = buffer.Text();
    buffer.Clear();

    run.runner->Close();
    // The runner only records the text of the batch; the statements themselves are sent through
    // the connection below.
    run.runner->SQL = QStringList{text};
    try {
        if (run.transaction) {
            // A non-empty note still means the batch was committed, so the answer stays true and
            // only onNotice hears of it.
            const QString note = run.connection->ExecuteInTransaction(text);
            if (!note.isEmpty() && run.onNotice)
                run.onNotice(note);
        } else {
            // The first statement that fails ends the loop. Those before it have already taken
            // effect, and the saved text holds the whole batch, including them.
            for (const QString& s : statements)
                run.connection->Execute(s);
        }
        return true;
    } catch (const EQorError& e) {
        // When appending, the old file is read in and written back whole with the new batch after
        // it. If it cannot be opened, the new batch is saved alone.
        QString saved = text;
        if (run.appendErrorFile) {
            QFile previous(run.errorFile);
            if (previous.open(QIODevice::ReadOnly))
                saved = QString::fromUtf8(previous.readAll()) + "\r\n\r\n" + text;
        }
        sg_SaveErrorFile(run.errorFile, saved);
        if (run.onError)
            run.onError(e.Message);
        return false;
    }
}

} // namespace datamodule

// ------------------------------------------------------------------ masking

namespace {

// Columns whose values never go into a file: passwords, PINs, keys that
// unlock something, tokens and one-time codes.
bool isSecretColumn(const QString& name)
{
    // Words such as password or token match anywhere in a name, otp only as the whole name, and
    // pin only at the end or before the listed endings. So UserPassword and PinCode are secret,
    // while pinned is not. A key counts only after one of the listed words, with or without an
    // underscore.
    static const QRegularExpression secret(
        QStringLiteral("pswd|passwd|password|secret|token|^otp$|pin(s|no|code|hash)?$|"
                       "(api|wallet|unlock|service|secret|private|licen[cs]e|access|auth|crypt|sign|signing|hmac)_?key$"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

// A small lexer: identifiers (bare, [bracketed] or "quoted"), string
// literals, and single characters.
struct Token {
    enum Kind { Ident, Literal, Other } kind;
    int start;
    int end;     // one past the last character
    QString text;
};

// White space yields no token, so the parser can look at neighbours by index. Each start and end
// refers to the text passed in, quotes and brackets included.
QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '\'') {
            int j = i + 1;
            while (j < n) {
                if (s[j] == '\'') {
                    // A doubled quote is part of the literal: 'a''b' is one token from 0 to 6, not
                    // two literals.
                    if (j + 1 < n && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // A literal that is never closed runs to the end of the text; qMin keeps its end
            // inside it.
            out.append({Token::Literal, i, qMin(j + 1, n), QString()});
            i = j + 1;
        } else if (c == '[' || c == '"') {
            const QChar close = c == '[' ? QChar(']') : QChar('"');
            int j = s.indexOf(close, i + 1);
            if (j < 0)
                j = n - 1;
            out.append({Token::Ident, i, j + 1, s.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c.isLetter() || c == '_') {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_'))
                ++j;
            out.append({Token::Ident, i, j, s.mid(i, j - i)});
            i = j;
        } else {
            out.append({Token::Other, i, i + 1, QString(c)});
            ++i;
        }
    }
    return out;
}

// Collects spans in one walk over the tokens. isColumnList leaves its findings in columns and
// close, and maskByPosition and maskList read them, so these may run only straight after
// isColumnList has answered true.
class Masker {
public:
    explicit Masker(const QString& sql) : t(tokenize(sql)) {}

    QList<QPair<int, int>> Spans()
    {
        // Each token is tried as a secret column and as the start of a column list, and the walk
        // does not jump over what was masked. In pin = (password = 'x') the literal is therefore
        // found twice; sg_MaskSecrets drops the repeat.
        for (int i = 0; i < t.size(); ++i) {
            if (isSecret(i) && isComparison(i + 1))
                maskExpression(afterComparison(i + 1));
            if (is(i, "(") && isColumnList(i))
                maskByPosition(i);
        }
        return spans;
    }

private:
    bool is(int i, const char* text) const
    {
        // An index outside the list answers false, which lets callers look ahead freely. Literals
        // never match, so a string that spells a keyword is not taken for one.
        return i >= 0 && i < t.size() && t[i].kind != Token::Literal &&
               t[i].text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    }
    bool isSecret(int i) const { return t[i].kind == Token::Ident && isSecretColumn(t[i].text); }

    // =, <>, !=, LIKE, ILIKE
    bool isComparison(int i) const
    {
        return is(i, "=") || (is(i, "<") && is(i + 1, ">")) || (is(i, "!") && is(i + 1, "=")) || is(i, "LIKE") ||
               is(i, "ILIKE");
    }
    // Expects isComparison to have accepted i: <> and != are two tokens, the other forms one.
    int afterComparison(int i) const { return (is(i, "<") || is(i, "!")) ? i + 2 : i + 1; }

    // Ends an expression at the top level.
    bool endsExpression(int i) const
    {
        static const char* words[] = {"WHERE", "AND",   "OR",    "FROM",      "RETURNING", "ON",    "ORDER",
                                      "GROUP", "LIMIT", "UNION", "INTERSECT", "EXCEPT",    "HAVING", "SET",
                                      "AS",    "INTO",  "DO"};
        if (is(i, ",") || is(i, ")") || is(i, ";"))
            return true;
        if (t[i].kind != Token::Ident)
            return false;
        for (const char* w : words)
            if (is(i, w))
                return true;
        return false;
    }

    // Masks every literal of the expression starting at i (a concatenation,
    // a function of literals, ...); answers one past its last token.
    int maskExpression(int i)
    {
        // Commas and keywords end the expression only outside brackets. In pin = coalesce('a',
        // 'b'), x = 'c' both a and b are masked, and the comma before x ends the run.
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (depth == 0 && endsExpression(i))
                break;
            if (is(i, "("))
                ++depth;
            else if (is(i, ")"))
                --depth;
            else if (t[i].kind == Token::Literal)
                spans.append({t[i].start, t[i].end});
        }
        return i;
    }

    // A bracketed list of plain column names followed by VALUES, SELECT or
    // "= (": an INSERT's columns or a row assignment of an UPDATE.
    bool isColumnList(int open)
    {
        int i = open + 1;
        columns.clear();
        bool expectName = true;
        for (; i < t.size() && !is(i, ")"); ++i) {
            if (expectName && t[i].kind == Token::Ident) {
                columns << isSecretColumn(t[i].text);
                expectName = false;
            } else if (!expectName && is(i, ",")) {
                expectName = true;
            } else {
                return false;
            }
        }
        // Still expecting a name here means an empty list or one that ends in a comma; neither is
        // a column list.
        if (i >= t.size() || expectName || columns.isEmpty())
            return false;
        close = i;
        return is(close + 1, "VALUES") || is(close + 1, "SELECT") || (is(close + 1, "=") && is(close + 2, "(")) ||
               (is(close + 1, "(") && is(close + 2, "SELECT"));
    }

    // Masks the secret columns' expressions in each row of VALUES, in each
    // select list of an INSERT ... SELECT (UNION included), or in the row
    // of a row assignment.
    void maskByPosition(int)
    {
        if (!columns.contains(true))
            return;
        int i = close + 1;
        if (is(i, "VALUES") || is(i, "=")) {
            ++i;
            // Each turn handles one row. With columns (name, pin), the rows ('a', 'b'), ('c', 'd')
            // have b and d masked; anything but a comma and a new bracket after a row ends the
            // walk.
            while (is(i, "(")) {
                i = maskList(i + 1);
                if (!is(i, ")"))
                    return;
                ++i;
                if (!is(i, ",") || !is(i + 1, "("))
                    return;
                ++i;
            }
            return;
        }
        // INSERT ... SELECT: every select list at this level up to the end
        // of the statement.
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (is(i, ";") && depth <= 0)
                return;
            if (is(i, "("))
                ++depth;
            else if (is(i, ")"))
                --depth;
            else if (is(i, "SELECT") && depth <= 1) {
                int k = i + 1;
                if (is(k, "DISTINCT") || is(k, "ALL"))
                    ++k;
                // maskList answers the token that ended the list. Stepping back one makes the
                // loop's own increment land on it, so a closing bracket is still counted in the
                // depth.
                i = maskList(k) - 1;
            }
        }
    }

    // The comma-separated expressions from i, masking those at the secret
    // positions; answers the token that ended the list.
    int maskList(int i)
    {
        for (int pos = 0; i < t.size(); ++pos) {
            // Values beyond the last named column are skipped, which also keeps the index into
            // columns in range.
            const int end = pos < columns.size() && columns[pos] ? maskExpression(i) : skipExpression(i);
            i = end;
            if (!is(i, ","))
                return i;
            ++i;
        }
        return i;
    }
    // Walks exactly as maskExpression does but records nothing, so positions stay in step whether
    // or not a column is secret.
    int skipExpression(int i) const
    {
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (depth == 0 && endsExpression(i))
                break;
            if (is(i, "("))
                ++depth;
            else if (is(i, ")"))
                --depth;
        }
        return i;
    }

    QList<Token> t;
    QList<bool> columns;
    int close = -1;
    QList<QPair<int, int>> spans;
};

} // namespace

QString sg_MaskSecrets(const QString& sql)
{
    QList<QPair<int, int>> spans = Masker(sql).Spans();
    // Sorting brings equal spans together for unique to drop, and puts them in text order for the
    // replacement below.
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    QString out = sql;
    // Works from the back because the replacement may differ in length, which would shift the
    // offsets of later spans. SET pin = '12' WHERE id = 7 becomes SET pin = '*****' WHERE id = 7,
    // so the length of the value does not show either.
    for (int i = int(spans.size()) - 1; i >= 0; --i)
        out.replace(spans[i].first, spans[i].second - spans[i].first, QStringLiteral("'*****'"));
    return out;
}

// The directory is made before the write, and masking happens in memory, so the unmasked text is
// not what goes to disk. Text that was masked earlier and is appended to passes through unchanged.
void sg_SaveErrorFile(const QString& path, const QString& sql)
{
    plat::MakePrivateDir(QFileInfo(path).absolutePath());
    plat::WritePrivateFile(path, sg_MaskSecrets(sql).toUtf8());
}

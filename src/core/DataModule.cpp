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

bool isSecretColumn(const QString& name)
{
    static const QRegularExpression secret(QStringLiteral("(pswd|passwd|password|secret|token)|^otp$"),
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
                    if (j + 1 < n && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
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

} // namespace

QString sg_MaskSecrets(const QString& sql)
{
    const QList<Token> t = tokenize(sql);
    QList<QPair<int, int>> spans;   // literal spans to mask
    for (int i = 0; i < t.size(); ++i) {
        // col = 'value'
        if (t[i].kind == Token::Ident && isSecretColumn(t[i].text) && i + 2 < t.size() && t[i + 1].text == "=" &&
            t[i + 2].kind == Token::Literal)
            spans.append({t[i + 2].start, t[i + 2].end});
        // INSERT INTO name (cols) VALUES (values)
        if (t[i].kind == Token::Ident && t[i].text.compare("VALUES", Qt::CaseInsensitive) == 0) {
            // the column list is the bracketed group just before VALUES
            int close = i - 1;
            if (close < 0 || t[close].text != ")")
                continue;
            int open = close - 1;
            while (open >= 0 && t[open].text != "(")
                --open;
            if (open < 0)
                continue;
            QList<bool> secret;
            for (int k = open + 1; k < close; ++k)
                if (t[k].kind == Token::Ident)
                    secret << isSecretColumn(t[k].text);
            if (i + 1 >= t.size() || t[i + 1].text != "(")
                continue;
            int depth = 0, index = 0, first = -1, count = 0;
            for (int k = i + 2; k < t.size(); ++k) {
                const QString& x = t[k].text;
                if (t[k].kind == Token::Other && x == "(") {
                    ++depth;
                } else if (t[k].kind == Token::Other && (x == "," || x == ")") && depth == 0) {
                    if (count == 1 && first >= 0 && index < secret.size() && secret[index])
                        spans.append({t[first].start, t[first].end});
                    ++index;
                    first = -1;
                    count = 0;
                    if (x == ")")
                        break;
                    continue;
                } else if (t[k].kind == Token::Other && x == ")") {
                    --depth;
                }
                if (depth == 0 && count == 0 && t[k].kind == Token::Literal)
                    first = k;
                ++count;
            }
        }
    }
    QString out = sql;
    std::sort(spans.begin(), spans.end());
    for (int i = int(spans.size()) - 1; i >= 0; --i)
        out.replace(spans[i].first, spans[i].second - spans[i].first, QStringLiteral("'*****'"));
    return out;
}

void sg_SaveErrorFile(const QString& path, const QString& sql)
{
    plat::MakePrivateDir(QFileInfo(path).absolutePath());
    plat::WritePrivateFile(path, sg_MaskSecrets(sql).toUtf8());
}

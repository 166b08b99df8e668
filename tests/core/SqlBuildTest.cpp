// The SQL builders, and the check that no unit joins an INSERT or UPDATE
// text by hand.
#include "SysSQLBuild.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Conditions come out joined by AND in the order they were added, and the assignments by a comma
// and a blank.
TEST(SqlBuild, UpdateSetsEveryColumnAndJoinsTheConditions)
{
    // A quote inside a text value is doubled, so it's becomes 'it''s'. Numbers are quoted as well,
    // -3.75 giving '-3.75', and the cast is appended after the finished literal, so it stands
    // outside the quotes.
    TUpdateSQL u("SYSUser");
    u.Set("UserPswd", vt_Text("it's"));
    u.Set("Amount", vt_Amount(-3.75));
    u.Where("CO", vt_Text("01"));
    u.Where("AP", vt_Integer(3) + "::integer");
    EXPECT_EQ(u.Text(), "UPDATE SYSUser SET UserPswd = 'it''s', Amount = '-3.75' WHERE CO = '01' AND AP = '3'::integer");

    TUpdateSQL one("SvrTrig");
    one.Set("Status", vt_Text("0"));
    one.Where("RecID", vt_Integer(12));
    EXPECT_EQ(one.Text(), "UPDATE SvrTrig SET Status = '0' WHERE RecID = '12'");
}

// Text() throws std::logic_error when no condition was given, so a forgotten Where cannot turn
// into a change of the whole table. AllRows() is the explicit way to ask for that.
TEST(SqlBuild, UpdateWithoutAConditionIsRefusedUnlessEveryRowIsMeant)
{
    TUpdateSQL u("POSTillMaster");
    u.Set("Status", vt_Text("C"));
    EXPECT_THROW(u.Text(), std::logic_error);
    u.AllRows();
    EXPECT_EQ(u.Text(), "UPDATE POSTillMaster SET Status = 'C'");
    // The other half of the rule: a condition alone is not enough, an update with no column to set
    // is refused too.
    TUpdateSQL nothing("POSTillMaster");
    nothing.Where("RecID", vt_Integer(1));
    EXPECT_THROW(nothing.Text(), std::logic_error);
}

// One list of Add calls serves both forms, so the column list and the values stay in step
// whichever text is asked for.
TEST(SqlBuild, InsertFormsShareColumnsAndValues)
{
    TInsertSQL s("systillcontrol");
    s.Add("pcname", vt_Text("PC1"));
    s.Add("dbversion", vt_Text("2.1"));
    EXPECT_EQ(s.Text(), "INSERT INTO systillcontrol ( pcname, dbversion ) VALUES ( 'PC1','2.1')");
    // This SELECT has no FROM. It yields its one row when the condition holds and none otherwise,
    // which makes the insert conditional.
    EXPECT_EQ(s.SelectText("NOT EXISTS (SELECT 1 FROM upd)"),
              "INSERT INTO systillcontrol ( pcname, dbversion ) SELECT 'PC1','2.1' WHERE NOT EXISTS (SELECT 1 FROM upd)");
    // The second constructor argument replaces the ", " between the column names. The values are
    // joined by a bare comma in either case, as both expected texts show.
    TInsertSQL tight("SVRTrig", ",");
    tight.Add("Status", vt_Text("0"));
    tight.Add("CO", vt_Text("01"));
    EXPECT_EQ(tight.Text(), "INSERT INTO SVRTrig ( Status,CO ) VALUES ( '0','01')");
}

// Add puts the value into the text as it is given. An SQL expression over the source table
// therefore works beside a quoted literal, and quoting is up to the vt_ functions. The caller's
// text must bring its own FROM.
TEST(SqlBuild, InsertFromAQueryTakesExpressions)
{
    TInsertSQL s("tmp_x_1");
    s.Add("VoucherNo", "COALESCE(T0.VoucherNo, '')");
    s.Add("Quantity", vt_Amount(0));
    EXPECT_EQ(s.SelectFromText("FROM POSVouchers T0 WHERE T0.CO = '01'"),
              "INSERT INTO tmp_x_1 ( VoucherNo, Quantity ) SELECT COALESCE(T0.VoucherNo, ''), '0' FROM POSVouchers T0"
              " WHERE T0.CO = '01'");
}

// ---- the source check

// The statements of a C++ text that write SQL by hand: an INSERT INTO or
// UPDATE in a string literal of a statement that also joins values into it
// (+, .arg, join, sql_Quote). Answers "line: statement start" per finding.
QStringList handJoinedWrites(const QString& text)
{
    // The \x01 is the mark left at the end of each literal. In "UPDATE " + table + " SET ..." the
    // collected text reads UPDATE, mark, SET, so an update whose table name is joined in is found
    // as well. Requiring SET keeps captions such as "Update " from matching.
    static const QRegularExpression keyword(
        QStringLiteral("\\b(INSERT\\s+INTO|UPDATE\\s+([\\w.]+|\\x01)\\s*SET\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // Searched in the code with its literals blanked out, so a plus sign inside an SQL text does
    // not count. Streaming with << is not taken as a join.
    static const QRegularExpression joins(QStringLiteral("\\+|\\.arg\\s*\\(|\\bjoin\\s*\\(|\\bsql_Quote\\b"));
    QStringList found;
    // The statement is split in two while it is read: code gets everything outside the quotes,
    // literals gets the double-quoted texts.
    QString code, literals;
    int line = 1, startLine = 1;
    // Both patterns must hit within the same statement. The two buffers are emptied afterwards, or
    // a join in the next statement would be held against this one.
    auto endStatement = [&] {
        if (keyword.match(literals).hasMatch() && joins.match(code).hasMatch())
            found << QString::number(startLine) + ": " + code.simplified().left(60);
        code.clear();
        literals.clear();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '\n')
            ++line;
        // The start line moves along until the statement has its first character that is not
        // blank, then stays. A finding thus names the line where the statement begins, even when
        // the SQL is further down.
        if (code.trimmed().isEmpty() && literals.isEmpty())
            startLine = line;
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
            // Steps back so that the loop's own increment lands on the newline, which is then
            // counted above.
            --i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            // Newlines inside a block comment are counted here, because the outer loop does not
            // see them. The step after this loop moves to the closing slash.
            for (i += 2; i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n')
                    ++line;
            ++i;
        } else if (c == '"' || c == '\'') {
            QString piece;
            for (++i; i < n && text[i] != c; ++i) {
                // Takes the backslash together with the character after it, so an escaped quote
                // does not end the literal.
                if (text[i] == '\\' && i + 1 < n)
                    piece += text[i++];
                piece += text[i];
            }
            // Character literals are left out of the SQL text. The mark also keeps two
            // neighbouring literals apart.
            if (c == '"')
                literals += piece + QChar(1);
            // An empty pair of quotes stands in for the literal, so a semicolon, brace or plus
            // sign inside it neither ends the statement nor counts as a join.
            code += QStringLiteral(" \"\" ");
        } else if (c == ';' || c == '{' || c == '}') {
            // Braces end a statement too, so the head of a function or block is not judged
            // together with the first statement inside it.
            endStatement();
        } else {
            code += c;
        }
    }
    // The text may end without a semicolon or brace, and what was collected until then still has
    // to be judged.
    endStatement();
    return found;
}

// The last five cases mark the limits: an insert that is only streamed, the builder itself, a join
// inside a comment, a caption starting with Update, and a builder's text wrapped in a DO block,
// where no literal holds the keywords.
TEST(SqlBuild, TheSourceCheckFindsHandJoinedWrites)
{
    const struct {
        const char* code;
        bool flagged;
    } cases[] = {
        {"sg_AddSQL(\"UPDATE SYSAP SET APActive = \" + sql_Quote(\"Y\"), \"NEW\");", true},
        {"sg_AddSQL(\"UPDATE \" + table + \" SET Status = '0'\", \"NEW\");", true},
        {"q.SQL << \"insert into t (a) \"\n  \"VALUES (\" + v + \")\";", true},
        {"x = QString(\"INSERT INTO %1 VALUES (%2)\").arg(t, v);", true},
        {"x = \"INSERT INTO t ( \" + cols.join(',') + \" ) VALUES ( \" + vals.join(',') + \")\";", true},
        {"q.SQL << \"INSERT INTO SYSSaveGrids (CO) VALUES ($1)\" << \" DO UPDATE SET a = EXCLUDED.a\";", false},
        {"TUpdateSQL u(\"SYSAP\"); u.Set(\"APActive\", vt_Text(\"Y\")); sg_AddSQL(u.Text(), \"NEW\");", false},
        {"// sg_AddSQL(\"UPDATE t SET a = \" + v);\nint a = b + 1;", false},
        {"caption = \"Update \" + name; q.SQL << \"AND CashupDate = \" + sql_Quote(d);", false},
        {"sg_AddSQL(\"DO $q$ BEGIN \" + u.Text() + \"; END $q$\", \"NEW\");", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!handJoinedWrites(QString::fromUtf8(c.code)).isEmpty(), c.flagged);
    }
}

TEST(SqlBuild, NoUnitJoinsAnInsertOrUpdateByHand)
{
    const QString root = tst_SourcePath(QStringLiteral("src"));
    // The builders themselves are the one place that writes these keywords.
    const QString builders = QStringLiteral("core/SysSQLBuild.cpp");
    QStringList findings;
    int files = 0;
    // Walks all subfolders, so a new source file with one of these endings is checked without
    // being listed anywhere.
    QDirIterator it(root, {"*.cpp", "*.h", "*.inc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(builders))
            continue;
        QFile f(path);
        // An unreadable file ends the test at once instead of being passed over as if it had no
        // findings.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const QString& finding : handJoinedWrites(QString::fromUtf8(f.readAll())))
            findings << path.mid(root.size() + 1) + ":" + finding;
    }
    // With a wrong root the walk would find nothing and the test would pass without having checked
    // anything. The lower bound turns that into a failure.
    EXPECT_GT(files, 50) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(findings.isEmpty()) << "use TInsertSQL / TUpdateSQL (SysSQLBuild.h):\n"
                                    << findings.join('\n').toStdString();
}


// Where a unit reaches the database library itself instead of the data
// layer: its header, its names, or the raw connection under a data module.
QStringList databaseLibraryUses(const QString& code)
{
    // The include pattern accepts both angle brackets and quotes. Raw() counts only when called
    // with a dot and no arguments.
    static const QRegularExpression use(QStringLiteral(R"((#\s*include\s*[<"]pqxx/|\bpqxx::|\.Raw\(\)))"));
    QStringList found;
    const QStringList lines = code.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Only lines that begin with // are skipped. A mention in a comment behind code on the
        // same line is still reported.
        if (line.startsWith(QLatin1String("//")))
            continue;
        if (use.match(line).hasMatch())
            found << QString::number(i + 1) + ": " + line;
    }
    return found;
}

// Passing qData->Corvane on to the data layer is allowed, taking .Raw() from it is not. The
// comment case names pqxx::work and still passes because its line starts with the slashes.
TEST(SqlBuild, DatabaseLibraryUsesAreFound)
{
    const struct {
        const char* code;
        bool flagged;
    } cases[] = {
        {"#include <pqxx/pqxx>", true},
        {"#include \"pqxx/result\"", true},
        {"pqxx::work tx(qData->Corvane.Raw());", true},
        {"void f(const pqxx::result& r);", true},
        {"TUnitOfWork uow(qData->Corvane);", false},
        {"// a pqxx::work of our own would skip the settling of COMMIT", false},
        {"const TRows r = uow_Read(qData->Corvane, sql, {xCO});", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!databaseLibraryUses(QString::fromUtf8(c.code)).isEmpty(), c.flagged);
    }
}

// One road to the database: only the core's data layer holds the library,
// so every write goes through its unit of work and runners.
TEST(SqlBuild, OnlyTheCoreReachesTheDatabaseLibrary)
{
    const QString root = tst_SourcePath(QStringLiteral("src"));
    QStringList findings;
    int files = 0;
    QDirIterator it(root, {"*.cpp", "*.h", "*.inc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        // The slash belongs to the prefix: without it a folder whose name merely starts with core
        // would be exempt too.
        if (relative.startsWith(QLatin1String("core/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // Counted after the skip, so the bound below must be met by files outside core alone.
        ++files;
        for (const QString& finding : databaseLibraryUses(QString::fromUtf8(f.readAll())))
            findings << relative + ":" + finding;
    }
    EXPECT_GT(files, 50) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(findings.isEmpty()) << "use TUnitOfWork, uow_Read or the runners (core SysUnitOfWork.h, DataQuery.h):\n"
                                    << findings.join('\n').toStdString();
}

} // namespace

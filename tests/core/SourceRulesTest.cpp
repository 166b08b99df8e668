// The house rules over the sources that the compiler does not enforce:
// widgets only in screens and the core's named UI units, SQL text only in
// rules units. Each check keeps the list of the units not yet moved; a unit
// that is moved leaves its list, and a list entry that no longer breaks the
// rule fails the check too, so a list never outlives its reason.
#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The units under src/ (path relative to src/) and their text.
QList<QPair<QString, QString>> sourceUnits()
{
    const QString root = tst_SourcePath(QStringLiteral("src"));
    QList<QPair<QString, QString>> units;
    QDirIterator it(root, {"*.cpp", "*.h", "*.inc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            units.append({path.mid(root.size() + 1), QString::fromUtf8(f.readAll())});
    }
    std::sort(units.begin(), units.end());
    return units;
}

bool isScreen(const QString& relative) { return relative.contains(QLatin1String("/forms/")); }

// Checks every unit that is not a screen (wantScreens false) or every
// screen (true) with `breaks`, against the list of units allowed to break
// the rule for now. Answers what should not be there and what the list
// holds in vain.
QStringList judge(bool wantScreens, const QSet<QString>& allowed,
                  const std::function<QStringList(const QString&)>& breaks)
{
    QStringList faults;
    QSet<QString> stillNeeded;
    int files = 0;
    for (const auto& [relative, text] : sourceUnits()) {
        if (isScreen(relative) != wantScreens)
            continue;
        ++files;
        const QStringList found = breaks(text);
        if (found.isEmpty())
            continue;
        if (allowed.contains(relative)) {
            stillNeeded.insert(relative);
            continue;
        }
        for (const QString& f : found)
            faults << relative + ":" + f;
    }
    if (files < 20)
        faults << QStringLiteral("the sources were not found under %1").arg(tst_SourcePath("src"));
    for (const QString& a : allowed)
        if (!stillNeeded.contains(a))
            faults << a + ": listed, but keeps the rule now; take it off the list";
    return faults;
}

// ---- widgets --------------------------------------------------------------

// The headers of the QtWidgets module, by the names an include uses.
QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString& name : dir.entryList(QDir::Files))
        names.insert(name);
    return names;
}

QStringList widgetIncludes(const QString& code, const QSet<QString>& headers)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (auto m = include.globalMatch(code); m.hasNext();) {
        const QString name = m.next().captured(1);
        if (name.startsWith(QLatin1String("QtWidgets")) || headers.contains(name))
            found << name;
    }
    return found;
}

TEST(SourceRules, WidgetIncludesAreFound)
{
    const QSet<QString> headers = widgetHeaders();
    ASSERT_TRUE(headers.contains("QWidget")) << "QtWidgets headers not found";
    const struct {
        const char* code;
        bool flagged;
    } cases[] = {
        {"#include <QDialog>", true},
        {"  #  include <QtWidgets/QLabel>", true},
        {"#include <QtWidgets>", true},
        {"#include <qpushbutton.h>", true},
        {"#include <QString>\n#include <QImage>\n#include \"SysGrid.h\"", false},
        {"// #include <QDialog> is for screens", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!widgetIncludes(QString::fromUtf8(c.code), headers).isEmpty(), c.flagged);
    }
}

// Widgets belong to screens (forms/) and to the core's UI units: the main
// window, the dialogs and their seam, the grid, the screen base and its
// parts. Rules units, slips, reports and the platform are widget-free.
TEST(SourceRules, NoWidgetsOutsideScreensAndTheCoreUiUnits)
{
    const QSet<QString> coreUi = {
        "core/SysApplication.h",  "core/SysDialogBox.cpp",      "core/SysDialogBox.h",
        "core/SysDialogs.cpp",    "core/SysFormParts.cpp",      "core/SysFormParts.h",
        "core/SysFormWidgets.cpp", "core/SysFormWidgets.h",     "core/SysFrozenTable.cpp",
        "core/SysFuncCorvane.cpp", "core/SysFuncGlobalDialogs.cpp", "core/SysGrid.cpp",
        "core/SysGrid.h",         "core/SysGridFilter.cpp",     "core/SysGridFilter.h",
        "core/SysGridFind.cpp",   "core/SysGridFind.h",         "core/SysGridSideBar.cpp",
        "core/SysGridSideBar.h",  "core/SysGuard.cpp",          "core/SysLoadCommon.cpp",
        "core/SysLoadData.cpp",   "core/SysMDI.cpp",            "core/SysMessages.cpp",
        "core/SysScreen.cpp",     "core/SysScreen.h",           "core/SysStatusBar.cpp",
        "core/SysStatusBar.h",
    };
    // Screens and screen helpers that still live beside the rules units.
    const QSet<QString> notYetMoved = {
        "analysis/SysAnaScreens.cpp", "analysis/SysAnaTable.cpp",  "documents/SysSTK.cpp",
        "login/SysLogInForms.cpp",    "login/SysOTLTrigStats.cpp", "printing/REP000.cpp",
        "printing/REP000.h",          "printing/REP000A.cpp",      "printing/REP000A.h",
        "printing/REP999.cpp",        "printing/REP999.h",         "printing/SysReportPreview.cpp",
        "printing/SysReportPreview.h",
    };
    const QSet<QString> headers = widgetHeaders();
    ASSERT_FALSE(headers.isEmpty());
    const QStringList faults = judge(false, coreUi + notYetMoved,
                                     [&](const QString& code) { return widgetIncludes(code, headers); });
    EXPECT_TRUE(faults.isEmpty()) << "widgets belong to screens (forms/):\n" << faults.join('\n').toStdString();
}

// ---- SQL text in screens --------------------------------------------------

// The string literals of a unit that hold SQL: a statement's keyword or a
// clause of one, as the data layer's statements are written (upper case).
QStringList sqlLiterals(const QString& code)
{
    static const QRegularExpression sql(QStringLiteral(
        R"(\b(SELECT|INSERT\s+INTO|UPDATE\s+\w+\s+SET|DELETE\s+FROM|FROM\s+\w+|WHERE|ORDER\s+BY|GROUP\s+BY|JOIN)\b)"));
    QStringList found;
    const int n = code.size();
    int line = 1;
    for (int i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            while (i + 1 < n && code[i + 1] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            for (i += 2; i + 1 < n && !(code[i] == '*' && code[i + 1] == '/'); ++i)
                if (code[i] == '\n')
                    ++line;
            ++i;
        } else if (c == '\'') {
            for (++i; i < n && code[i] != '\''; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (c == '"') {
            QString literal;
            for (++i; i < n && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < n)
                    literal += code[i++];
                literal += code[i];
            }
            if (sql.match(literal).hasMatch())
                found << QString::number(line) + ": \"" + literal + "\"";
        }
    }
    return found;
}

TEST(SourceRules, SqlTextIsFound)
{
    const struct {
        const char* code;
        bool flagged;
    } cases[] = {
        {"q.SQL << \"SELECT Name FROM POSTillMst\";", true},
        {"q.SQL << \"SELECT Name\" << \" FROM POSTillMst\";", true},
        {"sg_AddSQL(\"DELETE FROM SysGridFilter WHERE RecID = \" + id, \"NEW\");", true},
        {"s = \" WHERE CO = \" + sql_Quote(xCO);", true},
        {"s = \"UPDATE POSTills SET Status = '0'\";", true},
        {"lbl->setText(\"Select the till to update\");", false},
        {"// q.SQL << \"SELECT * FROM t\";\nint a = 1;", false},
        {"/* SELECT a FROM t */ x = \"Where to\";", false},
        {"c = '\"'; s = \"Deleted from the list\";", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!sqlLiterals(QString::fromUtf8(c.code)).isEmpty(), c.flagged);
    }
}

// Screens ask and show; the SQL they run lives in their rules units.
TEST(SourceRules, NoSqlTextInScreens)
{
    // Screens that still hold their SQL.
    const QSet<QString> notYetMoved = {
        "analysis/forms/POS022.cpp",
        "analysis/forms/POS050A.cpp",
        "analysis/forms/POS050B.cpp",
        "analysis/forms/POS050E.cpp",
        "analysis/forms/POS311.cpp",
        "analysis/forms/STK124.cpp",
        "analysis/forms/STK124A.cpp",
        "analysis/forms/STK124B.cpp",
        "cashoffice/forms/COF060.cpp",
        "cashoffice/forms/COF070A.cpp",
        "cashoffice/forms/COF220Utilities.cpp",
        "core/forms/CMN010.cpp",
        "core/forms/QOR150.cpp",
        "core/forms/QOR710.cpp",
        "documents/forms/QOR001.cpp",
        "documents/forms/QOR002.cpp",
        "documents/forms/QOR010.cpp",
        "documents/forms/QOR021.cpp",
        "printing/forms/QOR033.cpp",
        "printing/forms/QOR034.cpp",
    };
    const QStringList faults = judge(true, notYetMoved, sqlLiterals);
    EXPECT_TRUE(faults.isEmpty()) << "a screen asks its rules unit; SQL text lives there:\n"
                                  << faults.join('\n').toStdString();
}

} // namespace

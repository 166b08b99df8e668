// The workstation settings file, the session file and the INI unit beneath them.
#include "IniFile.h"
#include "SysFuncGlobal.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Runs the settings loader, the session functions and TIniFile against real files in temporary
// folders. SetUp points the program at a home folder and a common folder, a test writes a settings
// file there, loads it, and then checks the global x variables the load fills. GoogleTest builds a
// new fixture for each test, so no file carries over, but the globals live outside the fixture.
// The plain TIniFile tests further down use a folder of their own and no globals.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables have to be set before sg_InitSystem, because the tests expect its work
        // folders under home and the settings file under common.
        qputenv("CORVANE_HOME", home.path().toUtf8());
        qputenv("CORVANE_COMMON_FILES", common.path().toUtf8());
        sg_InitSystem();
    }
    void writeSettings(const QString& text)
    {
        // QFile does not create folders, so without mkpath the open below would fail. An existing
        // folder is no error.
        QDir().mkpath(common.path() + "/MSHelp16");
        QFile f(common.path() + "/MSHelp16/MSHelp16.cnf");
        // A failed ASSERT here leaves this helper, not the test. The test then stops at its own
        // ASSERT on the load. The file is flushed and closed when f goes out of scope, before the
        // load reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QTemporaryDir home, common;
};

TEST_F(Settings, MissingFileAnswersFalseAndKeepsStartValues)
{
    // A missing file is an answer, not an exception, and the start values stay: xSysFormat is "0"
    // here, while a file that lacks the key gives "A".
    EXPECT_FALSE(sg_LoadWorkstationSettings());
    EXPECT_EQ(xSessionName, "Default");
    EXPECT_EQ(xSysFormat, "0");
    EXPECT_EQ(plat::SettingsFilePath(), common.path() + "/MSHelp16/MSHelp16.cnf");
}

TEST_F(Settings, MissingKeysTakeTheirDefaults)
{
    writeSettings("[Till]\nCompany=01\nBranch=02\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    // The table holds pointers to the globals, so the values are compared as they stand after the
    // load.
    const struct {
        const QString* value;
        const char* expected;
    } cases[] = {
        {&xSysFormat, "A"},        {&xCommonOnAzure, "N"},   {&xStandAloneTill, "Y"}, {&xAllowDBConnect, "N"},
        {&xFixIP, "N"},            {&xScaleBaudRate, "9600"}, {&xScaleDataBits, "8"},  {&xScaleStopBits, "1"},
        {&xScaleParity, "None"},   {&xScaleMachine, "Others"}, {&xCardDeviceType, "M"}, {&xDeviceActive, "N"},
        {&xRevmaxActive, "N"},     {&xBDActive, "N"},        {&xCommonHost, ""},      {&xSvrCat, ""},
        {&xDefaultUserPswd, ""},   {&UtlAdminUsers, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(*c.value, QString::fromLatin1(c.expected)) << c.expected;
    // Blank connectors fall back to the company connector.
    EXPECT_EQ(xConnectorCommon, "SQLOLEDB.1");
    EXPECT_EQ(xConnectorLocal, "SQLOLEDB.1");
    EXPECT_EQ(xConnectorTill, "SQLOLEDB.1");
    // Company and branch are joined by a hyphen, 01 and 02 giving 01-02, and the session file name
    // is built on the result.
    EXPECT_EQ(xSessionName, "01-02");
    EXPECT_EQ(sg_SessionFileName(), xEXEPath + "Session/qorSSN-01-02.ini");
}

TEST_F(Settings, ValuesAreReadWithoutRegardToCase)
{
    // The file mixes the case of sections and keys on purpose. The password holds a semicolon and
    // an equals sign, so it comes back whole only if the first equals sign alone splits the line
    // and a semicolon inside a value starts no comment. The blanks around ALL must go before it is
    // compared.
    writeSettings("; workstation 7\n[common]\nHOST = srv,5433\nuser=sa\nPswd=p;w=d@x\\y,z\n"
                  "SvrCat= ALL \n[Local]\nConnector=MSOLEDBSQL\n[HelpDevice]\nBDActive=Y\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    EXPECT_EQ(xCommonHost, "srv,5433");
    EXPECT_EQ(xCommonUser, "sa");
    EXPECT_EQ(xCommonPswd, "p;w=d@x\\y,z") << "values are taken verbatim";
    EXPECT_EQ(xSvrCat, "") << "ALL means no server category";
    EXPECT_EQ(xConnectorLocal, "MSOLEDBSQL");
    // The fallback works for each section by itself: a connector under [Local] does not reach the
    // till.
    EXPECT_EQ(xConnectorTill, "SQLOLEDB.1");
    EXPECT_EQ(xBDActive, "Y") << "the fingerprint switch is found under its key with the trailing blank";
}

TEST_F(Settings, LowerCaseAllIsAServerCategory)
{
    // Names ignore case but this value does not. "ALL" gives an empty category, "all" is kept as a
    // category of its own.
    writeSettings("[Common]\nSvrCat=all\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    EXPECT_EQ(xSvrCat, "all");
}

TEST_F(Settings, SessionFileRoundTrip)
{
    writeSettings("[Till]\nCompany=01\nBranch=02\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    EXPECT_EQ(sg_ReadSession("DBDisplayName"), "") << "never written";
    // The value has an equals sign and a comma in it, and must come back uncut.
    sg_WriteSession("DBDisplayName", "Head Office = Live, 2024");
    sg_WriteSession("POS041", "C:/exports");
    EXPECT_EQ(sg_ReadSession("dbdisplayname"), "Head Office = Live, 2024");
    EXPECT_TRUE(QFile::exists(home.path() + "/Session/qorSSN-01-02.ini"));

    xSessionName = "01-02-ANN";   // the log-in names a new session file
    // The file is chosen from xSessionName at each call, without a reload. No file exists yet for
    // the new name, and that reads as an empty string, like a missing key.
    EXPECT_EQ(sg_ReadSession("DBDisplayName"), "");
    xModCode = "STK";             // another module keeps another section
    xSessionName = "01-02";
    EXPECT_EQ(sg_ReadSession("POS041"), "");
    // The value is found again only when both the session name and the module code are those it
    // was written under.
    xModCode = "POS";
    EXPECT_EQ(sg_ReadSession("POS041"), "C:/exports");
}

TEST_F(Settings, InitSystemMakesTheWorkFoldersAndPrinterCodes)
{
    for (const char* f : {"Temp", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
        EXPECT_TRUE(QDir(xEXEPath + f).exists()) << f;
    EXPECT_EQ(xTempPath, xEXEPath + "Temp/");
    // The combined code ends in the same three bytes as xPrtBoldOn, and the normal code is the
    // same sequence with 00 in place of each 01.
    EXPECT_EQ(xPrtReverseBoldOn, QByteArray::fromHex("1d42011b4501"));
    EXPECT_EQ(xPrtBoldOn, QByteArray::fromHex("1b4501"));
    EXPECT_EQ(xPrtNormal, QByteArray::fromHex("1d42001b4500"));
    EXPECT_EQ(xEXEName, "qorPOS.exe");
    EXPECT_EQ(xConnectorCO, "SQLOLEDB.1");
    // The name depends on the machine that runs the test, so just its upper limit of 20 characters
    // can be checked.
    EXPECT_LE(xComputerName.size(), 20);
}

TEST(IniFile, WritingKeepsCommentsOrderAndOtherSections)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.ini";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("; first line\n[A]\nk1=v1\n# note\nK2 = v2\n\n[B]\nk3=v3\n");
    }
    TIniFile ini(path);
    // Section "a" and key "K1" match [A] and k1, and the line keeps the file's spelling of the key
    // while its value changes.
    EXPECT_TRUE(ini.WriteString("a", "K1", "new"));
    // A new key goes after the last key of its section and before the blank line that divides it
    // from [B]. A new section goes to the end of the file behind a blank line of its own.
    EXPECT_TRUE(ini.WriteString("A", "k4", "four"));
    EXPECT_TRUE(ini.WriteString("C", "k5", "five"));
    // The file is read while ini is still alive, so each WriteString must have reached the disk by
    // itself.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "; first line\n[A]\nk1=new\n# note\nK2 = v2\nk4=four\n\n[B]\nk3=v3\n\n[C]\nk5=five\n");
    // ReadSection answers the key names in file order and in the file's spelling, without the
    // comment line between them.
    EXPECT_EQ(TIniFile(path).ReadSection("a"), (QStringList{"k1", "K2", "k4"}));
}

TEST(IniFile, QuotedValuesAndWindowsFiles)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.ini";
    // Truncate removes the previous case's bytes. The ASSERT inside returns without a value, so
    // the lambda has to stay void.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Outer blanks go first, then one enclosing pair of quotes. A pair needs two characters: a
    // lone quote stays as it is, while two quotes give an empty value. Bytes that are not valid
    // UTF-8, such as E9 followed by a blank, are read as Windows-1252, where 80 is the euro sign.
    const struct {
        const char* name;
        QByteArray line;
        QString value;
    } cases[] = {
        {"quoted", "k=\"Head Office\"", "Head Office"},
        {"quoted with blanks outside", "k =  \" a b \"  ", " a b "},
        {"one quote only", "k=\"open", "\"open"},
        {"quotes inside", "k=a \"b\" c", "a \"b\" c"},
        {"a lone quote", "k=\"", "\""},
        {"empty quotes", "k=\"\"", ""},
        {"UTF-8", "k=Caf\xC3\xA9 \xE2\x82\xAC", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFk=Caf\xC3\xA9", QString::fromUtf8("Caf\xC3\xA9")},
        {"Windows-1252", "k=Caf\xE9 \x80 \x93x\x94", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A byte-order mark goes where editors put it: first in the file.
        const QByteArray bom("\xEF\xBB\xBF");
        // The table marks this case by putting the three bytes before the key. mid(3) takes them
        // off there and they are written before [S], so the section is found only if the reader
        // skips them.
        if (c.line.startsWith(bom))
            write(bom + "[S]\r\n" + c.line.mid(3) + "\r\nnext=1\r\n");
        else
            write("[S]\r\n" + c.line + "\r\nnext=1\r\n");
        TIniFile ini(path);
        // The default "?" tells a missing key from an empty value, which the empty quotes need.
        // The key after it shows that the carriage return and the quotes did not spill into the
        // next line.
        EXPECT_EQ(ini.ReadString("S", "k", "?"), c.value);
        EXPECT_EQ(ini.ReadString("S", "next", "?"), "1");
    }

    // A Windows-1252 file stays one when written: the other programs of
    // the suite read it too.
    write("[S]\nk=Caf\xE9\n");
    // The euro sign comes in as three UTF-8 bytes and must land as the single byte 80. The literal
    // is split before the 5 because a hex escape would otherwise take that digit as its own.
    EXPECT_TRUE(TIniFile(path).WriteString("S", "n", QString::fromUtf8("\xE2\x82\xAC" "5")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[S]\nk=Caf\xE9\nn=\x80" "5\n"));
}

// Whatever a screen writes reads back the same; a value that needs no
// quotes is written as it is, as the suite's other programs expect.
TEST(IniFile, ValuesReadBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.ini";
    // Quotes are added when a value starts or ends with a blank or already stands in a pair of
    // quotes, since reading would strip those. A value of two quotes is written as four, and
    // reading takes off the outer two.
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"C:/exports", "k=C:/exports"},
        {"a \"b\" c", "k=a \"b\" c"},
        {"\"open", "k=\"open"},
        {"\"", "k=\""},
        {"", "k="},
        {"\"Head Office\"", "k=\"\"Head Office\"\""},
        {"\"\"", "k=\"\"\"\""},
        {" lead", "k=\" lead\""},
        {"trail ", "k=\"trail \""},
        {"  ", "k=\"  \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Without the old file the first write has to create the section and the key, and the
        // second replaces the line.
        QFile::remove(path);
        ASSERT_TRUE(TIniFile(path).WriteString("S", "k", c.value));
        ASSERT_TRUE(TIniFile(path).WriteString("S", "k", c.value));   // over a key that exists
        EXPECT_EQ(TIniFile(path).ReadString("S", "k", "?"), QString::fromUtf8(c.value));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[S]\n") + c.line + "\n");
    }
}

// Quoted settings are read bare; what they hold stays data where it goes:
// the session file stays in the session folder, the connection takes the
// password as one value.
TEST_F(Settings, QuotedSettingsAreReadBareAndStayData)
{
    writeSettings("[Common]\nPswd=\"p' host='evil\"\n"
                  "[Till]\nCompany=\"../../..\"\nBranch=\"x/y\\z:\"\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    EXPECT_EQ(xCommonPswd, "p' host='evil");
    EXPECT_EQ(xCO, "../../..");
    EXPECT_EQ(xBranch, "x/y\\z:");
    // Slash, backslash and colon each become an underscore in the file name and the dots stay, so
    // ../../.. turns into .._.._.. as one name part. xCO and xBranch keep the text as read.
    EXPECT_EQ(sg_SessionFileName(), xEXEPath + "Session/qorSSN-.._.._..-x_y_z_.ini");
    sg_WriteSession("POS041", "C:/exports");
    EXPECT_EQ(sg_ReadSession("POS041"), "C:/exports");
    EXPECT_EQ(QDir(home.path() + "/Session").entryList(QDir::Files), QStringList{"qorSSN-.._.._..-x_y_z_.ini"});
    // Inside a quoted value libpq reads a backslash and a quote as a plain quote, so host= within
    // the password does not begin a new keyword.
    EXPECT_EQ(sg_ConnectString("db", "d", "u", xCommonPswd, "", "N"),
              "host='db' dbname='d' user='u' password='p\\' host=\\'evil' connect_timeout='15' "
              "application_name='qorPOS'");
}

TEST(IniFile, LineBreaksCannotMakeKeysOrSections)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.ini";
    TIniFile ini(path);
    // One good entry comes first, so that every refused write below can be shown to leave it
    // untouched.
    ASSERT_TRUE(ini.WriteString("qorPOS", "POS041", "C:/exports"));
    const struct {
        const char* name;
        // Each row would read back as something else. The key a=b, for instance, would come back
        // as key a with the value b=v, and a closing bracket would end the section name early.
        QString section, key, value;
    } refused[] = {
        {"value with LF", "qorPOS", "POS041", "x\n[Other]\nk=v"},
        {"value with CR", "qorPOS", "POS041", "x\rDBDisplayName=evil"},
        {"value with CRLF", "qorPOS", "POS041", "x\r\nk=v"},
        {"key with a line break", "qorPOS", "K\nX", "v"},
        {"key with =", "qorPOS", "a=b", "v"},
        {"section with a line break", "qor\nPOS", "K", "v"},
        {"section with ]", "a]b", "K", "v"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        // A new object reads the file from disk, so the checks do not depend on what ini holds in
        // memory.
        TIniFile again(path);
        EXPECT_EQ(again.ReadSection("qorPOS"), QStringList{"POS041"});
        EXPECT_EQ(again.ReadString("qorPOS", "POS041", ""), "C:/exports");
        EXPECT_FALSE(again.SectionExists("Other"));
    }
}

TEST_F(Settings, ASessionValueWithALineBreakIsNotWritten)
{
    writeSettings("[Till]\nCompany=01\nBranch=02\n");
    ASSERT_TRUE(sg_LoadWorkstationSettings());
    sg_WriteSession("DBDisplayName", "Live");
    // Written as it is, this text would open a [qorPOS] section with a POS041 key. The write is
    // dropped whole: the earlier value stays and POS041 reads empty.
    sg_WriteSession("DBDisplayName", "Live\n[qorPOS]\nPOS041=/etc");
    EXPECT_EQ(sg_ReadSession("DBDisplayName"), "Live");
    EXPECT_EQ(sg_ReadSession("POS041"), "");
}

} // namespace

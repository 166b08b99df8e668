/*
 * Builds a complete program environment for one test and takes it down again. The constructor
 * points the environment variables at private folders, creates the databases, publishes this
 * object's data modules through the qor globals, then writes the settings file and loads it before
 * connecting. Those globals are shared by the whole process, so two environments alive at once
 * would overwrite each other.
 */
#include "TestEnv.h"

#include "SysFuncGlobal.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>

TestEnv::TestEnv(const Options& options)
{
    qputenv("CORVANE_HOME", m_home.path().toUtf8());
    qputenv("CORVANE_COMMON_FILES", m_commonFiles.path().toUtf8());
    common = std::make_unique<testdb::TestDatabase>("common");
    if (options.company)
        company = std::make_unique<testdb::TestDatabase>("company");
    if (options.till)
        till = std::make_unique<testdb::TestDatabase>("till");

    qor::sData = &sData;
    qor::cData = &cData;
    qor::qData = &qData;
    qor::tData = &tData;

    sg_InitSystem();
    writeSettings();
    sg_LoadWorkstationSettings();
    if (options.connect) {
        cData.ConnectDB_Common();
        if (company)
            connectCompany();
    }
}

TestEnv::~TestEnv()
{
    // Sessions are closed while their databases still exist: the database members are declared
    // before the data modules and are therefore destroyed after them.
    tData.CloseDB_TIL();
    qData.CloseDB_QOR();
    qData.CloseDB_Remote();
    cData.CloseDB_Common();
    qor::sData = nullptr;
    qor::cData = nullptr;
    qor::qData = nullptr;
    qor::tData = nullptr;
    qor::xSQLMemo1.Clear();
    qor::xSQLMemo2.Clear();
}

QString TestEnv::settingsPath() const { return plat::SettingsFilePath(); }
QString TestEnv::programDir() const { return plat::ProgramDir(); }

// Replaces the whole file, so extra text from an earlier call is gone. Without a till database the
// [Local] name stays blank.
void TestEnv::writeSettings(const QString& extra)
{
    const auto& s = testdb::server();
    QDir().mkpath(m_commonFiles.path() + "/MSHelp16");
    QFile f(settingsPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString text = QStringLiteral("[System]\nFormat=A\n\n[Common]\nHost=%1,%2\nUser=%3\nPswd=\nDBName=%4\n\n")
                       .arg(s.host, s.port, s.user, common->name());
    text += QStringLiteral("[Local]\nHost=%1,%2\nUser=%3\nPswd=\nDBName=%4\n\n")
                .arg(s.host, s.port, s.user, till ? till->name() : QString());
    text += QStringLiteral("[Till]\nCompany=01\nBranch=01\n\n");
    text += extra;
    f.write(text.toUtf8());
}

void TestEnv::connectCompany()
{
    const auto& s = testdb::server();
    qData.ConnectDB_QOR("PG", s.host + "," + s.port, company->name(), s.user, "", "N");
}

// Needs the company database. Answers 0 when vcSettings has no row.
int TestEnv::loadDemo()
{
    const auto& s = testdb::server();
    common->loadSeed("common.sql",
                     {{"dbhost", company->settingsHost()}, {"dbname", company->name()}, {"dbuser", s.user}, {"dbpswd", ""}});
    company->loadSeed("company.sql");
    return common->count("SELECT RecID FROM vcSettings");
}

#pragma once
// A program environment for one test: private program and common-files
// folders, a workstation settings file pointing at fresh test databases,
// the data modules, and the dialog answerer.
#include "DataSYS.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "DataUTIL.h"
#include "DialogAnswerer.h"
#include "TestDb.h"

#include <QTemporaryDir>
#include <memory>

class TestEnv {
public:
    struct Options {
        bool company = true;
        bool till = true;
        bool connect = true;   // connect the common and company databases
    };
    TestEnv() : TestEnv(Options{}) {}
    explicit TestEnv(const Options& options);
    ~TestEnv();

    // Writes the workstation settings file; extra text is appended as is.
    void writeSettings(const QString& extra = QString());
    QString settingsPath() const;
    QString programDir() const;

    // Loads the demo seeds: the common database's entry pointing at the
    // company test database, and the demo company. Answers the entry's
    // number (vcSettings.RecID).
    int loadDemo();

    // Connects the company module to the company test database.
    void connectCompany();

    std::unique_ptr<testdb::TestDatabase> common, company, till;
    TDialogAnswerer dialogs;
    TsData sData;
    TcData cData;
    TqData qData;
    TtData tData;

private:
    QTemporaryDir m_home, m_commonFiles;
};

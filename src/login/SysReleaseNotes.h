#pragma once
// The release notes' refresh from the suite's cloud control database: the
// published releases of this program's suite, each release upserted on
// (Suite, ReleaseID) and each ticket on (Suite, ReleaseID, TaskID), each
// statement in a run of its own; pictures and documents of more than 100
// bytes are copied as bound values.
#include <QString>

namespace qor {
// This installation's customer number; 0 when unknown. The log-in sequence
// reads it from the workstation settings (rn_ReadCustomerID).
extern int xCustomerID;
} // namespace qor

// The workstation settings' [System] CustomerID: a whole number, 0 when
// the key is missing or holds anything else.
int rn_ReadCustomerID();

struct TCloudSettings {
    QString Connector, Host, User, Password;
    QString Database = QStringLiteral("CorvaneControl");
};

struct TReleaseRefresh {
    bool Connected = false;   // false: the cloud could not be reached (reason in Error)
    int Releases = 0;         // releases read from the cloud
    int Statements = 0;       // statement runs on the common database
    int Failed = 0;           // runs the common database refused
    QString Error;
};

// The cloud settings of the common database's control row "CLOUDSVR";
// empty when there is none. Raises on a failed read.
TCloudSettings rn_CloudSettings();

// Connects the remote connection with the settings, copies the releases
// and closes the connection again.
TReleaseRefresh rn_RefreshFromCloud(const TCloudSettings& settings);

// The closing message of a refresh.
QString rn_RefreshMessage(const TReleaseRefresh& r);

#pragma once
// The common control database module.
#include "DataQuery.h"

class TcData {
public:
    TcData();

    TDBConnection CorvaneCommon{QStringLiteral("CorvaneCommon")};

    TQuery vcUpdSQL{QStringLiteral("vcUpdSQL"), &CorvaneCommon};
    TQuery vcLoadQuery1{QStringLiteral("vcLoadQuery1"), &CorvaneCommon};
    TQuery vcQuery1{QStringLiteral("vcQuery1"), &CorvaneCommon};
    TQuery vcQuery2{QStringLiteral("vcQuery2"), &CorvaneCommon};
    TQuery vcQuery3{QStringLiteral("vcQuery3"), &CorvaneCommon};
    TQuery qryServices{QStringLiteral("qryServices"), &CorvaneCommon};
    TQuery vcImages{QStringLiteral("vcImages"), &CorvaneCommon};
    TQuery vcUpdTemplate{QStringLiteral("vcUpdTemplate"), &CorvaneCommon};

    // (Re)connects from the "Common" values of the workstation settings.
    // A failure raises EDatabaseError with the module's connection text.
    bool ConnectDB_Common();
    void CloseDB_Common();
    void Close_Query_Common();

    // Runs the SQL batch in one transaction; reports nothing on failure.
    bool cmn_ExecSQL();
};

namespace qor {
extern TcData* cData;
}

// The refusal of a log-in when the installation's time zone (setting
// vcInstallSettings "TimeZone"), in which every business date is read, is
// one the database server does not know; it names the setting. "" when the
// zone is known or blank. A failed read shows the error screen and is a
// refusal too, naming the table; nothing is raised.
QString cmn_TimeZoneRefusal();

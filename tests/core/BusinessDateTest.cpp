// The business date: corvane_server_date() answers the date in the
// installation's time zone (a setting of the common database, the server's
// own zone when blank), whatever time zone the workstation's session runs
// with.
#include "TestDb.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

namespace {

// One value of a query on a session of its own with the given TimeZone.
QString inZone(const testdb::TestDatabase& db, const QString& sessionZone, const QString& sql)
{
    pqxx::connection c((db.conninfo() + " options='-c TimeZone=" + sessionZone + "'").toStdString());
    pqxx::nontransaction tx(c);
    return QString::fromUtf8(tx.exec(sql.toStdString())[0][0].c_str());
}

TEST(BusinessDate, FollowsTheInstallationNotTheSession)
{
    testdb::TestDatabase common("common");
    // Two sessions 26 hours apart: their own dates always differ.
    const QString east = QStringLiteral("Pacific/Kiritimati"), west = QStringLiteral("Etc/GMT+12");
    const struct {
        const char* installation;   // the setting; "" the server's own zone
        const char* expectedZone;   // where the expected date is taken
    } cases[] = {
        {"", nullptr},
        {"Pacific/Kiritimati", "Pacific/Kiritimati"},
        {"Etc/GMT+12", "Etc/GMT+12"},
        {"  Pacific/Kiritimati ", "Pacific/Kiritimati"},   // trimmed as the zone check trims it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.installation);
        common.exec(QStringLiteral("UPDATE vcInstallSettings SET SetValue = '%1' WHERE SetKey = 'TimeZone'")
                        .arg(QString::fromLatin1(k.installation)));
        const QString zone = k.expectedZone ? QStringLiteral("'%1'").arg(QString::fromLatin1(k.expectedZone))
                                            : QStringLiteral("current_setting('log_timezone')");
        const QString expected =
            common.scalar("SELECT to_char((now() AT TIME ZONE " + zone + ")::date, 'YYYY/MM/DD')");
        for (const QString& session : {east, west}) {
            SCOPED_TRACE(session.toStdString());
            EXPECT_EQ(inZone(common, session, "SELECT corvane_server_date()"), expected);
        }
    }
}

TEST(BusinessDate, AZoneTheServerDoesNotKnowIsNamed)
{
    testdb::TestDatabase common("common");
    const struct {
        const char* setting;
        const char* unknown;   // what corvane_unknown_time_zone() answers; "" for NULL
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"Africa/Johannesburg", ""},
        {"Etc/GMT+12", ""},
        {"UTC", ""},
        {"Mars/Olympus", "Mars/Olympus"},
        {" Africa/Jo'burg ", "Africa/Jo'burg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        common.exec(QStringLiteral("UPDATE vcInstallSettings SET SetValue = '%1' WHERE SetKey = 'TimeZone'")
                        .arg(QString::fromLatin1(c.setting).replace("'", "''")));
        EXPECT_EQ(common.scalar("SELECT COALESCE(corvane_unknown_time_zone(), '')"), c.unknown);
    }
}

} // namespace

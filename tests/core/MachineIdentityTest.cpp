// Machine identity: what the workstation tells about itself, the fallbacks,
// the program-wide values the start-up fills, and the running-program look-up.
#include "DialogAnswerer.h"
#include "SysFuncGlobal.h"
#include "SysMachine.h"
#include "platform/Platform.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qor;

namespace {

// Constructing one puts it in as the program's plat::Machine and destroying it sets nullptr, not
// the machine that was there before, so two must not overlap. The smc_ calls read the public
// fields through the overrides, so a test can change a field between two calls and see the next
// answer follow it.
class FakeMachine : public plat::Machine {
public:
    FakeMachine() { plat::SetMachine(this); }
    ~FakeMachine() override { plat::SetMachine(nullptr); }

    QString host = "WS-01";
    QString user = "cashier";
    QList<QByteArray> adapters;
    QStringList addresses;
    bool volumeReadable = true;
    quint32 volume = 0;
    QString version = "1.0.0";

    QString hostName() const override { return host; }
    QString userName() const override { return user; }
    QList<QByteArray> hardwareAddresses() const override { return adapters; }
    QStringList ipv4Addresses() const override { return addresses; }
    // The value is written even when false is returned. A caller that ignored the result would
    // format the stale number, which is how the unreadable-volume check below can fail.
    bool rootVolumeSerial(quint32* serial) const override
    {
        *serial = volume;
        return volumeReadable;
    }
    QString programVersion() const override { return version; }
};

// Environment variables set for one test.
class EnvVar {
public:
    // The initialisers read the old state before the body overwrites it. m_had is needed because
    // qgetenv gives an empty array both for an unset variable and for one set to nothing.
    EnvVar(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not copied, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(MachineIdentity, AnswersAndFallbacks)
{
    TDialogAnswerer answerer;
    FakeMachine m;

    // The name is cut to 20 characters, so the last one kept is T.
    m.host = "ABCDEFGHIJKLMNOPQRSTUVWX";   // 24 characters
    EXPECT_EQ(smc_GetComputerName(), "ABCDEFGHIJKLMNOPQRST");

    // The adapter list is still empty here. The fallback text differs from the one
    // smc_GetAdapterMAC gives for an index past the end.
    EXPECT_EQ(smc_GetMACAddress(), "MACAddress Not Found");
    m.adapters = {QByteArray::fromHex("0a1b2c3d4e5f"), QByteArray::fromHex("001122334455")};
    EXPECT_EQ(smc_GetMACAddress(), "0A-1B-2C-3D-4E-5F");
    // The index counts from 0: with two adapters 1 is the second and 2 is already out of range.
    EXPECT_EQ(smc_GetAdapterMAC(1), "00-11-22-33-44-55");
    EXPECT_EQ(smc_GetAdapterMAC(2), "Mac NOT Found");

    struct IpCase {
        QStringList addresses;
        const char* expected;
    };
    // With two ordinary addresses the second is expected. Loopback ones are passed over even when
    // they come last, and a list with nothing else gives an empty string.
    const IpCase ips[] = {
        {{"10.0.0.5", "192.168.1.7"}, "192.168.1.7"},
        {{"10.0.0.5", "127.0.0.1"}, "10.0.0.5"},
        {{"127.0.0.1", "127.0.1.1"}, ""},
        {{}, ""},
    };
    for (const IpCase& c : ips) {
        m.addresses = c.addresses;
        EXPECT_EQ(smc_GetIPAddress(), c.expected) << qPrintable(c.addresses.join(','));
    }

    m.volume = 0x1234ABCD;
    EXPECT_EQ(smc_GetVolumeSerial(), "1234ABCD");
    // A small number proves the padding: F0E must still come out as eight digits.
    m.volume = 0x00000F0E;
    EXPECT_EQ(smc_GetVolumeSerial(), "00000F0E");
    m.volumeReadable = false;
    EXPECT_EQ(smc_GetVolumeSerial(), "");

    struct VersionCase {
        const char* version;
        const char* expected;
    };
    const VersionCase versions[] = {{"14.5.3.120", "14.05.03"}, {"1.0.0", "1.00.00"}, {"2.10.11", "2.10.11"}};
    for (const VersionCase& c : versions) {
        m.version = c.version;
        EXPECT_EQ(smc_GetEXEVersion(), c.expected) << c.version;
    }
    // No readable version raised a message, so the single one counted below belongs to the empty
    // version.
    EXPECT_EQ(answerer.shown.size(), 0);
    m.version = "";
    EXPECT_EQ(smc_GetEXEVersion(), "0.0.0");
    ASSERT_EQ(answerer.count("MESSAGEBOX"), 1);
    EXPECT_EQ(answerer.last().field("xMessage"), "Get Program Version FAILED");
    EXPECT_EQ(answerer.last().field("Icon"), "ERROR");
}

TEST(MachineIdentity, StartUpFillsTheWorkstationValues)
{
    TDialogAnswerer answerer;
    QTemporaryDir home;
    // Declared after the directory, so the variable is put back before the directory is removed.
    EnvVar env("CORVANE_HOME", home.path());
    FakeMachine m;
    // Also 24 characters, so the global must hold the shortened name.
    m.host = "BACKOFFICE-WORKSTATION-7";
    m.user = "mary";
    m.adapters = {QByteArray::fromHex("a0b1c2d3e4f5")};
    m.addresses = {"127.0.0.1", "10.1.2.3"};
    m.volume = 0xCAFE0001;
    m.version = "3.2.1";

    // The fake's fields must be set before this call, which copies the answers into the globals
    // checked below.
    sg_InitSystem();
    EXPECT_EQ(xComputerName, "BACKOFFICE-WORKSTATI");
    EXPECT_EQ(xWinUserName, "mary");
    EXPECT_EQ(xMACAddress, "A0-B1-C2-D3-E4-F5");
    EXPECT_EQ(xIPAddress, "10.1.2.3");
    EXPECT_EQ(xVolumeSerial, "CAFE0001");
    EXPECT_EQ(xEXEVersion, "3.02.01");
    EXPECT_EQ(answerer.shown.size(), 0);
}

TEST(MachineIdentity, RealWorkstationGivesUsableValues)
{
    // No FakeMachine is made here, so the answers depend on the computer running the test and just
    // their shape is checked.
    TDialogAnswerer answerer;
    // The version comes from the build and is always readable.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d\\d\\.\\d\\d$").match(smc_GetEXEVersion()).hasMatch());
    EXPECT_EQ(answerer.shown.size(), 0);
    const QString name = smc_GetComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 20);
    EXPECT_FALSE(smc_GetIPAddress().startsWith("127."));
    const QString mac = smc_GetMACAddress();
    EXPECT_TRUE(mac == "MACAddress Not Found" ||
                QRegularExpression("^[0-9A-F]{2}(-[0-9A-F]{2})+$").match(mac).hasMatch())
        << qPrintable(mac);
    const QString serial = smc_GetVolumeSerial();
    EXPECT_TRUE(serial.isEmpty() || QRegularExpression("^[0-9A-F]{8}$").match(serial).hasMatch());
}

TEST(MachineIdentity, RunningProgramsAreFoundByTitleWithoutRegardToCase)
{
    QTemporaryDir runtime;
    EnvVar env("XDG_RUNTIME_DIR", runtime.path());
    const qint64 me = ::getpid();

    plat::AnnounceAppWindow("CORVANE : Stock Control");
    EXPECT_EQ(smc_FindRunningApp("corvane : stock CONTROL"), QString::number(me));
    // Both %1 marks take the same process id, so an entry reads title[id]{id}.
    EXPECT_EQ(xWindowList, QStringList{QString("CORVANE : Stock Control[%1]{%1}").arg(me)});
    EXPECT_EQ(smc_FindRunningApp("CORVANE : Debtors"), "");

    // Two programs whose titles differ only in case: the first listed wins.
    // Process 1 is always running; a program that has ended is dropped.
    QFile first(runtime.path() + "/corvane-windows/1");
    // The file name is a process id and the content its window title. QFile creates no
    // directories, so corvane-windows must already be there from the calls above.
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("corvane : stock control");
    first.close();
    QFile gone(runtime.path() + "/corvane-windows/999999999");
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    gone.write("CORVANE : Stock Control");
    gone.close();
    EXPECT_EQ(smc_FindRunningApp("Corvane : Stock Control"), "1");
    // Our own entry and process 1 remain. The look-up itself deleted the file of the ended
    // process.
    EXPECT_EQ(xWindowList.size(), 2);
    EXPECT_FALSE(QFile::exists(gone.fileName()));

    // An empty title withdraws this process's entry, leaving process 1 as the one match.
    plat::AnnounceAppWindow(QString());
    EXPECT_EQ(smc_FindRunningApp("CORVANE : STOCK CONTROL"), "1");
    EXPECT_EQ(xWindowList.size(), 1);
}

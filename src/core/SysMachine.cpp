/*
 * Turns raw facts from the platform layer into the fixed text forms the program uses, and compares
 * version texts. The getters fetch a value from plat::CurrentMachine and leave the shaping to
 * helpers that work on their arguments alone, so the formats can be checked without a real
 * machine. Looking up a running program also refills the shared xWindowList.
 */
#include "SysMachine.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "platform/Platform.h"

#include <QRegularExpression>

using namespace qor;

QString smc_FormatMAC(const QByteArray& address)
{
    QStringList pairs;
    // Going through uchar matters where char is signed: byte A0 would otherwise widen to FFFFFFA0
    // instead of giving "A0".
    for (const char b : address)
        pairs << QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join('-');
}

QString smc_GetAdapterMAC(int lanaNo)
{
    const QList<QByteArray> adapters = plat::CurrentMachine().hardwareAddresses();
    if (lanaNo < 0 || lanaNo >= adapters.size() || adapters[lanaNo].isEmpty())
        return QStringLiteral("Mac NOT Found");
    return smc_FormatMAC(adapters[lanaNo]);
}

QString smc_GetMACAddress()
{
    // This text means that there are no adapters at all; a first adapter with an empty address
    // gives "Mac NOT Found" instead.
    if (plat::CurrentMachine().hardwareAddresses().isEmpty())
        return QStringLiteral("MACAddress Not Found");
    return smc_GetAdapterMAC(0);
}

QString smc_GetVolumeSerial()
{
    quint32 serial = 0;
    if (!plat::CurrentMachine().rootVolumeSerial(&serial))
        return QString();
    // Each half is padded to four digits, so a serial of hexadecimal AF00D gives "000AF00D".
    return QStringLiteral("%1%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

QString smc_GetComputerName() { return plat::CurrentMachine().hostName().left(20); }

QString smc_GetWindowsUser() { return plat::CurrentMachine().userName(); }

namespace {
bool isLoopback(const QString& address)
{
    return address.startsWith(QLatin1String("127.")) || address == QLatin1String("0.0.0.0");
}
} // namespace

QString smc_PickIPAddress(const QStringList& addresses)
{
    // Searches from the end, so the last usable entry wins; blank entries are passed over.
    for (auto it = addresses.crbegin(); it != addresses.crend(); ++it)
        if (!it->trimmed().isEmpty() && !isLoopback(it->trimmed()))
            return it->trimmed();
    return QString();
}

QString smc_GetIPAddress() { return smc_PickIPAddress(plat::CurrentMachine().ipv4Addresses()); }

QString smc_FormatVersion(const QString& version, bool* ok)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\.(\\d+)\\.(\\d+)(?:\\.\\d+)?\\s*$"));
    const auto m = re.match(version);
    if (ok)
        *ok = m.hasMatch();
    if (!m.hasMatch())
        return QStringLiteral("0.0.0");
    return QStringLiteral("%1.%2.%3")
        .arg(m.captured(1).toLongLong())
        .arg(m.captured(2).toLongLong(), 2, 10, QLatin1Char('0'))
        .arg(m.captured(3).toLongLong(), 2, 10, QLatin1Char('0'));
}

QString smc_GetEXEVersion()
{
    bool ok = false;
    const QString v = smc_FormatVersion(plat::CurrentMachine().programVersion(), &ok);
    if (!ok)
        dlg_MessageBox(QStringLiteral("Get Program Version FAILED"), QStringLiteral("ERROR"));
    return v;
}

QString smc_FindRunningApp(const QString& title)
{
    QString result;
    // The whole list is rebuilt before the search, so it is complete even when the first window
    // matches.
    xWindowList.clear();
    for (const plat::AppWindow& w : plat::AppWindows())
        xWindowList << QStringLiteral("%1[%2]{%3}").arg(w.Title.trimmed()).arg(w.Handle).arg(w.ProcessId);
    const QString wanted = title.toUpper();
    for (const QString& line : std::as_const(xWindowList)) {
        const int open = line.indexOf('[');
        if (open < 0)
            continue;
        // Window titles were trimmed when listed but the wanted title is not, so outer blanks in
        // it prevent a match.
        if (line.left(open).toUpper() != wanted)
            continue;
        const int close = line.indexOf(']', open + 1);
        result = line.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
        break;
    }
    return result;
}

int sg_CompareVersions(const QString& a, const QString& b)
{
    // Parts compare as numbers, not as text: "14.10" is newer than "14.9", and "1.2" is older than
    // "1.2.1" because its third part counts as 0.
    const QStringList pa = a.trimmed().split('.'), pb = b.trimmed().split('.');
    const int n = int(qMax(pa.size(), pb.size()));
    for (int i = 0; i < n; ++i) {
        const qlonglong x = i < pa.size() ? pa[i].trimmed().toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

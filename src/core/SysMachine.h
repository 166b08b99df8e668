#pragma once
// Machine identity: what the workstation tells about itself (adapter
// address, root volume, computer and user names, IP address, the program
// version) and the look-up of the suite's other running programs. Every
// routine answers a fallback text instead of failing.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The first network adapter's address, or "MACAddress Not Found".
QString smc_GetMACAddress();
// The address of adapter number LanaNo (counted from 0) as six
// hexadecimal pairs joined with "-", or "Mac NOT Found".
QString smc_GetAdapterMAC(int lanaNo);
// The identity of the root file system as eight hexadecimal digits, high
// half first; empty when it cannot be read.
QString smc_GetVolumeSerial();
// The computer name, cut to its first 20 characters.
QString smc_GetComputerName();
// The name of the user running the program; empty when unknown.
QString smc_GetWindowsUser();
// The last IPv4 address of the host that is not a loopback address; empty
// when there is none.
QString smc_GetIPAddress();
// The program version as major.minor.release with minor and release in two
// digits ("14.05.03"); "0.0.0" after an error message when it cannot be read.
QString smc_GetEXEVersion();
// The window handle (in decimal) of a running program of the suite whose
// main window title matches Title (without regard to case); empty when none.
// Fills xWindowList with "title[handle]{process}" lines.
QString smc_FindRunningApp(const QString& title);

// Compares two versions ("14.50.41") number by number: negative when a is
// older than b, 0 when equal, positive when newer. A missing or non-numeric
// part counts as 0, so "1.0.0" equals "1.00.00" and "" is the oldest of all.
// Every decision whether a version is newer or older goes through here.
int sg_CompareVersions(const QString& a, const QString& b);

// The pieces the routines above are made of.
QString smc_FormatMAC(const QByteArray& address);
QString smc_FormatVersion(const QString& version, bool* ok = nullptr);
QString smc_PickIPAddress(const QStringList& addresses);

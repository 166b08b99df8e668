#pragma once
// The supervisor key slip: the branch, the day and the supervisor, and the
// key as an EAN-13 barcode only (no readable copy of the key is printed).
#include <QByteArray>
#include <QString>

// The slip to print, set by the caller.
extern QString stskUserCode, stskUserName, stskKey;
// Why the last slip was not printed; empty when it was.
extern QString stskMessage;

struct TSupervisorKeySlip {
    QString branchShortName, date, time, userCode, userName, key;
};

// The slip's bytes.
QByteArray stsk_Layout(const TSupervisorKeySlip& slip);
// The barcode block: ESC @, a blank line, bar height and width, centred
// EAN-13 of the key's digits (the printer adds the check digit), left.
QByteArray stsk_BarcodeBytes(const QString& key);

// Prints the slip of the inputs on the session's slip printer, stamped
// with the business date and the local time. False with the reason in
// stskMessage when the printer did not take it.
bool stsk_PrintSupervisorKey();

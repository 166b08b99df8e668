#pragma once
// Fingerprint log-in: the templates enrolled in the company database, the
// user a matched template belongs to, and the storing of a new template.
// The reader itself is the platform layer's (plat::TFingerReader); this unit
// reads and writes rows only and shows no screen but the standard dialogs.
//
// Two template tables: SYSUserBiometrics names the user (UserCode);
// SYSBiometricDetl holds a BioID, and the user is the SysUser row with that
// BioID. FPData is a print as the fingerprint library serialises it.
#include <QByteArray>
#include <QList>
#include <QString>

namespace qor {
// The matched user's code and stored password, and the match's outcome:
// "START" while matching, "OK" after a match with a known user, else the
// refusal's text.
extern QString sbUserCode, sbUserPswd, sbResult;
} // namespace qor

// One enrolled template: its user (SYSUserBiometrics.UserCode) or BioID
// (SYSBiometricDetl.BioID, as text) and its print.
struct TBioTemplate {
    QString Key;
    QByteArray Data;
};

// The SYSUserBiometrics rows in the order they were stored (RecID), so that
// of two similar fingers the one enrolled first wins. A database error is
// reported ("SBM-001") and passed on.
QList<TBioTemplate> sb_UserTemplates();
// The SYSBiometricDetl rows in the order they were stored; false when they cannot
// be read (reported as "912M-004", unit Screen).
bool sb_BioTemplates(QList<TBioTemplate>& rows, const QString& screen);

// Prepares a match over SYSUserBiometrics: sbUserCode and sbUserPswd
// emptied, sbResult "START", and the prints to give the reader, in the
// rows' order; Index[i] is the row of Prints[i]. Rows without a print the
// library can read are left out. False, with the refusal in sbResult, when
// there is nothing to match against: no rows ("NO Biometric Data FOUND"),
// or no readable print ("Empty Featureset or Template!", also shown as an
// information box).
struct TBioGallery {
    QList<TBioTemplate> Rows;
    QList<QByteArray> Prints;
    QList<int> Index;
};
bool sb_PrepareMatch(const QList<TBioTemplate>& rows, TBioGallery& gallery);

// The reader's answer for a prepared match: Matched is the index into
// Gallery.Prints of the print that matched, -1 when none did. True with
// sbResult "OK" and the user in sbUserCode/sbUserPswd; else false with the
// refusal in sbResult: "No biometric information found on Database", or
// "User Code NOT FOUND on Database (<code>)" for a template whose user is
// gone.
bool sbVerifyID(const TBioGallery& gallery, int matched);
// Reads the SysUser row of sbUserCode into sbUserCode and sbUserPswd. A
// database error is reported ("SBM-003") and passed on.
bool sbVerifyUser();
// The SysUser row whose BioID is the one given: its code and stored
// password. A database error is reported ("SBM-003") and answers false, as
// does a missing row.
bool sb_UserOfBioID(int bioID, QString& userCode, QString& userPswd, bool& dbError);

// Stores an enrolled print for a user (SYSUserBiometrics) or a BioID
// (SYSBiometricDetl), on the company connection. False when the server
// refused it (its text in xErrMessage).
bool sb_StoreUserTemplate(const QString& userCode, const QString& description, int mask, const QByteArray& print);
bool sb_StoreBioTemplate(int bioID, const QString& description, int mask, const QByteArray& print);

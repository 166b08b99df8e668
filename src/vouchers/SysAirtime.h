#pragma once
// The air-time categories a branch deals in (POSAirtimeMaster, one row per
// company, branch and category of the AEON switch) and the reconciliation
// file check of the vendor's file server. No widget headers.
#include <QDomDocument>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- categories

// What the switch offers: manufacturer names in document order, and
// categories as "<id> - <description>", each id once (the first wins).
struct TAirtimeCatalogue {
    QStringList Manufacturers;
    QStringList Categories;
};
TAirtimeCatalogue atc_ReadCatalogue(const QDomDocument& doc);

// Sets the switch client's connection values from the branch parameters
// (102 host, 103 port, 104 PIN, 105 device id, 106 device serial), connects,
// authenticates for "VASProducts" and asks for the "ProductList". False on
// any failure, the reason left in the client's status and log; a port that
// is no number counts as a failed connection.
bool atc_LoadFromSwitch();

// The editor's fields as read from the screen.
struct TAirtimeCategoryInput {
    int Function = 0;   // 1 add, 2 update, 3 delete
    int RecID = 0;
    QString Manufacturer, CatCode, CatName, VATCode, DiscType;
    double DiscValue = 0;
};
struct TAirtimeCategoryOutcome {
    QString Refusal;   // shown with the status kind "Error"; nothing is saved
    QString Focus;     // the field to focus on a refusal
    QStringList Statements;
};
// Checks the fields (not for a delete) and builds the one statement; writes
// nothing.
TAirtimeCategoryOutcome atc_Prepare(const TAirtimeCategoryInput& in);
// Runs the statements as one batch on the company database; false when the
// batch failed (the data module reports it).
bool atc_Save(const TAirtimeCategoryOutcome& out);

// The list's texts: a VAT rate in its shortest form with "%", and the
// discount type's name.
QString atc_RateText(double rate);
QString atc_DiscTypeText(const QString& discType);

// ------------------------------------------------------ reconciliation files

// One line of a machine listing (RFC 3659): facts up to the first blank,
// then the name. Fact names are matched without regard to case.
struct TReconListing {
    bool Valid = false;         // the line had facts and a name
    QString Type;               // "file", "dir", "cdir", "pdir", ... (lower case); empty when not given
    QString Name;
    QString Modify;             // the modify fact as given ("20240105143000")
    qint64 Size = 0;            // 0 when absent or not a number
    bool UpdateFile = false;    // a file named "qorupd_<version>.rar"
    QString Version;            // digits and dots, from the name
};
TReconListing rcn_ParseListingLine(const QString& line);

// "yyyy/MM/dd [HH:mm:ss]" from a modify fact; empty when it is too short.
QString rcn_ModifyText(const QString& modify);
// A size in bytes as the download list shows it: per 1,024,000 bytes, two
// decimals with thousands separators, two blanks and "M".
QString rcn_SizeText(qint64 bytes);
// Whether a listed version is newer than the given last version (number by
// number; a blank last version is older than any).
bool rcn_IsNewer(const QString& version, const QString& lastVersion);

// The connection values of the vendor's file server: host, user and password
// from the workstation settings file ([AirTimeRecon] FTPHost, FTPUser,
// FTPPassword; none has a built-in value).
struct TReconServerSettings {
    QString Host, User, Password;
};
TReconServerSettings rcn_ServerSettings();

// Lists a folder of the vendor's file server over FTP with explicit TLS
// (AUTH TLS, PBSZ 0, PROT P; the certificate and host name checked against
// the system's trusted certificates or THttpTransport's certificate file),
// passive mode, with a machine listing (MLSD). Nothing is downloaded. The
// control connection is kept until Disconnect or the lister's end.
class TReconFtpLister {
public:
    TReconFtpLister();
    ~TReconFtpLister();
    TReconFtpLister(const TReconFtpLister&) = delete;
    TReconFtpLister& operator=(const TReconFtpLister&) = delete;

    int ConnectTimeoutMs = 15000;
    int ReadTimeoutMs = 30000;

    // The folder as given ("\" or "a\b"; "/" works too). False with the
    // client's reason in ErrorText (never holding the password).
    bool List(const QString& host, int port, const QString& user, const QString& password, const QString& folder,
              QStringList& lines);
    QString ErrorText;
    bool Connected() const { return m_connected; }
    void Disconnect();

private:
    void* m_curl = nullptr;
    bool m_connected = false;
};

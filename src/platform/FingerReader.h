#pragma once
// Fingerprint readers, through libfprint: the first reader attached (or the
// first of a named libfprint driver), a finger matched against a list of
// stored prints, and a finger enrolled for storing. A stored print is the
// library's own serialised form (fp_print_serialize); a template written by
// another maker's software cannot be read and never matches.
//
// Matching gives the whole list to the reader's identify where the reader
// offers it, else verifies the finger against one print after the other in
// the list's order (each try a new scan); in both the first print of the
// list that matches wins. The answers arrive through the signals while the
// program's event loop runs.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace plat {

struct TFingerResult {
    int Matched = -1;      // the list index of the print that matched; -1 when none did
    bool Failed = false;   // the reader failed; Error holds its text
    QString Error;
};

class TFingerReader : public QObject {
    Q_OBJECT
public:
    explicit TFingerReader(QObject* parent = nullptr);
    ~TFingerReader() override;

    // Opens the first reader, or the first of the libfprint driver named
    // (its id, such as "virtual_device"); false with ErrorText when there
    // is none or it cannot be opened.
    bool Open(const QString& driver = QString());
    void Close();
    bool IsOpen() const;
    QString ErrorText() const;
    QString DeviceName() const;   // the reader's own name
    QString DeviceID() const;     // the library's id of the attached reader
    bool CanIdentify() const;

    // Waits for a finger and matches it against the serialised prints;
    // answers once through Finished. A running match is cancelled first.
    void Match(const QList<QByteArray>& prints);
    // Stops a running match without an answer.
    void Cancel();
    bool Busy() const;

    // Enrols one finger, waiting for the reader's scans (for tools and
    // tests): the serialised print, empty with ErrorText on failure.
    QByteArray Enrol();

    // Whether this library can read a stored print.
    static bool CanRead(const QByteArray& print);

Q_SIGNALS:
    void Finished(const plat::TFingerResult& result);
    // A scan the reader asks to repeat, with its reason.
    void Feedback(const QString& text);
    // The finger image of a scan, from readers that deliver one.
    void ImageReceived(const QImage& image);

public:
    struct Private;

private:
    Private* d;
};

} // namespace plat

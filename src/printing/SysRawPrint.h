#pragma once
// The raw printer channel: one object per printed slip. Writes are kept in
// memory and go to the printer as one job, named JobName, when CloseDevice
// ends it (through the platform's raw-printing layer); Abort drops the job
// instead, so a slip goes out whole or not at all.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class TRawPrint : public QObject {
public:
    // Handler of channel failures: the sender and the reason, which the
    // handler may change before it is kept as LastError().
    using TError = std::function<void(TRawPrint* sender, QString& message)>;

    explicit TRawPrint(QObject* owner = nullptr);
    ~TRawPrint() override;   // ends an open job (sends it)

    QString DeviceName;      // the session's slip printer at creation
    QString JobName = QStringLiteral("RawPrint");
    TError OnError;

    // Starts a job. False (and OnError) when no printer is named.
    bool OpenDevice();
    // Sends the job. True when none is open; false (and OnError) when the
    // printer did not take it. The job is ended either way.
    bool CloseDevice();
    // Drops an open job: nothing reaches the printer.
    void Abort();
    bool NewPage();
    // Text goes out in the workstation's code page followed by CR LF; with
    // escCodes on, each character is one byte as given (U+0000..U+00FF) and
    // nothing is added. False when no job is open.
    bool WriteString(const QString& text, bool escCodes);
    // Bytes exactly as given, as a control string.
    bool WriteBytes(const QByteArray& bytes);
    // Lets the user choose a CUPS queue; DeviceName becomes the choice.
    void SelectPrinter();
    // The picture stretched to width x height (the caller's image is
    // replaced by the stretched one), sent as a one-bit raster, centred on a
    // line of dots when centred is "Y".
    bool PrintPicture(QImage& image, int width, int height, const QString& centred, int dots);
    bool PrintQRCode(const QString& data, int width, int height, const QString& centred, int dots);

    bool IsOpen() const { return m_open; }
    QString LastError() const { return m_lastError; }
    QByteArray Pending() const { return m_job; }

private:
    void DoError(QString message);
    bool SendRasterImage(const QImage& image);
    bool SendRasterImageCentred(const QImage& image, int dots);
    bool SetTabStops(const QByteArray& positions);

    bool m_open = false;
    bool m_pageOpen = false;
    QByteArray m_job;
    QString m_lastError;
};

// The picture as GS v 0 in normal mode: the four size bytes and the rows
// packed most significant bit first, a white pixel a printed dot (1).
QByteArray prt_RasterBytes(const QImage& image);
// The tab stop and tab that centre a picture of this width on a line of
// dots; empty when it is as wide as the line or wider.
QByteArray prt_CentringBytes(int width, int dots);
// The QR symbol of a text (error correction L, quiet zone of 4 modules),
// one pixel per module, dark modules white. Null image and the reason when
// the text cannot be encoded.
QImage prt_QRImage(const QString& data, QString* error = nullptr);

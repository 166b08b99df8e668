#pragma once
// The one writer of slip bytes, shared by every slip layout: text lines in
// the workstation's code page ending in CR LF, control strings as they are,
// rules, centring and padding, the slips' number forms, logo, barcode
// block, closing block and drawer kick. A layout builds its whole slip here
// and hands the bytes to the raw channel in one job.
#include <QByteArray>
#include <QImage>
#include <QString>

// One printed line that mixes text with printer codes:
//   w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << date << xPrtNormal);
class TSlipText {
public:
    TSlipText() = default;
    TSlipText& operator<<(const QString& text);      // through the code page
    TSlipText& operator<<(const char* text) { return *this << QString::fromUtf8(text); }
    TSlipText& operator<<(const QByteArray& codes);  // as they are
    const QByteArray& Bytes() const { return m_bytes; }
private:
    QByteArray m_bytes;
};

class TSlipWriter {
public:
    explicit TSlipWriter(int width = 39) : m_width(width) {}
    int Width() const { return m_width; }

    TSlipWriter& Line(const QString& text);          // text + CR LF
    TSlipWriter& Line(const TSlipText& text);
    TSlipWriter& Blank(int count = 1);               // " " + CR LF each
    TSlipWriter& Ctl(const QByteArray& codes);       // a control string
    TSlipWriter& Rule(QChar c = QLatin1Char('='));   // Width() characters
    TSlipWriter& Centre(const QString& text, int width = -1);
    TSlipWriter& Right(const QString& text, int width = -1);
    // The picture stretched to width x height and sent as a raster, centred
    // on a line of dots when centred is "Y" (as the channel's PrintPicture).
    TSlipWriter& Picture(const QImage& image, int width, int height, const QString& centred, int dots);
    // ESC @, GS h 80, GS w 3, ESC a 1; the EAN-13 graphic (GS k 2 digits NUL)
    // when asked and the text is 12 digits; the text as a line; ESC a 0.
    TSlipWriter& BarcodeBlock(const QString& digits, bool graphic);
    // Feed lines of blanks, ESC P 1, ESC m, one more blank line.
    TSlipWriter& Closing(int feedLines);
    // The drawer kick string, then ESC p 31h.
    TSlipWriter& DrawerKick();

    QByteArray Bytes() const { return m_bytes; }

    // Texts and number forms of the slips.
    static QString Cut(const QString& text, int width) { return text.left(width); }
    static QString CentreIn(const QString& text, int width);   // sg_CentreText
    static QString RightIn(const QString& text, int width);    // sg_PadLeft with blanks
    static QString LeftIn(const QString& text, int width);     // sg_PadRight with blanks
    static QString Fixed(double value, int width, int decimals);
    static QString FixedTrim(double value, int width, int decimals);
    static QString General(double value, int digits);
    static bool IsEan13Text(const QString& digits);            // 12 digits

private:
    int m_width;
    QByteArray m_bytes;
};

// The branch's address lines (blank ones left out), its telephone, fax and
// e-mail when set, its registration and VAT numbers, then a rule of '='.
// The slip struct carries Address1..4, Tel, Fax, EMail, CORegNo, COVatNo.
template <class TSlip>
void sw_AddressBlock(TSlipWriter& w, const TSlip& s)
{
    for (const QString& a : {s.Address1, s.Address2, s.Address3, s.Address4})
        if (!a.trimmed().isEmpty())
            w.Line(TSlipWriter::Cut(a, 39));
    if (!s.Tel.trimmed().isEmpty())
        w.Line("Tel : " + s.Tel);
    if (!s.Fax.trimmed().isEmpty())
        w.Line("Fax : " + s.Fax);
    if (!s.EMail.trimmed().isEmpty())
        w.Line("E-mail: " + s.EMail);
    w.Line("Reg No.: " + s.CORegNo);
    w.Line("VAT No.: " + s.COVatNo);
    w.Rule('=');
}

// Sends a finished slip as one job on the named printer. False with the
// reason when the printer did not take it.
bool sw_SendSlip(const QByteArray& slip, const QString& printer, const QString& jobName, QString* reason);
// The one message for a slip that did not print: "Slip printer <name> : <reason>".
QString sw_FailureText(const QString& printer, const QString& reason);

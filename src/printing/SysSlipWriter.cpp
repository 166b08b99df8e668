/*
 * Builds a slip as one growing byte buffer and hands it to a raw printer channel. Text passes
 * through cp_Encode while control strings are appended unchanged, and the builder methods return
 * the writer, so the order of chained calls is the order of bytes on the printer. Rules, centring
 * and padding all end in Line, which adds the CR LF. sw_SendSlip then writes the finished buffer
 * in one open, write and close sequence.
 */
#include "SysSlipWriter.h"

#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysMoneyFormats.h"
#include "SysPrtCodes.h"
#include "SysRawPrint.h"

#include <QPainter>

TSlipText& TSlipText::operator<<(const QString& text)
{
    m_bytes.append(cp_Encode(text));
    return *this;
}

// The argument's type picks the route: a QByteArray skips cp_Encode, so control bytes go out as
// given.
TSlipText& TSlipText::operator<<(const QByteArray& codes)
{
    m_bytes.append(codes);
    return *this;
}

TSlipWriter& TSlipWriter::Line(const QString& text)
{
    m_bytes.append(cp_Encode(text)).append(prtc::CrLf);
    return *this;
}

TSlipWriter& TSlipWriter::Line(const TSlipText& text)
{
    // These bytes were encoded as they were added, so cp_Encode must not run on them again.
    m_bytes.append(text.Bytes()).append(prtc::CrLf);
    return *this;
}

TSlipWriter& TSlipWriter::Blank(int count)
{
    for (int i = 0; i < count; ++i)
        Line(QStringLiteral(" "));
    return *this;
}

TSlipWriter& TSlipWriter::Ctl(const QByteArray& codes)
{
    m_bytes.append(codes);
    return *this;
}

TSlipWriter& TSlipWriter::Rule(QChar c) { return Line(QString(m_width, c)); }

TSlipWriter& TSlipWriter::Centre(const QString& text, int width)
{
    return Line(CentreIn(text, width < 0 ? m_width : width));
}

TSlipWriter& TSlipWriter::Right(const QString& text, int width)
{
    return Line(RightIn(text, width < 0 ? m_width : width));
}

TSlipWriter& TSlipWriter::Picture(const QImage& image, int width, int height, const QString& centred, int dots)
{
    // White shows wherever the image is transparent. The image is stretched without keeping its
    // proportions, and a size of 0 or less gives a null canvas, which cannot be painted on.
    QImage out(qMax(width, 0), qMax(height, 0), QImage::Format_RGB32);
    out.fill(Qt::white);
    if (!image.isNull() && width > 0 && height > 0) {
        QPainter p(&out);
        p.drawImage(QRect(0, 0, width, height), image);
    }
    if (centred == QLatin1String("Y"))
        m_bytes.append(prt_CentringBytes(out.width(), dots));
    m_bytes.append(prt_RasterBytes(out));
    return *this;
}

bool TSlipWriter::IsEan13Text(const QString& digits)
{
    if (digits.size() != 12)
        return false;
    // A plain range test, because QChar::isDigit also accepts digits of other scripts, which
    // toLatin1 cannot carry.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

TSlipWriter& TSlipWriter::BarcodeBlock(const QString& digits, bool graphic)
{
    Ctl(prtc::Init).Ctl(prtc::BarcodeHeight80).Ctl(prtc::BarcodeWidth3).Ctl(prtc::AlignCentre);
    // A printer given anything but 12 digits prints garbage or nothing:
    // the graphic is left out and the digits line still printed.
    if (graphic && IsEan13Text(digits))
        Ctl(prtc::BarcodeEAN13 + digits.toLatin1() + QByteArray(1, '\0'));
    Line(digits);
    // Alignment stays in force until changed, so it is set back for the lines that follow.
    return Ctl(prtc::AlignLeft);
}

TSlipWriter& TSlipWriter::Closing(int feedLines)
{
    // Closing(3) writes three blank lines, the cut, then a fourth blank.
    Blank(feedLines);
    Ctl(prtc::EscP1).Ctl(prtc::PartialCut);
    return Blank();
}

TSlipWriter& TSlipWriter::DrawerKick() { return Ctl(prtc::DrawerKick).Ctl(prtc::DrawerPulse); }

QString TSlipWriter::CentreIn(const QString& text, int width) { return sg_CentreText(text, width); }
QString TSlipWriter::RightIn(const QString& text, int width) { return sg_PadLeft(text, QLatin1Char(' '), width); }
QString TSlipWriter::LeftIn(const QString& text, int width) { return sg_PadRight(text, QLatin1Char(' '), width); }
QString TSlipWriter::Fixed(double value, int width, int decimals) { return sg_FormatFixed(value, width, decimals); }
QString TSlipWriter::FixedTrim(double value, int width, int decimals)
{
    return sg_FormatFixedTrim(value, width, decimals);
}
QString TSlipWriter::General(double value, int digits) { return sg_FormatGeneral(value, digits); }

bool sw_SendSlip(const QByteArray& slip, const QString& printer, const QString& jobName, QString* reason)
{
    TRawPrint channel;
    channel.DeviceName = printer;
    channel.JobName = jobName;
    bool ok = channel.OpenDevice() && channel.WriteBytes(slip) && channel.CloseDevice();
    // The reason is read before Abort, which runs on success as well.
    if (!ok && reason)
        *reason = channel.LastError();
    channel.Abort();
    return ok;
}

QString sw_FailureText(const QString& printer, const QString& reason)
{
    return QStringLiteral("Slip printer %1 : %2").arg(printer.trimmed(), reason);
}

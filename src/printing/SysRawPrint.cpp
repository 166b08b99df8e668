/*
 * Gathers one slip's bytes in memory and turns pictures and QR symbols into printer raster.
 * OpenDevice has to come first, because the writing methods return false while no job is open;
 * CloseDevice then hands the whole buffer to the platform layer, and Abort throws it away. A QR
 * text becomes a small image, is stretched to the wanted size, may be centred with a tab, and is
 * packed into raster bytes that join the job through WriteBytes like other output.
 */
#include "SysRawPrint.h"

#include "SysCodePage.h"
#include "SysMDI.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "platform/RawPrinter.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <zint.h>

namespace {
QImage stretched(const QImage& image, int width, int height)
{
    // The whole picture drawn into the rectangle, on white: what a new
    // bitmap holds where the picture is transparent.
    QImage out(qMax(width, 0), qMax(height, 0), QImage::Format_RGB32);
    out.fill(Qt::white);
    if (!image.isNull() && width > 0 && height > 0) {
        QPainter p(&out);
        p.drawImage(QRect(0, 0, width, height), image);
    }
    return out;
}
} // namespace

QByteArray prt_RasterBytes(const QImage& image)
{
    // Both sizes go out as two bytes, low byte first, so they are held to 16 bits. A picture of
    // 384 x 300 has 48 bytes a row and gives the size bytes 30 00 2C 01 in hex.
    const int width = image.width() & 0xFFFF;
    const int height = image.height() & 0xFFFF;
    const int rowBytes = (width + 7) / 8;
    QByteArray out = prtc::RasterNormal;
    out.append(char(rowBytes & 0xFF)).append(char((rowBytes >> 8) & 0xFF));
    out.append(char(height & 0xFF)).append(char((height >> 8) & 0xFF));
    // In this format a scan line is a plain array of QRgb, which the cast below depends on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    out.reserve(out.size() + rowBytes * height);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int b = 0; b < rowBytes; ++b) {
            unsigned char byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Bits past the right edge stay 0: a row of 10 pixels takes two bytes, and the
                // last six bits of the second print nothing.
                const int x = b * 8 + bit;
                // Nearest of black and white: a white pixel is a dot.
                if (x < width && qGray(line[x]) >= 128)
                    byte |= static_cast<unsigned char>(0x80 >> bit);
            }
            out.append(char(byte));
        }
    }
    return out;
}

QByteArray prt_CentringBytes(int width, int dots)
{
    if (width >= dots)
        return {};
    // The stop is counted in columns of eight dots and rounded down. A width of 200 on a line of
    // 576 leaves 188 dots at each side, which gives column 23, or 184 dots. The zero byte after it
    // ends the list of stops.
    const int n = ((dots - width) / 2) / 8;
    QByteArray out = prtc::SetTabStops;
    out.append(char(n & 0xFF)).append('\0');
    out.append(prtc::Tab);
    return out;
}

QImage prt_QRImage(const QString& data, QString* error)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->option_1 = 1;   // error correction level L
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // Codes below ZINT_ERROR are warnings and still leave a usable symbol. The error text lives
    // inside the symbol, so it is copied before the symbol is deleted.
    if (rc >= ZINT_ERROR) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        ZBarcode_Delete(symbol);
        return {};
    }
    // The smallest QR symbol, 21 modules wide, becomes an image of 29 x 29. Black stands for blank
    // paper here, since prt_RasterBytes makes dots of white pixels. The encoder packs eight
    // modules to a byte, lowest bit first, so column 10 is bit 2 of byte 1.
    const int quiet = 4;
    const int side = symbol->width + 2 * quiet;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int row = 0; row < symbol->rows; ++row)
        for (int col = 0; col < symbol->width; ++col)
            if ((symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1)
                img.setPixel(col + quiet, row + quiet, qRgb(255, 255, 255));
    ZBarcode_Delete(symbol);
    return img;
}

TRawPrint::TRawPrint(QObject* owner) : QObject(owner), DeviceName(qor::xDefaultPrinter) {}

TRawPrint::~TRawPrint()
{
    // Sending from here can still call OnError, so whatever the handler uses has to outlive this
    // object.
    if (m_open)
        CloseDevice();
}

void TRawPrint::DoError(QString message)
{
    if (OnError)
        OnError(this, message);
    // A later success does not clear this text; judge a call by its return value, not by
    // LastError.
    m_lastError = message;
}

bool TRawPrint::OpenDevice()
{
    // Opening twice keeps the bytes already gathered for the running job.
    if (m_open)
        return true;
    if (DeviceName.trimmed().isEmpty()) {
        DoError(QStringLiteral("no printer named"));
        return false;
    }
    m_job.clear();
    m_open = true;
    NewPage();
    return true;
}

bool TRawPrint::NewPage()
{
    if (!m_open)
        return true;
    m_pageOpen = true;
    return true;
}

bool TRawPrint::CloseDevice()
{
    if (!m_open)
        return true;
    // The job is ended and the buffer emptied before sending, so after a failure the destructor
    // does not send it again, and an OnError handler finds the channel closed.
    m_open = false;
    const QByteArray job = m_job;
    m_job.clear();
    QString reason;
    if (!plat::SendRawJob(DeviceName, JobName, job, &reason)) {
        DoError(reason.isEmpty() ? QStringLiteral("the printer did not take the job") : reason);
        return false;
    }
    smdi_OutputNotice(QStringLiteral("%1 sent to %2").arg(JobName, DeviceName));
    return true;
}

void TRawPrint::Abort()
{
    // With the job marked closed, the destructor has nothing to send.
    m_open = false;
    m_job.clear();
}

bool TRawPrint::WriteString(const QString& text, bool escCodes)
{
    if (!m_open)
        return false;
    if (escCodes) {
        QByteArray bytes;
        bytes.reserve(text.size());
        // One character gives exactly one byte: U+00E9 goes out as E9 hex, and anything above
        // U+00FF as a question mark.
        for (const QChar c : text)
            bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
        m_job.append(bytes);
    } else {
        m_job.append(cp_Encode(text));
        m_job.append(prtc::CrLf);
    }
    return true;
}

bool TRawPrint::WriteBytes(const QByteArray& bytes)
{
    if (!m_open)
        return false;
    m_job.append(bytes);
    return true;
}

bool TRawPrint::SetTabStops(const QByteArray& positions)
{
    QByteArray out = prtc::SetTabStops;
    out.append(positions).append('\0');
    return WriteBytes(out);
}

bool TRawPrint::SendRasterImage(const QImage& image) { return WriteBytes(prt_RasterBytes(image)); }

bool TRawPrint::SendRasterImageCentred(const QImage& image, int dots)
{
    if (!m_open)
        return false;
    if (image.width() < dots) {
        const int n = ((dots - image.width()) / 2) / 8;
        SetTabStops(QByteArray(1, char(n & 0xFF)));
        WriteBytes(prtc::Tab);
    }
    return SendRasterImage(image);
}

bool TRawPrint::PrintPicture(QImage& image, int width, int height, const QString& centred, int dots)
{
    // Stretching comes first because centring works from the width that is actually printed.
    image = stretched(image, width, height);
    if (centred == QLatin1String("Y"))
        return SendRasterImageCentred(image, dots);
    return SendRasterImage(image);
}

bool TRawPrint::PrintQRCode(const QString& data, int width, int height, const QString& centred, int dots)
{
    QString reason;
    QImage qr = prt_QRImage(data, &reason);
    // Nothing has been written at this point, so the job stays open and the slip can go on without
    // the symbol.
    if (qr.isNull()) {
        DoError(reason);
        return false;
    }
    return PrintPicture(qr, width, height, centred, dots);
}

void TRawPrint::SelectPrinter()
{
    QPrinter printer;
    // An absolute path names an output file, not a queue, so it is not offered to the dialog as a
    // printer.
    if (!DeviceName.isEmpty() && !QDir::isAbsolutePath(DeviceName))
        printer.setPrinterName(DeviceName);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() == QDialog::Accepted)
        DeviceName = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

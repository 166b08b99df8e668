/*
 * Draws a laid-out TRepDocument on a QPainter device. rep_PaintPage scales page units to the
 * device's dots and paints the page's operations in list order, so later ones cover earlier ones.
 * rep_WritePdf and rep_Print each set up a device with the document's own paper size and share
 * paintAll to run through the pages. Single text lines go out as glyph runs where the font allows
 * it, and fonts come from a cache that lasts as long as the process.
 */
#include "SysReportDevice.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The paper is described upright and the orientation turns it: a page 297 wide and 210 high
// becomes 210 x 297 with Landscape. Margins are zero because the layout's coordinates already
// include the template's margins.
QPageLayout pageLayout(const TRepDocument& doc)
{
    const bool landscape = doc.widthMM > doc.heightMM;
    const QSizeF portrait = landscape ? QSizeF(doc.heightMM, doc.widthMM) : QSizeF(doc.widthMM, doc.heightMM);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// A device opens on its first page, so newPage comes only between pages: three pages call it
// twice.
void paintAll(QPainter& painter, const TRepDocument& doc, QPagedPaintDevice& device)
{
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        rep_PaintPage(painter, doc, i);
    }
}

struct TFontEntry {
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
};

// A line of plain Latin text as positioned glyphs, without shaping: much
// quicker on the PDF device and the same on paper. Empty when a character
// needs shaping or the font has no glyph for it.
bool plainGlyphs(const TFontEntry& f, const QString& text, QGlyphRun& run, double& width)
{
    for (QChar c : text)
        if (c.unicode() > 0x24F)
            return false;
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size())
        return false;
    // Glyph 0 is the font's missing-glyph shape; drawText can find the character in another font
    // instead.
    for (quint32 g : glyphs)
        if (g == 0)
            return false;
    const QList<QPointF> advances = f.raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF at(0, 0);
    // Each glyph starts where the advances before it end: 5, 6 and 4 give positions 0, 5 and 11
    // and a width of 15.
    for (const QPointF& a : advances) {
        positions.append(at);
        at += a;
    }
    run.setRawFont(f.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    width = at.x();
    return true;
}

// Fonts and their metrics, made once per face and size.
const TFontEntry& fontFor(const TRepFontSpec& font)
{
    // Entries sit behind shared pointers, so a returned reference stays good when the hash grows.
    // rep_PaintPage relies on that when it compares addresses to see whether the font changed.
    static QHash<QString, std::shared_ptr<TFontEntry>> cache;
    const QString key = font.family + QChar(0x1f) + QString::number(font.size) + (font.bold ? 'B' : '-') +
                        (font.italic ? 'I' : '-');
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        const QFont f = rep_Font(font);
        it = cache.insert(key, std::make_shared<TFontEntry>(TFontEntry{f, QFontMetricsF(f), QRawFont::fromFont(f)}));
    }
    return **it;
}

} // namespace

void rep_PaintPage(QPainter& painter, const TRepDocument& doc, int page, double scale)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    painter.save();
    const QPaintDevice* dev = painter.device();
    // On the PDF writer, whose resolution is kRepUnitsPerInch, a scale of 1 makes one page unit
    // one dot.
    painter.scale(scale * dev->logicalDpiX() / kRepUnitsPerInch, scale * dev->logicalDpiY() / kRepUnitsPerInch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    const TFontEntry* current = nullptr;
    for (const TRepOp& op : doc.pages.at(page).ops) {
        switch (op.kind) {
        case TRepOp::Text: {
            const TFontEntry& f = fontFor(op.font);
            if (current != &f) {
                painter.setFont(f.font);
                current = &f;
            }
            if (op.text.contains('\n') || (op.flags & Qt::TextWordWrap)) {
                painter.drawText(op.rect, op.flags, op.text);
                break;
            }
            // One line: placed by its own metrics, without a text layout.
            QGlyphRun run;
            double w = 0;
            const bool glyphs = f.raw.isValid() && plainGlyphs(f, op.text, run, w);
            if (!glyphs)
                w = f.metrics.horizontalAdvance(op.text);
            // With a left edge of 100, a width of 200 and text 50 wide, right alignment starts at
            // 250 and centring at 175.
            double x = op.rect.left();
            if (op.flags & (Qt::AlignRight | Qt::AlignHCenter))
                x = (op.flags & Qt::AlignRight) ? op.rect.right() - w : op.rect.left() + (op.rect.width() - w) / 2;
            // y is the baseline. In a box 30 high with ascent 10 and descent 3, centred text has
            // it at 8.5 + 10 = 18.5 below the top.
            double y = op.rect.top() + f.metrics.ascent();
            if (op.flags & Qt::AlignBottom)
                y = op.rect.bottom() - f.metrics.descent();
            else if (op.flags & Qt::AlignVCenter)
                y = op.rect.top() + (op.rect.height() - f.metrics.height()) / 2 + f.metrics.ascent();
            if (glyphs)
                painter.drawGlyphRun(QPointF(x, y), run);
            else
                painter.drawText(QPointF(x, y), op.text);
            break;
        }
        case TRepOp::Line:
            painter.setPen(QPen(Qt::black, std::max(op.pen, 1.0), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            painter.setPen(Qt::black);
            break;
        case TRepOp::Box:
            if (op.pen <= 0 && !op.fill.isEmpty()) {
                painter.fillRect(op.rect, QColor(op.fill));
                break;
            }
            // A pen of width 0 would still draw a hairline in Qt, hence NoPen. Pen and brush are
            // put back afterwards because text is drawn with the current pen.
            painter.setPen(op.pen > 0 ? QPen(Qt::black, op.pen) : QPen(Qt::NoPen));
            painter.setBrush(op.fill.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(QColor(op.fill)));
            painter.drawRect(op.rect);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(Qt::black);
            break;
        case TRepOp::Image:
            painter.drawImage(op.rect, op.image);
            break;
        }
    }
    painter.restore();
}

bool rep_WritePdf(const TRepDocument& doc, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    writer.setResolution(int(kRepUnitsPerInch));
    writer.setPageLayout(pageLayout(doc));
    writer.setTitle(doc.name);
    writer.setCreator(QStringLiteral("CORVANE Point of Sale"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("The PDF file %1 cannot be written").arg(path);
        return false;
    }
    paintAll(painter, doc, writer);
    // Ending the painter completes the document, so the file test comes after it.
    painter.end();
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The PDF file %1 cannot be written").arg(path);
        return false;
    }
    return true;
}

bool rep_Print(const TRepDocument& doc, const QString& printerName, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.trimmed().isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName.trimmed());
        if (info.isNull()) {
            if (error)
                *error = QStringLiteral("There is no printer named %1").arg(printerName);
            return false;
        }
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName(doc.name);
    // Puts the origin at the paper's corner instead of the printable area, to match coordinates
    // that already contain the margins.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The report cannot be printed on %1").arg(printerName);
        return false;
    }
    paintAll(painter, doc, printer);
    painter.end();
    return true;
}

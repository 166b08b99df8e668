/*
 * Draws a grid as a paged table with a title header, to a PDF or into a print preview. Both ways
 * call PreparePrinter and then Render, which lays out the columns once and starts pages as rows
 * fill them. The preview runs through the dialog registry, whose request carries only text here,
 * so the printer object is handed over in g_previewPrinter. Margins and offsets are in thousandths
 * of a millimetre and become device pixels inside Render.
 */
#include "SysGridPrint.h"

#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMessages.h"
#include "SysSession.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

using namespace qor;

namespace {

QStringList titleLines(const QString& text)
{
    // Splitting an empty text would give one empty line, and the header would reserve room for it.
    if (text.isEmpty())
        return {};
    // The pair comes first in the pattern so that "a\r\nb" gives two lines, not three.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

TGridPrinter* g_previewPrinter = nullptr;

void registerPreviewScreen()
{
    // The screen is registered once per process; the handler looks up the current printer each
    // time it runs.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    dlg_RegisterScreen(QStringLiteral("GRIDPREVIEW"), [](const TDialogRequest& r) {
        TDialogAnswer a;
        TGridPrinter* source = g_previewPrinter;
        if (!source)
            return a;
        QPrinter printer(QPrinter::HighResolution);
        source->PreparePrinter(&printer);
        QPrintPreviewDialog dlg(&printer);
        dlg.setWindowTitle(r.field("xTitle"));
        // The dialog asks for painting again whenever its pages must be redrawn, so Render has to
        // be repeatable. The source must live until exec returns, which holds because Preview is
        // still running on it.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [source](QPrinter* p) { source->Render(p); });
        dlg.resize(1000, 760);
        dlg.exec();
        return a;
    });
}

} // namespace

void TGridPrinter::PreparePrinter(QPrinter* printer) const
{
    printer->setPageSize(PageSize);
    printer->setPageOrientation(Orientation);
    // Full page puts the origin at the corner of the paper, so the margins count from the paper's
    // edge and not from the printable area.
    printer->setFullPage(true);
    if (!DocumentName.isEmpty())
        printer->setDocName(DocumentName);
}

// Answers the number of pages drawn, or 0 when there is no grid or the printer cannot be opened
// for painting.
int TGridPrinter::Render(QPrinter* printer) const
{
    if (!m_grid)
        return 0;
    printer->setFullPage(true);
    QPainter p;
    if (!p.begin(printer))
        return 0;

    // An inch is 25.4 mm. At 1200 dots per inch this gives about 47.24 pixels per millimetre, so a
    // margin of 10000 becomes 10 mm or about 472 pixels.
    const double dpmm = printer->resolution() / 25.4;   // device pixels per millimetre
    auto len = [dpmm](int thousandths) { return thousandths / 1000.0 * dpmm; };
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const double left = len(MarginLeft);
    const double right = paper.width() - len(MarginRight);
    const double bottom = paper.height() - len(MarginBottom);

    QFont headerFont(HeaderFontName);
    headerFont.setStyleHint(QFont::TypeWriter);
    headerFont.setPointSizeF(HeaderFontSize);
    // Metrics are taken for the printer, as screen metrics would not fit the pixel lengths used
    // here.
    const QFontMetricsF hfm(headerFont, printer);
    QFont bodyFont = m_grid->font();
    bodyFont.setPointSizeF(8);
    QFont boldFont = bodyFont;
    boldFont.setBold(true);
    const QFontMetricsF bfm(bodyFont, printer);
    const QFontMetricsF bbfm(boldFont, printer);

    const QStringList leftLines = titleLines(LeftTitle);
    const QStringList rightLines = titleLines(RightTitle);
    const double headerTop = len(HeaderOffset);
    // Titles with more lines than HeaderHeight can hold enlarge the band. The body then moves down
    // to stay 1 mm below it: with a top margin of 20 mm, a header ending at 22 mm starts the body
    // at 23 mm.
    const double headerBand =
        qMax(len(HeaderHeight), qMax(leftLines.size(), rightLines.size()) * hfm.lineSpacing());
    const double bodyTop = qMax(len(MarginTop), headerTop + headerBand + len(1000));

    // the visible columns in their shown order, scaled down to the page width
    struct Col {
        int Column;
        double Width;
    };
    QList<Col> cols;
    double total = 0;
    for (int c : m_grid->VisualOrder()) {
        if (!m_grid->ColumnVisible(c))
            continue;
        // Column widths are taken as pixels at 96 to the inch, so 96 pixels print 25.4 mm wide.
        const double w = m_grid->ColumnWidth(c) * 25.4 / 96.0 * dpmm;
        cols << Col{c, w};
        total += w;
    }
    const double avail = right - left;
    // Columns are shrunk in proportion but not stretched. Widths of 100 and 300 mm on 190 mm get
    // the factor 0.475 and become 47.5 and 142.5 mm; a narrower table keeps its own width.
    if (total > avail && total > 0)
        for (Col& c : cols)
            c.Width *= avail / total;
    const double tableWidth = qMin(total, avail);

    const double pad = len(800);
    const double rowH = bfm.lineSpacing() * 1.45;
    const double headRowH = bbfm.lineSpacing() * 1.7;
    const QPen gridPen(QColor(170, 170, 170), qMax(1.0, dpmm * 0.15));
    const QPen textPen(Qt::black);

    auto drawHeader = [&](int page) {
        p.setFont(headerFont);
        p.setPen(textPen);
        const QString pageText = QString::number(page);
        for (int i = 0; i < leftLines.size(); ++i) {
            // The page number goes into a copy, so the marker is still there for the next page.
            QString line = leftLines[i];
            line.replace(QLatin1String("[Page #]"), pageText);
            p.drawText(QPointF(left, headerTop + hfm.ascent() + i * hfm.lineSpacing()), line);
        }
        for (int i = 0; i < rightLines.size(); ++i) {
            QString line = rightLines[i];
            line.replace(QLatin1String("[Page #]"), pageText);
            // Measured after the page number is filled in, so that the line ends at the right
            // margin whatever the number's length. Trailing spaces count in the width.
            const double w = hfm.horizontalAdvance(line);
            p.drawText(QPointF(right - w, headerTop + hfm.ascent() + i * hfm.lineSpacing()), line);
        }
    };
    auto drawColumnHeads = [&](double y) {
        const QRectF band(left, y, tableWidth, headRowH);
        p.fillRect(band, QColor(222, 226, 232));
        p.setPen(gridPen);
        p.drawRect(band);
        p.setFont(boldFont);
        double x = left;
        for (const Col& c : cols) {
            const QRectF cell(x, y, c.Width, headRowH);
            p.setPen(gridPen);
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.setPen(textPen);
            const QRectF text = cell.adjusted(pad, 0, -pad, 0);
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                       bbfm.elidedText(m_grid->Column(c.Column).Caption, Qt::ElideRight, text.width()));
            x += c.Width;
        }
    };

    const QList<TSysGridModel::TExpandedRow> rows = m_grid->Model()->ExpandedRows();
    int page = 1;
    double y = 0;
    auto startPage = [&] {
        // Opening the painter has already started the first page; newPage here would leave it
        // blank.
        if (page > 1)
            printer->newPage();
        drawHeader(page);
        y = bodyTop;
        drawColumnHeads(y);
        y += headRowH;
    };
    // Started before the loop, so a grid without rows still prints one page with header and column
    // heads.
    startPage();
    for (const TSysGridModel::TExpandedRow& row : rows) {
        // A row that does not fit moves to the next page whole. The test runs once per row, so
        // even a page too short for one row cannot cause an endless loop.
        if (y + rowH > bottom) {
            ++page;
            startPage();
        }
        const QRectF band(left, y, tableWidth, rowH);
        // A negative Source marks a line that has no record behind it: its own text runs across
        // the table instead of cells.
        if (row.Source < 0) {
            p.fillRect(band, QColor(236, 238, 242));
            p.setPen(gridPen);
            p.drawLine(band.bottomLeft(), band.bottomRight());
            p.drawLine(band.topLeft(), band.bottomLeft());
            p.drawLine(band.topRight(), band.bottomRight());
            p.setFont(boldFont);
            p.setPen(textPen);
            // Each level indents by 4 mm, so level 2 starts 8.8 mm from the edge, padding
            // included.
            const QRectF text = band.adjusted(pad + row.Level * len(4000), 0, -pad, 0);
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, bbfm.elidedText(row.Text, Qt::ElideRight, text.width()));
        } else {
            p.setFont(bodyFont);
            double x = left;
            for (const Col& c : cols) {
                const QRectF cell(x, y, c.Width, rowH);
                const QRectF text = cell.adjusted(pad, 0, -pad, 0);
                const bool number = m_grid->Column(c.Column).Kind != TGridColumnKind::Text;
                p.setPen(textPen);
                p.drawText(text, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                           bfm.elidedText(m_grid->Model()->DisplayText(row.Source, c.Column), Qt::ElideRight,
                                          text.width()));
                x += c.Width;
            }
            p.setPen(gridPen);
            p.drawLine(band.bottomLeft(), band.bottomRight());
            // Draws the left edge of each column; x then stands at the table's right edge for the
            // closing line.
            x = left;
            for (const Col& c : cols) {
                p.drawLine(QPointF(x, y), QPointF(x, y + rowH));
                x += c.Width;
            }
            p.drawLine(QPointF(x, y), QPointF(x, y + rowH));
        }
        y += rowH;
    }
    p.end();
    return page;
}

bool TGridPrinter::PrintToPdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PreparePrinter(&printer);
    if (Render(&printer) <= 0)
        return false;
    // Render has ended its painter by now, so the file is written out. A file that does not exist
    // has size 0 and answers false.
    return QFileInfo(path).size() > 0;
}

void TGridPrinter::Preview()
{
    registerPreviewScreen();
    TDialogRequest r;
    r.Kind = QStringLiteral("GRIDPREVIEW");
    r.Fields.insert(QStringLiteral("xTitle"), DocumentName);
    // Puts the former pointer back on each way out, so no pointer to this object outlives the call
    // and a nested preview returns to the outer one.
    struct Scope {
        TGridPrinter* previous;
        ~Scope() { g_previewPrinter = previous; }
    } scope{g_previewPrinter};
    g_previewPrinter = this;
    dlg_Show(r);
}

// Sets the margins and titles for a later print; a null printer is ignored. The date and time are
// fixed at this call, not when the pages are drawn.
void sgrd_SetPrintHeader(TGridPrinter* printer, const QString& title, const QString& subtitle)
{
    if (!printer)
        return;
    printer->HeaderHeight = 5000;
    printer->MarginLeft = 10000;
    printer->MarginTop = 20000;
    printer->MarginRight = 10000;
    printer->MarginBottom = 10000;
    printer->HeaderFontName = QStringLiteral("Lucida Console");
    printer->HeaderFontSize = 8;
    const QString cr = QStringLiteral("\r");
    // titleLines splits at each carriage return, which gives four lines, as many as the right
    // title has.
    printer->LeftTitle = " Company : [" + xCO.trimmed() + "]  " + xBRName.trimmed() + cr + " Program : [Version: " +
                         xEXEVersion.trimmed() + "] " + title.trimmed() + cr + " User    : " + xUserCode.trimmed() + cr +
                         " " + subtitle.trimmed();
    // The trailing spaces hold the text away from the right margin, since Render aligns the lines
    // by their full width. Render replaces [Page #] on each page.
    printer->RightTitle = "Date : " + sg_GetDate(0) + "   " + cr + "Time : " + sg_GetTime() + "     " + cr +
                          "Page : [Page #]" + "           " + cr + " ";
    printer->DocumentName = title.trimmed();
}

#pragma once
// Printing a grid: pages with a page header (left and right title texts)
// above the grid's visible columns, in their shown order, with every group
// expanded. The screens set the header with sgrd_SetPrintHeader and show the
// print preview; tests print to PDF.
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;
class TSysGrid;

class TGridPrinter {
public:
    explicit TGridPrinter(TSysGrid* grid) : m_grid(grid) {}
    TSysGrid* Grid() const { return m_grid; }

    // Page set-up; lengths in thousandths of a millimetre.
    int HeaderOffset = 6350;   // from the paper's top edge to the page header
    int HeaderHeight = 0;      // least height of the page header
    int MarginLeft = 12700, MarginTop = 12700, MarginRight = 12700, MarginBottom = 12700;
    QString HeaderFontName = QStringLiteral("Lucida Console");
    double HeaderFontSize = 8;
    // The page header's texts, lines separated by carriage returns;
    // "[Page #]" becomes the page number.
    QString LeftTitle, RightTitle;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QPageSize PageSize{QPageSize::A4};
    QString DocumentName;

    // Puts the page set-up on a printer.
    void PreparePrinter(QPrinter* printer) const;
    // Prints the grid on a printer that has not begun; answers the number
    // of pages, 0 when the printer could not be started.
    int Render(QPrinter* printer) const;
    // Prints to a PDF file; false when it could not be written.
    bool PrintToPdf(const QString& path) const;
    // The print preview screen (through the dialog seam, kind "GRIDPREVIEW").
    void Preview();

private:
    TSysGrid* m_grid;
};

// The standard page set-up and page header of a grid print: margins,
// header font, the company, program, title and user on the left and the
// business date, time and page number on the right.
void sgrd_SetPrintHeader(TGridPrinter* printer, const QString& title, const QString& subtitle);

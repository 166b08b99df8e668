#pragma once
// The report engine: lays a template and its datasets out into a page list
// first (what each page draws, in device-free units), so that the page
// count is known before anything is painted; the devices then paint that
// list (SysReportDevice).
#include "SysReportData.h"
#include "SysReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

#include <memory>

// Page units: 1/1200 inch. Fonts are sized in the same units, so a page
// draws alike on screen, paper and PDF.
constexpr double kRepUnitsPerMM = 1200.0 / 25.4;
constexpr double kRepUnitsPerInch = 1200.0;

struct TRepOp {
    enum Kind { Text, Line, Box, Image };
    Kind kind = Text;
    QRectF rect;                 // units on the page; a line runs from top left to bottom right
    QString text;
    TRepFontSpec font;
    int flags = 0;               // Qt alignment and word-wrap flags
    double pen = 0;              // units; 0 draws no outline
    QString fill;                // colour name; empty: no fill
    QImage image;
};

struct TRepPage {
    QList<TRepOp> ops;
};

struct TRepDocument {
    QString name;
    double widthMM = 210, heightMM = 297;
    QList<TRepPage> pages;
};

// What a run needs besides the template: the datasets by name ("SQL01" ..
// "SQL05"), and the date and time a report prints (the business date as
// "yyyy/mm/dd" and "HH:mm:ss"; today's clock when left empty).
struct TRepRunInput {
    QMap<QString, const TRepDataset*> datasets;
    QString date, time;
};

// Lays the report out. Raises EQorError when the master dataset is missing.
TRepDocument rep_Layout(const TRepTemplate& t, const TRepRunInput& input);

// A font of the page units: its pixel size is the point size in units.
class QFont;
QFont rep_Font(const TRepFontSpec& font);

// The built-in functions of the report language (Upper, Trim, Copy,
// Length, Round, Format, Criteria); registered once, before any template
// loads.
void rep_RegisterBuiltins();

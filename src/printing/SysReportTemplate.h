#pragma once
// Report templates: one versioned XML file per report. It holds the page,
// the datasets SQL01 .. SQL05 (SQL01 the master), the bands and their items.
//
//   <report version="1" name="INV001">
//     <page width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//     <dataset name="SQL01" groupBy="" orderBy=""><sql>SELECT ...</sql></dataset>
//     <dataset name="SQL02" keys="DocNo=DocNo"><sql>SELECT ...</sql></dataset>
//     <band type="title|pageHeader|detail|subDetail|summary|pageFooter" height="8" dataset="SQL02"
//           keepTogether="false" pageBreakBefore="false"> items </band>
//     <group name="Cat" expr="Category" keepTogether="true" pageBreakBefore="false">
//       <header height="7"> items </header> <footer height="7"> items </footer>
//     </group>
//   </report>
//
// Groups nest in the order they are written, the first outermost. Items:
// <text text="..."/>, <field field="SQL01.Amount"/>, <expr expr="..."/>,
// <image field="Logo"/> or <image file="expression"/>, <line/>, <box/>,
// <barcode type="EAN13|CODE39|CODE128|QR" expr="..."/>; each with x, y, w, h
// in millimetres and, as they apply, font, size, bold, italic,
// align (left|center|right), valign (top|middle|bottom), mask, wrap (the
// band grows to the text), visible (an expression), pen (mm) and fill.
#include "SysReportExpr.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

struct TRepFontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;   // points
    bool bold = false;
    bool italic = false;
};

struct TRepItem {
    enum Kind { Text, Field, Expr, Image, Line, Box, Barcode };
    Kind kind = Text;
    double x = 0, y = 0, w = 0, h = 0;   // mm from the band's top left
    TRepFontSpec font;
    int align = 0;                       // Qt::Alignment flags
    QString mask;
    bool wrap = false;
    QString text;                        // a text item's words
    TRepExpr value;                      // field, expression, image file name, barcode data
    bool imageFromField = false;
    QString field;                       // dataset.column of an image read from a bytea field
    TRepExpr visible;                    // empty: always shown
    QString barcodeType;
    double pen = 0.2;                    // mm
    QString fill;                        // a box's fill colour; empty: none
};

struct TRepBand {
    enum Kind { Title, PageHeader, GroupHeader, Detail, SubDetail, GroupFooter, Summary, PageFooter };
    Kind kind = Detail;
    bool present = false;
    double height = 0;                   // mm, before growth
    bool keepTogether = false;
    bool pageBreakBefore = false;
    QString dataset = QStringLiteral("SQL01");
    QList<TRepItem> items;
};

struct TRepGroup {
    QString name;                        // upper case
    TRepExpr expr;
    bool keepTogether = false;
    bool pageBreakBefore = false;
    TRepBand header, footer;
};

struct TRepDatasetDef {
    QString name;                        // "SQL01" .. "SQL05"
    QString sql, groupBy, orderBy;
    QList<QPair<QString, QString>> keys; // master column, own column
};

struct TRepPageDef {
    double width = 210, height = 297;    // mm, as the page stands
    double left = 10, top = 10, right = 10, bottom = 10;
};

class TRepTemplate {
public:
    QString name;
    int version = 1;
    TRepPageDef page;
    QList<TRepDatasetDef> datasets;
    TRepBand title, pageHeader, detail, summary, pageFooter;
    QList<TRepBand> subDetails;
    QList<TRepGroup> groups;
    std::vector<TRepAggregateDef> aggregates;

    // Reads a template; raises EQorError naming the template, the line and
    // the column of the first fault (a bad expression, an unknown function,
    // a wrong argument count, an unknown element or dataset).
    static TRepTemplate load(const QByteArray& xml, const QString& name);
    static TRepTemplate loadFile(const QString& path);

    const TRepDatasetDef* dataset(const QString& name) const;
};

// The newest template version this engine reads.
constexpr int kRepTemplateVersion = 1;

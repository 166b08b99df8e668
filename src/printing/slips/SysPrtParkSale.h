#pragma once
// Park-sale slips: a parked sale's header slip, its item list and its item
// details, in four layouts ("1" the header, "2" the header and the item
// list, "3" the header and the item details, "4" the item details alone).
// Each slip ends with the park number's EAN-13 barcode when user parameter
// 26 is "Y", a feed and a cut (and a drawer pulse when the till prints it;
// the back office never opens the drawer); a layout of two slips cuts
// twice in one job.
#include <QByteArray>
#include <QList>
#include <QString>

// The park sale to print, set by the caller: its number and transaction
// type (a number is unique only within its type).
extern QString spssDocNo, spssTxTp;

struct TParkSaleLine {
    QString Description1, StockCode, LinkCode;
    double Quantity = 0, Price = 0, LineTotalIncl = 0;
};

struct TParkSaleSlip {
    QString COName, BRShortName, CCYSymbol;
    QString DocNo, TranDate, TranTime, Details, Account, Name, TillNo;
    double TotalIncl = 0;
    bool Barcode = false;   // user parameter 26 "Y"
    bool OpenDrawer = false;   // printed by the till
    QList<TParkSaleLine> Lines;
};

// "61" and the first ten characters of the trimmed number, padded on the
// left with "0" to ten: the twelve digits the printer completes to EAN-13.
QString spss_BarcodeText(const QString& docNo);

// The slips' bytes.
QByteArray spss_PrintParkHeader(const TParkSaleSlip& slip);
QByteArray spss_PrintItemList(const TParkSaleSlip& slip);
QByteArray spss_PrintItemDetails(const TParkSaleSlip& slip);
// A layout's bytes; empty for a layout other than "1" to "4".
QByteArray spss_Layout(const TParkSaleSlip& slip, const QString& layout);

// Reads the park sale of spssDocNo and spssTxTp of the session's company
// and branch with its lines, and the session's names and switches. A
// missing header or a failed read is shown and answers false.
bool spss_GetParkData(TParkSaleSlip& slip);

// Prints the layout on the session's slip printer; nothing when the park
// sale cannot be read. A printer that does not take the job is reported.
void spss_PrintParkSale(const QString& layout);

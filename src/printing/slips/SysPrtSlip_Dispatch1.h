#pragma once
// The dispatch note slip: which quantities of an invoice leave the
// warehouse now. A heading with the account, dispatch and invoice numbers,
// warehouse, date and delivery address; one block per line dispatched now
// (quantity above 0, printed with its decimals as on
// the invoice, so a picker is never handed more than was invoiced); notes and signature lines.
// The dispatch note road sets the two where texts (values quoted) and calls
// ss_Disp1_PrintDispatchNote; it prints on the session's current printer.
#include <QByteArray>
#include <QList>
#include <QString>

// " WHERE [CO] = ... AND [Branch] = ... AND [Account] = ... AND [DispatchNo] = ..."
extern QString ssDisp1HdrWhere, ssDisp1DetWhere;

struct TDispatchLine {
    QString StockCode, LinkCode, Description1;
    double Quantity = 0;
};

struct TDispatchNote {
    QString Account, Name, DocNo, DispatchNo, DispDate, DTOTime, WH, WHName, Notes, BRShortName;
    QString Address[4];
    QList<TDispatchLine> Lines;   // in the server's order, all of them
};

// Reads and prints the dispatch; nothing prints when it is not found or a
// read failed (shown).
void ss_Disp1_PrintDispatchNote();
// The header into vQuery1 and the lines into vQuery2, then into the note.
bool ss_Disp1_ReadDocument(TDispatchNote& note);
QByteArray ss_Disp1_Layout(const TDispatchNote& note);

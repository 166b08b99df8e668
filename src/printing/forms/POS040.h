#pragma once
// "Document Reprints": the sales, returns and debtor payments of a branch
// (or every branch) over a date range, with searches by account, document,
// till, debtor name and cell number. From the chosen document it re-prints
// the document, its picking slip, delivery note or serial sheet, prints the
// I.O.U. of an account sale, exports a sale or return as CSV (POS041), opens
// the debtor document view (DEB108) and shows the print audit (QOR033,
// QOR034). The rules are in SysDocReprints.
#include "QueryModel.h"
#include "SysDocReprints.h"
#include "SysScreen.h"

class QComboBox;
class QDateEdit;
class QMenu;
class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmPOS040 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS040(QWidget* parent = nullptr);
    ~TfrmPOS040() override;

    QComboBox* cbxBranch;
    QDateEdit *edtFromDate, *edtToDate;
    TSysGrid* grdDocs;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QMenu* mnuGrid;
    QToolButton *btnView, *btnExit, *btnCrossCompany, *btnRefresh;
    QToolButton *btnPrintDoc, *btnPickingSlip, *btnDelNote, *btnPrintIOU, *btnExitDoor, *btnSerialSheet,
        *btnExportCSV;
    QToolButton *btnAccount, *btnDocNo, *btnTillNo, *btnName, *btnCell;

    QString sBranch;
    QString sTempFileName;

    // Lists the documents; with a search, by its condition.
    void BuildGrid(TReprintSearch search = TReprintSearch::None, const QString& text = QString());
    void OpenSearch(const QString& label);
    void btnSearchClick();
    int RowCount() const;
    // The current row as the print commands read it; false on an empty list.
    bool CurrentDoc(TReprintDoc* doc) const;

    void dxViewDocClick();
    void dxPrintDocClick();
    void dxPrintPickingSlipClick();
    void dxPrtDelNoteClick();
    void dxPrintSerialSheetClick();
    void dxPrintIOUClick();
    void dxPrintExitDoorClick();
    void dxExportCSVClick();
    void acConvertDocExecute();
    void MNU_ViewPrintAuditClick();
    void ViewPrintAuditEnquiry();
    void acExitExecute();
    void CommandKey(int character) override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void applyProfitRight();
    bool m_shown = false;
    TQueryModel m_rows;
};

#pragma once
// "OEM Manufacturer": a modal pick list of the OEM numbers recorded for the
// stock branch's items, searched by any part of the number. Opened through
// the dialog seam as "QOR039"; answers xOEMNumber, empty unless a row was
// picked.
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmQOR039 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR039(QWidget* parent = nullptr);
    ~TfrmQOR039() override;

    QString xOEMNumber;

    TSysGrid* grdOEM;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QToolButton *btnSelect, *btnExit, *btnManfCode, *btnOEMNumber, *btnRestore;

    void FormShow();
    void BuildGrid();
    void OpenOEMSearch();
    void Search();
    void Select();
    // Exit: with the search panel shown, clears its edit and hides it;
    // otherwise closes.
    void ExitClick();
    int RowCount() const;
    QString SearchText() const { return m_search; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TQueryModel m_rows;
    QString m_search;   // the current search text; empty for every row
    bool m_shown = false;
};

#pragma once
// "Select Manufactures": a modal pick list of the company's manufacturers,
// by code, searched by the start of the code or by any part of the name.
// Opened through the dialog seam as "QOR028"; answers xReturn ("OK" after
// a pick, "CANCEL" after Exit) with xManufCode and xName.
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmQOR028 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR028(QWidget* parent = nullptr);
    ~TfrmQOR028() override;

    QString xManufCode, xName, xReturn;

    TSysGrid* grdManufacturers;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QToolButton *btnSelect, *btnExit, *btnCode, *btnName, *btnRestore;

    void FormShow();
    // Mode 0 every manufacturer, 1 by code, 2 by name.
    void BuildGrid(int mode = 0, const QString& text = QString());
    void Search();
    void Select();
    void ExitClick();
    int RowCount() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TQueryModel m_rows;
    bool m_shown = false;
};

#pragma once
// "Bulk SMS Voucher : CSV Import Utility": recipients from a delimited file
// into lines of an open SMS voucher batch. The user names the file, the
// delimiter and the file column of each field, previews the records with
// the refused ones marked, and writes the accepted ones in one transaction.
#include "SysVouchBatch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TStatusBar;

class TfrmPOS964 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS964(int batchNo, QWidget* parent = nullptr);

    int xBatchNo;
    int sXCellNo = 0, sXName = 0, sXAmount = 0, sXAddress = 0;
    QString sSMSText;
    double DefaultValue = 0;
    bool BatchHasLines = false;
    QList<TImportRow> Preview;

    QTabWidget* pgcMain;
    QWidget* tabMain;
    QWidget* tabData;
    QLineEdit* edFileName;
    QPushButton* btnBrowse;
    QPushButton* btnImport;
    QTableWidget* grdColumns;
    QLineEdit* edSelected;
    QComboBox* cmbDelimiter;
    QCheckBox* chkIgnoreFirst;
    QLineEdit* edBatchNo;
    QLineEdit* edDescription;
    QLineEdit* edReference;
    QLineEdit* edDefaultValue;
    QPushButton* btnClose;
    QTableWidget* grdPreview;
    QPushButton* btnGenerate;
    QPushButton* btnDiscard;
    QLabel* lblErrors;
    QLabel* lblCount;
    TStatusBar* StatusBar;
    QProgressBar* pbProgress;   // in the status bar while rows are imported or written

    void FormShow();
    void Read_BatchHeader();
    void ColumnEdited(int row);
    void Browse();
    void Import();
    void Discard();
    void Generate();
    TImportColumns Columns() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void refreshColumns();
    void showPreview();
    void showProgress(int done, int total);
    int m_errors = 0;
    bool m_shown = false;
    bool m_refreshing = false;
};

#pragma once
// "System Parameters and Access Codes": the read-only technical reference of
// one screen: its notes, the access codes that guard it with the user's own
// setting, the parameters that steer it with the value in force, and its
// shortcut keys.
#include "DataQuery.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QTableWidget;
class QTabWidget;

// A grid's search line: find next and previous, highlight, match case.
class TGridSearchBar : public QWidget {
    Q_OBJECT
public:
    TGridSearchBar(QTableWidget* grid, QWidget* parent);
    QLineEdit* edFind;
    QCheckBox* chkHighlight;
    QCheckBox* chkMatchCase;
    // Moves to the next (or previous) cell holding the text; false when none.
    bool Find(bool forward);

private:
    void highlight();
    QTableWidget* m_grid;
};

class TfrmQOR710 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR710(QWidget* parent = nullptr);
    ~TfrmQOR710() override;

    QString xFormCode;

    QLineEdit* edFormCode;
    QLineEdit* edDescription;
    QPlainTextEdit* memNotes;
    QTabWidget* pgMain;
    QTableWidget* grdAccess;
    QTableWidget* grdParams;
    QTableWidget* grdShortcut;
    TGridSearchBar* barAccess;
    TGridSearchBar* barParams;
    TGridSearchBar* barShortcut;
    QPushButton* btnClose;
    QPushButton* btnSearch;

    TQuery qryHelpHdr;
    TQuery qryHelpDetl;

    void ExtractData();
    void SearchInGrid();
    void CloseOrHideSearch();

    int AccessCount() const { return sAccessCnt; }
    int ParamCount() const { return sParamCnt; }
    int KeysCount() const { return sKeysCnt; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void addRow(QTableWidget* grid, int& counter, const QString& module, const QString& number,
                const QString& notes, const QString& setting, bool hasSetting);

    int sAccessCnt = 0;
    int sParamCnt = 0;
    int sKeysCnt = 0;
    QShortcut* m_searchKey;
    bool m_shown = false;
};

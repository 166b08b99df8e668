#pragma once
// "Data Grid Filters": the saved filters of a form (SysGridFilter). The user
// builds criteria in the filter control, saves them under a description,
// picks a saved filter, deletes one, and applies the criteria to the grid.
// Filters are listed within the session's company; a user changes and
// deletes only their own filters unless they hold the utilities right
// "UTL" accQOR150OtherUsers.
#include "SysGridFilter.h"
#include "SysMessages.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TStatusBar;
class TSysGrid;

// The right ("UTL") to change and delete other users' saved grid filters.
constexpr int accQOR150OtherUsers = 150;

class TfrmQOR150 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR150(QWidget* parent = nullptr);

    QString xFormCode, xFormName, xSubKey;
    TSysGrid* xDBTableView = nullptr;   // the grid to filter, when there is one
    // Without a grid: the columns offered (field, caption) and the criteria
    // to start from; xFilter holds the criteria applied.
    QList<QPair<QString, QString>> xColumns;
    TGridFilter xFilter;
    QString xReturn;   // "START", "OK", "CANCEL"

    QLineEdit* edFormCode;
    QLineEdit* edFormName;
    QLineEdit* edFilterDesc1;
    QLabel* lblGridID;
    TGridFilterControl* grdFilter;
    TSysGrid* grdFilters;
    QFrame* pnlFilters;
    QLineEdit* edFilterDesc;
    QPushButton* btnSaveAs;
    QPushButton* btnUpdate;
    QPushButton* btnCancel;
    QToolButton* btnApply;
    QToolButton* btnExit;
    QToolButton* btnSaveFilter;
    QToolButton* btnDeleteFilter;
    QToolButton* btnSelectFilter;
    QToolButton* btnAllUsers;
    TStatusBar* StatusBar;

    // What showing the screen does: the header, the filter control and the list.
    void FormShow();
    void BuildGrid();
    void ShowAllUsers();
    void SelectFilter();
    void SaveFilter();     // shows the save panel
    void CancelSave();
    void SaveAs();
    void UpdateFilter();
    void DeleteFilter();
    void ApplyFilter();
    void ExitScreen();

    int SelectedGridID() const { return sGridID; }
    QString AllUsers() const { return sAllUsers; }

    // Whether the logged-in user may change or delete a filter of owner.
    static bool MayChange(const QString& owner);
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void saveFilter(bool update);
    int sGridID = 0;    // the selected filter's number, 0 for none
    int sRecID = 0;     // and its row
    QString sOwner;     // and its user
    QString sAllUsers = QStringLiteral("N");
    bool m_shown = false;
};

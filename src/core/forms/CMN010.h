#pragma once
// "CORVANE : Program Version Mismatch": shown at start-up when the running
// program's version is not the one the site has registered. A newer program
// records its version and goes on; an older one ends.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmCMN010 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN010(QWidget* parent = nullptr);

    QString xEXEVersion;
    QString xSystemVersion;
    QString xReturn;   // "START" while open, "OK" to go on

    QPushButton* btnClose;
    QLabel* lblProgram;
    QLabel* lblVersion;
    QLabel* lblSystemVersion;

    void btnCloseClick();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

namespace qor {
extern QString xSystemVersion;   // the version the site has registered
}

// The program version against the common database's record of it: true when
// the program may go on.
bool sg_CheckEXEVersion();
// Shows the mismatch screen; true when it answers "OK".
bool sg_ShowVersionMismatch();

// The program name the version record is kept under: the logical program
// file name up to its first point ("qorPOS").
QString sg_VersionProgramName();

// sg_CompareVersions, the one comparison of versions, is in SysMachine.h.
#include "SysMachine.h"

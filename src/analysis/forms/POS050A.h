#pragma once
// "Salesrep Commission Utility": generates one salesrep commission run of the
// session's company and branch over a period (rules in SysSalesComm). A
// modal screen of the dialog seam (kind "POS050A"); it closes after a
// confirmed generation.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;
struct TSalesCommInput;

class TfrmPOS050A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS050A(QWidget* parent = nullptr);

    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLineEdit* edBaseLimit;
    QLineEdit* edTargetComm;
    QLineEdit* edBelowTargetComm;
    QLineEdit* edBaseGP;
    QComboBox* cmbCategory0;
    QLabel* lblCnt;
    TStatusBar* StatusBar;
    QToolButton* btnGenerate;
    QToolButton* btnExit;

    // The run number saved by the last generation, 0 when none was.
    int SavedComNo = 0;

    void LoadHeadGroup();
    TSalesCommInput ReadInput() const;
    void Generate();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};

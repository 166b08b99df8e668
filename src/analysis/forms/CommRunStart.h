#pragma once
// The screen that generates one commission run of the session's company and
// branch over a period: a modal screen of the dialog seam that closes after
// a confirmed generation. The salesrep and cashier screens give their shape
// and their fields between the period and the progress count; their rules
// unit checks and runs.
#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;
struct TSalesCommProgress;
struct TSalesCommRefusal;

struct TCommRunStartShape {
    QString code;
    QString title;
    QString status;   // the status bar's second panel
    int width = 520;
    int height = 320;
};

class TfrmCommRunStart : public QDialog {
    Q_OBJECT
public:
    TfrmCommRunStart(const TCommRunStartShape& shape, QWidget* parent);

    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLabel* lblCnt = nullptr;
    TStatusBar* StatusBar = nullptr;
    QToolButton* btnGenerate = nullptr;
    QToolButton* btnExit = nullptr;

    // The run number saved by the last generation, 0 when none was.
    int SavedComNo = 0;

    void Generate();

protected:
    // The screen's own fields go in rows of Form() before Finish() lays the
    // rest out.
    QFormLayout* Form() const { return m_form; }
    void Finish();
    // The rules unit's check of the edits.
    virtual TSalesCommRefusal Validate() const = 0;
    // Last check before the question; false leaves the screen as it is.
    virtual bool ReadyToRun() { return true; }
    // Runs the generation; the run number saved.
    virtual int Run(const TSalesCommProgress& progress) = 0;
    // The screen's own presets when it is first shown.
    virtual void Preset() {}

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    const TCommRunStartShape m_shape;

private:
    QFormLayout* m_form;
    bool m_shown = false;
};

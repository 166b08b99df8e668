#pragma once
// "Swop Modules": the suite's modules offered for switching. A module whose
// window is open is brought to the front; otherwise its program is started
// with the current log-in.
#include <QDialog>

class QTableWidget;

class TfrmCMN998 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN998(QWidget* parent = nullptr);

    QTableWidget* grdModules;

    void BuildGrid();
    QString GetExeDesc(const QString& modCode);
    void Select();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};

// The environment variable that carries the log-in to the suite's own
// programs: user, password, database entry, company and branch, one a line.
constexpr const char* kLogInEnvironment = "CORVANE_LOGIN";

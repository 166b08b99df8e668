#pragma once
// "Application Shutdown": the idle lock's countdown. Ten seconds, one a
// tick; at nought the program ends unless the user returns.
#include <QDialog>

class QProgressBar;
class QPushButton;
class QTimer;

class TfrmCMN012 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN012(QWidget* parent = nullptr);

    int Count = 10;
    bool Terminated = false;
    QProgressBar* Gauge;
    QPushButton* btnReturn;
    QTimer* Timer;

    void Tick();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows the countdown; false when it ended the program.
bool sg_ShowIdleShutdown();

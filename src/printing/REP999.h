#pragma once
// The report template download "REP999": copies a report definition,
// template included, from the cloud control database into the common
// database's vcSysReports, one second after the screen shows.
#include <QDialog>

class QLabel;
class QTimer;

class TfrmREP999 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmREP999(QWidget* parent = nullptr);

    QString xRepName, xModCode;
    bool xReturn = false;

    // Reads the cloud settings and connects; false (reported) when the
    // download cannot start. The download then runs from the timer.
    bool FormShow();
    // Copies the definition; true when the common database now holds it.
    bool Download_Cloud_Report();
    // The timer's work: the message, the download, the close.
    void TimerFired();

    QTimer* timer() const { return m_timer; }
    QString messageText() const;

    // Shows the screen modally and answers xReturn: the runner's road.
    static bool Run(const QString& repName, const QString& modCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_message = nullptr;
    QTimer* m_timer = nullptr;
    bool m_started = false;
};

// The cloud control database's name; "CorvaneControl".
extern QString xCloudDatabase;

#pragma once
// The main window: a multiple-document frame in which every screen opens as
// a child window. Its start-up sequence runs once, when it is first shown.
#include <QMainWindow>

class QMdiArea;

class TfrmMAIN000 : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMAIN000(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return m_mdi; }

    // The start-up sequence; answers false when start-up failed and the
    // window is closing.
    bool FormShow();

    QString sLogInDate;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormClose();
    QMdiArea* m_mdi;
    bool m_shown = false;
    bool m_closed = false;
};

namespace qor {
extern TfrmMAIN000* frmMAIN000;
}

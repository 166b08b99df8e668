#pragma once
// "Open Forms": the child screens open in the main window; the user picks
// one to bring to the front.
#include <QDialog>

class QTableWidget;

class TfrmCMN009 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN009(QWidget* parent = nullptr);

    QString xFormNo;   // the chosen screen's number; empty when none
    QTableWidget* Grid;

    void SelectForm();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

#pragma once
// What the standard dialogs share: a fixed-size modal box with a caption,
// a body, a row of buttons, a status bar (screen code and description), an
// optional display timer that closes the box, and letter keys for buttons.
#include <QDialog>
#include <QMap>
#include <QTimer>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TStatusBar;

// A text as the dialogs show it: carriage returns become line breaks.
QString dlg_DisplayText(const QString& text);

class TDialogBox : public QDialog {
    Q_OBJECT
public:
    TDialogBox(const QString& screenCode, const QString& caption, const QString& description,
               QWidget* parent = nullptr);

    int xTimer = 0;          // milliseconds; the box closes itself when it runs out
    QTimer tmrDisplay;
    TStatusBar* StatusBar;

protected:
    // Runs once, when the box is first shown, before the timer starts.
    virtual void FormShow() {}

    QPushButton* AddButton(const QString& text, QChar key = QChar());
    QLabel* AddTextBox(const QString& objectName);   // a word-wrapped read-only text
    QVBoxLayout* Body;
    QHBoxLayout* ButtonRow;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_code;
    bool m_shown = false;
    QMap<QChar, QPushButton*> m_keys;
};

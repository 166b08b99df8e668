#pragma once
// "Upgrade Details": one ticket of a release with its picture;
// TfrmCMN100B, "View Release Note Image", shows the picture on its own.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmCMN100A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN100A(QWidget* parent = nullptr);

    int xRecID = 0;
    QLineEdit* edReleaseDate;
    QLineEdit* edTicket;
    QLineEdit* edType;
    QComboBox* cmbModule;
    QLineEdit* edTitle;
    QPlainTextEdit* memNotes;
    QLabel* imgNote;
    QPushButton* btnEnlarge;

    void FormShow();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

class TfrmCMN100B : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN100B(QWidget* parent = nullptr);

    int xRecID = 0;
    QLabel* imgNote;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

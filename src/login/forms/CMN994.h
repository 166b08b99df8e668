#pragma once
// "Swop to Another Database": the database entries of the suite (and of the
// session's server category); the user picks one.
#include <QDialog>

class QLineEdit;
class QTableWidget;

class TfrmCMN994 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN994(QWidget* parent = nullptr);

    QString xReturn = QStringLiteral("START");
    QString xDBDisplayName;

    QTableWidget* grdDatabases;
    QLineEdit* edSearch;

    void Load_DatabaseCombo();
    void Select();
    void Cancel();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};

#pragma once
// The hidden search panel of the selection lists: a function key labels it
// with what is searched; its one edit turns what is typed into capitals.
// "Search" runs the search, "Exit" hides the panel.
#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

class TListSearchPanel : public QFrame {
    Q_OBJECT
public:
    TListSearchPanel(const QString& title, QWidget* parent);

    QLabel* lblTitle;
    QLabel* lblSearch;
    QLineEdit* edtSearch;
    QPushButton* btnSearch;
    QPushButton* btnExit;

    // Shows the panel for a search labelled label, with an empty edit.
    void Open(const QString& label);
    QString Label() const;
    QString Text() const;   // trimmed
};

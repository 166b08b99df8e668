#pragma once
// Small parts that several screens build alike: code and password fields
// that turn what is typed into capitals, and the side bar of the grid
// screens with its group headings and buttons.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// Turns every letter typed into the field into a capital, keeping the caret.
void sg_UpperCaseInput(QLineEdit* edit);

// A code or password field: capitals, at most maxLength characters (0: no
// limit), a password shown as "#" for each character.
QLineEdit* sg_CodeEdit(QWidget* parent, const QString& objectName, bool password, int maxLength = 0);

// A heading of a side-bar group.
QLabel* sg_SideBarHeading(const QString& text, QWidget* parent);
// A side-bar button; key names its short-cut at the button's right and in
// the tool tip.
QToolButton* sg_SideBarButton(const QString& text, const QString& name, const QString& key, QWidget* parent);

// A modal screen of entry fields: Escape cancels it (through
// btnCancelClick), and Enter moves between the fields without closing it.
class TEntryDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // As a launched screen's: the fields' signals while they are deleted
    // do not reach the dialog's handlers.
    ~TEntryDialog() override;
    virtual void btnCancelClick() = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

/*
 * Shows the entries of the global xOpenForms in a grid and hands back the number of the one
 * picked. Each show refills the grid and clears xFormNo; Enter, a double click or the button then
 * goes through SelectForm. The callback set up in Register runs the dialog and turns an empty
 * xFormNo into CANCEL, so that text, not the dialog's result code, decides the answer.
 */
#include "CMN009.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

TfrmCMN009::TfrmCMN009(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN009");
    setWindowTitle(QStringLiteral("Open Forms"));
    auto* heading = new QLabel(QStringLiteral("Select a form from the list below to bring it to the front"), this);
    Grid = new QTableWidget(0, 3, this);
    Grid->setObjectName("Grid");
    Grid->setHorizontalHeaderLabels({"Form Title", "Form Name", "No."});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setVisible(false);
    Grid->setColumnWidth(0, 260);
    Grid->setColumnWidth(1, 110);
    Grid->setColumnWidth(2, 50);
    auto* select = new QPushButton(QStringLiteral("Select Form"), this);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    auto* status = new TStatusBar(this);
    status->AddPanel(QStringLiteral("CMN009"), 70);
    status->AddPanel(QStringLiteral("List of Open Forms. Press [Enter] or Double Click to Select Form"), 420);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(exit);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(buttons);
    v->addWidget(Grid);
    v->addWidget(status);
    resize(500, 340);
    connect(select, &QPushButton::clicked, this, &TfrmCMN009::SelectForm);
    connect(exit, &QPushButton::clicked, this, [this] {
        xFormNo.clear();
        reject();
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { SelectForm(); });
}

void TfrmCMN009::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    xFormNo.clear();
    // Painting is held back while the rows are replaced, so the grid is drawn once when it is
    // complete.
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(int(xOpenForms.size()));
    for (int i = 0; i < xOpenForms.size(); ++i) {
        Grid->setItem(i, 0, new QTableWidgetItem(xOpenForms[i].FormTitle));
        Grid->setItem(i, 1, new QTableWidgetItem(xOpenForms[i].FormName));
        Grid->setItem(i, 2, new QTableWidgetItem(QString::number(xOpenForms[i].FormNumber)));
    }
    Grid->setUpdatesEnabled(true);
    // Preselecting the first row lets Enter work at once; with no open forms there is no row to
    // select.
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
    Grid->setFocus();
}

void TfrmCMN009::SelectForm()
{
    const int row = Grid->currentRow();
    // Column 2 holds the form number as text. With an empty grid currentRow is -1 and xFormNo
    // stays empty, so Register answers CANCEL even though the dialog is accepted.
    xFormNo = row >= 0 && Grid->item(row, 2) ? Grid->item(row, 2)->text() : QString();
    accept();
}

void TfrmCMN009::keyPressEvent(QKeyEvent* e)
{
    // Handled before QDialog sees the key, which would otherwise press the default button,
    // possibly Exit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        SelectForm();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        xFormNo.clear();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCMN009::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN009"), [](const TDialogRequest&) {
        TfrmCMN009 f;
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 3));
        f.exec();
        TDialogAnswer a;
        // The dialog lives on this callback's stack, so the choice is copied into the answer
        // before it goes.
        a.Result = f.xFormNo.isEmpty() ? QStringLiteral("CANCEL") : QStringLiteral("OK");
        a.Fields.insert("xFormNo", f.xFormNo);
        return a;
    });
}

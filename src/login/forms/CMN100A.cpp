/*
 * Shows one release note with its module, text and picture, and a second dialog with the picture
 * at full size. The caller's request gives the record number and release date; FormShow reads the
 * rest from the common database on the first show. The enlarged view receives only the record
 * number and runs its own query. Both dialogs decode pictures through loadPicture, which replaces
 * the contents of the global xMemStream.
 */
#include "CMN100A.h"

#include "DataQuery.h"
#include "DataUCMN.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN100A");

// The picture of a ticket through the shared byte stream; false when it has
// none.
bool loadPicture(const QByteArray& blob, QLabel* label)
{
    // Cleared even when there is no picture, so the shared stream does not keep the bytes of an
    // earlier one.
    xMemStream.clear();
    if (blob.isEmpty())
        return false;
    xMemStream = blob;
    QPixmap p;
    // Bytes that Qt cannot decode as an image count as no picture, and the label is left
    // untouched.
    if (!p.loadFromData(xMemStream))
        return false;
    label->setPixmap(p);
    return true;
}
} // namespace

TfrmCMN100A::TfrmCMN100A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN100A");
    setWindowTitle(QStringLiteral("Upgrade Details"));
    const auto ro = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    edReleaseDate = ro("edReleaseDate");
    edTicket = ro("edTicket");
    edType = ro("edType");
    edTitle = ro("edTitle");
    cmbModule = new QComboBox(this);
    cmbModule->setObjectName("cmbModule");
    // The list only displays the note's module: the user cannot open it, but FormShow can still
    // set its index.
    cmbModule->setEnabled(false);
    memNotes = new QPlainTextEdit(this);
    memNotes->setObjectName("memNotes");
    memNotes->setReadOnly(true);
    imgNote = new QLabel(this);
    imgNote->setObjectName("imgNote");
    imgNote->setFixedSize(240, 180);
    // The picture is stretched to the fixed 240 by 180 whatever its proportions; the enlarged view
    // shows it unscaled.
    imgNote->setScaledContents(true);
    btnEnlarge = new QPushButton(QStringLiteral("View Enlarged Image"), this);
    btnEnlarge->setObjectName("btnEnlarge");
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Release Date"), edReleaseDate);
    f->addRow(QStringLiteral("Ticket Number"), edTicket);
    f->addRow(QStringLiteral("Module"), cmbModule);
    f->addRow(QStringLiteral("Type"), edType);
    auto* top = new QHBoxLayout;
    top->addLayout(f, 1);
    auto* pic = new QVBoxLayout;
    pic->addWidget(imgNote);
    pic->addWidget(btnEnlarge);
    top->addLayout(pic);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(edTitle);
    v->addWidget(memNotes, 1);
    v->addLayout(b);
    resize(640, 480);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEnlarge, &QPushButton::clicked, this, [this] {
        sg_Guard(kScreen, "btnEnlargeClick", [this] {
            TfrmCMN100B big(this);
            // Has to be set before exec, because showing the dialog triggers the query that uses
            // it.
            big.xRecID = xRecID;
            big.exec();
        });
    });
}

void TfrmCMN100A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the load, so a later show event does not read the note again.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCMN100A::FormShow()
{
    m_shown = true;
    cmbModule->clear();
    TQuery mods(QStringLiteral("qryModules"), &cData->CorvaneCommon);
    lgn_PrepareModules(mods);
    try {
        mods.Open();
        // Items read as code, dash, name, for instance "POS - Sales". The code comes first because
        // the note itself carries only the code, which is looked up in this list at the end.
        for (mods.First(); !mods.Eof(); mods.Next())
            cmbModule->addItem(mods.FieldByName("ModCode").AsString() + " - " + mods.FieldByName("ModName").AsString());
    } catch (const EQorError&) {
        // the module names are a help only
    }
    TQuery q(QStringLiteral("qryNote"), &cData->CorvaneCommon);
    lgn_PrepareReleaseNote(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: vcSysUpgradeDet :-\r" + e.Message, kScreen, "FormShow");
        return;
    }
    // A record number without a note leaves the fields empty, apart from the release date already
    // set by the caller.
    if (q.IsEmpty())
        return;
    btnEnlarge->setVisible(false);
    edTicket->setText(q.FieldByName("TaskID").AsString());
    edTitle->setText(q.FieldByName("Title").AsString());
    memNotes->setPlainText(q.FieldByName("Notes").AsString());
    edType->setText(q.FieldByName("TaskType").AsString());
    const QByteArray image = q.FieldByName("Images").AsBytes();
    // An image of 100 bytes or fewer is not even tried: 100 fails the test, 101 goes on to
    // loadPicture. The button appears only when the picture was really decoded, so there is
    // something to enlarge.
    if (image.size() > 100 && loadPicture(image, imgNote))
        btnEnlarge->setVisible(true);
    const QString mod = q.FieldByName("ModCode").AsString().trimmed();
    // This needs the list filled above; when the module query failed, the list is empty and no
    // module can be shown.
    if (!mod.isEmpty())
        cmbModule->setCurrentIndex(sg_ComboIndexOf(mod, cmbModule, 1));
}

void TfrmCMN100A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmCMN100A f(QApplication::activeWindow());
        // Text that is not a number becomes 0. The fields are set before exec because FormShow
        // reads xRecID as soon as the dialog appears.
        f.xRecID = r.field("xRecID").toInt();
        f.edReleaseDate->setText(r.field("ReleaseDate"));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}

// The label has neither a fixed size nor scaled contents here, so it takes the picture's own size.
TfrmCMN100B::TfrmCMN100B(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN100B");
    setWindowTitle(QStringLiteral("View Release Note Image"));
    imgNote = new QLabel(this);
    imgNote->setObjectName("imgNote");
    imgNote->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(imgNote, 1);
    v->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCMN100B::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Stops a repeated show event from running the image query again.
    m_shown = true;
    sg_Guard(QStringLiteral("CMN100B"), "FormShow", [this] { FormShow(); });
}

void TfrmCMN100B::FormShow()
{
    m_shown = true;
    TQuery q(QStringLiteral("qryImage"), &cData->CorvaneCommon);
    lgn_PrepareReleaseNoteImages(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: vcSysUpgradeDet :-\r" + e.Message, "CMN100B", "FormShow");
        // After a failed read the dialog stays open without a picture until the user closes it.
        return;
    }
    // Only the first record's picture is used. The resize has to follow the loading, because the
    // label's preferred size comes from its pixmap.
    if (!q.IsEmpty() && loadPicture(q.FieldByName("Images").AsBytes(), imgNote))
        adjustSize();
}

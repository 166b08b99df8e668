/*
 * Turns a CSV file into voucher lines of one batch in two steps, a preview and then the writing.
 * Import passes the file, the delimiter and the column numbers to vb_PrepareImport and appends the
 * returned rows to Preview; Generate hands Preview to vb_ImportRows, and Discard empties it.
 * FormShow has to come first, because it loads the default amount, the SMS text and the flag for
 * existing lines that these steps use. Preview and m_errors change together, followed by
 * showPreview, so that grid and labels agree with them. Column numbers and the last folder are
 * kept in the session.
 */
#include "POS964.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS964");
// Both arrays are indexed by grid row, and Columns() and Import rely on the same order: 0 cell
// number, 1 name, 2 amount, 3 address. Reordering one place alone would store or read a number
// under the wrong field.
const char* const kFields[] = {"Cell No.", "Recepients Name", "Amount", "Address"};
const char* const kKeys[] = {"POS964C01", "POS964C02", "POS964C03", "POS964C04"};

QLineEdit* readOnly(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in the file name field would press one
    // of them. Switching that off leaves Enter to the field's own handler.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmPOS964::TfrmPOS964(int batchNo, QWidget* parent) : QDialog(parent), xBatchNo(batchNo)
{
    setObjectName("frmPOS964");
    setWindowTitle(QStringLiteral("Bulk SMS Voucher : CSV Import Utility"));
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName("pgcMain");

    // ---- page "Main"
    tabMain = new QWidget(pgcMain);
    edFileName = new QLineEdit(tabMain);
    edFileName->setObjectName("edFileName");
    btnBrowse = button(tabMain, QStringLiteral("..."), "btnBrowse");
    btnImport = button(tabMain, QStringLiteral("&Import"), "btnImport");
    grdColumns = new QTableWidget(4, 2, tabMain);
    grdColumns->setObjectName("grdColumns");
    grdColumns->setHorizontalHeaderLabels({QStringLiteral("Column Name"), QStringLiteral("Col.No.")});
    grdColumns->verticalHeader()->setVisible(false);
    for (int r = 0; r < 4; ++r) {
        auto* name = new QTableWidgetItem(QString::fromLatin1(kFields[r]));
        // The field names are fixed; the number in the second column is what the user edits.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grdColumns->setItem(r, 0, name);
        // 0 stands for a field that is not taken from the file. Each row needs an item from the
        // start, because the later code uses item(r, 1) without testing for null.
        auto* no = new QTableWidgetItem(QStringLiteral("0"));
        no->setTextAlignment(Qt::AlignCenter);
        grdColumns->setItem(r, 1, no);
    }
    edSelected = readOnly(tabMain, "edSelected");
    cmbDelimiter = new QComboBox(tabMain);
    cmbDelimiter->setObjectName("cmbDelimiter");
    // Import takes the delimiter from the second character of the caption, so a new entry must
    // keep the bracket form: "[;] - Semi-Colon" gives the semicolon.
    cmbDelimiter->addItems({QStringLiteral("[,] - Comma"), QStringLiteral("[;] - Semi-Colon"),
                            QStringLiteral("[:] - Colon"), QStringLiteral("[|] - Pipe"), QStringLiteral("[.] - Dot")});
    chkIgnoreFirst = new QCheckBox(QStringLiteral("Ignore First Line on CSV (Column Title Line)"), tabMain);
    chkIgnoreFirst->setObjectName("chkIgnoreFirst");
    auto* grpBatch = new QGroupBox(tabMain);
    edBatchNo = readOnly(grpBatch, "edBatchNo");
    edDescription = readOnly(grpBatch, "edDescription");
    edReference = readOnly(grpBatch, "edReference");
    edDefaultValue = readOnly(grpBatch, "edDefaultValue");
    auto* bl = new QFormLayout(grpBatch);
    bl->addRow(QStringLiteral("Batch No."), edBatchNo);
    bl->addRow(QStringLiteral("Description"), edDescription);
    bl->addRow(QStringLiteral("Reference No."), edReference);
    bl->addRow(QStringLiteral("Default Voucher Value"), edDefaultValue);
    btnClose = button(tabMain, QStringLiteral("&Close"), "btnClose");
    auto* ml = new QGridLayout(tabMain);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Select CSV File to Import"), tabMain));
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(btnBrowse);
    fileRow->addWidget(btnImport);
    ml->addLayout(fileRow, 0, 0, 1, 2);
    ml->addWidget(new QLabel(QStringLiteral("Enter the Column Number that corresponds to your CSV Column List"), tabMain),
                  1, 0);
    ml->addWidget(grdColumns, 2, 0, 4, 1);
    auto* opts = new QFormLayout;
    opts->addRow(QStringLiteral("No.of Columns Selected"), edSelected);
    opts->addRow(QStringLiteral("Delimiter Character"), cmbDelimiter);
    opts->addRow(chkIgnoreFirst);
    ml->addLayout(opts, 2, 1);
    ml->addWidget(grpBatch, 3, 1);
    ml->addWidget(new QLabel(QStringLiteral("NOTE:  To be able to SMS the Voucher to the recepient, the Cell.No MUST BE "
                                            "Filled."),
                             tabMain),
                  6, 0, 1, 2);
    ml->addWidget(btnClose, 7, 1, Qt::AlignRight);

    // ---- page "Imported CSV Data"
    tabData = new QWidget(pgcMain);
    grdPreview = new QTableWidget(0, 6, tabData);
    grdPreview->setObjectName("grdPreview");
    // The order of these headings must match the list of cells built in showPreview.
    grdPreview->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Voucher No."),
                                           QStringLiteral("Cell No."), QStringLiteral("Amount"),
                                           QStringLiteral("Name"), QStringLiteral("Address")});
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->verticalHeader()->setVisible(false);
    const int widths[] = {95, 110, 110, 80, 190, 190};
    for (int c = 0; c < 6; ++c)
        grdPreview->setColumnWidth(c, widths[c]);
    btnGenerate = button(tabData, QStringLiteral("Generate Vouchers"), "btnGenerate");
    btnDiscard = button(tabData, QStringLiteral("Discard CSV"), "btnDiscard");
    lblErrors = new QLabel(QStringLiteral("Errors Found : 0"), tabData);
    lblErrors->setObjectName("lblErrors");
    lblCount = new QLabel(QStringLiteral("Voucher Count : 0"), tabData);
    lblCount->setObjectName("lblCount");
    auto* dl = new QVBoxLayout(tabData);
    dl->addWidget(grdPreview, 1);
    auto* dButtons = new QHBoxLayout;
    dButtons->addWidget(lblErrors);
    dButtons->addWidget(lblCount);
    dButtons->addStretch();
    dButtons->addWidget(btnDiscard);
    dButtons->addWidget(btnGenerate);
    dl->addLayout(dButtons);

    pgcMain->addTab(tabMain, QStringLiteral("Main"));
    pgcMain->addTab(tabData, QStringLiteral("Imported CSV Data"));
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setFixedWidth(200);
    pbProgress->hide();
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar, 1);
    status->addWidget(pbProgress);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pgcMain, 1);
    v->addLayout(status);
    resize(820, 520);

    connect(btnImport, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnImportClick", [this] { Import(); }); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnBrowseClick", [this] { Browse(); }); });
    connect(btnGenerate, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnGenerateClick", [this] { Generate(); }); });
    connect(btnDiscard, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnDiscardClick", [this] { Discard(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // itemChanged fires for changes made by code too, including a new background, so m_refreshing
    // marks those and they are ignored. Connecting after the rows are filled keeps the constructor
    // from triggering it.
    connect(grdColumns, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing && item->column() == 1)
            sg_Guard(kScreen, "grdColumnsSetEditText", [this, item] { ColumnEdited(item->row()); });
    });
    // A question mark followed by Enter opens the file dialog. The field is emptied first, so a
    // cancelled choice does not leave the question mark behind as a file name.
    connect(edFileName, &QLineEdit::returnPressed, this, [this] {
        if (edFileName->text().trimmed() == QLatin1String("?")) {
            edFileName->clear();
            sg_Guard(kScreen, "edFileNameKeyPress", [this] { Browse(); });
        }
    });
    // The keys click the buttons instead of calling the methods, so they share the same guarded
    // path and do nothing while a button is disabled.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, btnImport, &QPushButton::click);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnGenerate, &QPushButton::click);
}

// Loading again on a later show event would replace column numbers the user has just edited with
// those from the session.
void TfrmPOS964::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS964::FormShow()
{
    Read_BatchHeader();
    // Without the flag, each setText would run ColumnEdited while the remaining rows still hold
    // their old numbers, and a passing match would be reset to 0.
    m_refreshing = true;
    // A missing or unreadable session value becomes 0 through toInt, and qMax lifts a negative one
    // to 0, so a stored -3 loads as "not used".
    for (int r = 0; r < 4; ++r)
        grdColumns->item(r, 1)->setText(QString::number(qMax(0, sg_ReadSession(QString::fromLatin1(kKeys[r])).toInt())));
    m_refreshing = false;
    refreshColumns();
    cmbDelimiter->setCurrentIndex(0);
    pgcMain->setCurrentWidget(tabMain);
    edFileName->setFocus();
}

// On a failed read or an unknown batch it returns early, and DefaultValue, sSMSText and
// BatchHasLines keep their initial values.
void TfrmPOS964::Read_BatchHeader()
{
    TVoucherBatchHeader h;
    QString error;
    if (!vb_LoadHeaderByNo(xBatchNo, h, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkHdr :-\r" + error, kScreen, "Read_BatchHeader");
        return;
    }
    if (!h.Found)
        return;
    edBatchNo->setText(QString::number(h.BatchNo));
    edDescription->setText(h.Description);
    edReference->setText(h.Reference);
    DefaultValue = h.VoucherValue;
    edDefaultValue->setText(sg_FormatAmount(h.VoucherValue, 2));
    sSMSText = h.SMSAddText;
    // Read once when the dialog opens and passed on with each import request. Any count other than
    // 0 is taken as lines present.
    BatchHasLines = vb_LineCount(xBatchNo, error) != 0;
}

// Unreadable or negative entries count as 0: "abc" and "-2" both give 0, "3" gives 3. The text in
// the grid itself is not corrected.
TImportColumns TfrmPOS964::Columns() const
{
    const auto n = [this](int r) { return qMax(0, grdColumns->item(r, 1)->text().trimmed().toInt()); };
    TImportColumns c;
    c.CellNo = n(0);
    c.Name = n(1);
    c.Amount = n(2);
    c.Address = n(3);
    return c;
}

// Colours the fields in use and recounts them. Setting a background raises itemChanged, so without
// the flag this method would call itself again through ColumnEdited. It leaves the flag false, so
// a caller cannot count on its own setting lasting beyond this call.
void TfrmPOS964::refreshColumns()
{
    m_refreshing = true;
    for (int r = 0; r < 4; ++r) {
        auto* item = grdColumns->item(r, 1);
        const bool on = item->text().trimmed().toInt() > 0;
        item->setBackground(on ? QBrush(QColor(255, 255, 170)) : QBrush());
    }
    m_refreshing = false;
    edSelected->setText(QString::number(Columns().Selected()));
}

// Keeps a column number from serving two fields, the latest entry winning. With Cell No. at 1 and
// Recepients Name at 2, typing 1 for the name sets Cell No. to 0.
void TfrmPOS964::ColumnEdited(int row)
{
    const int no = grdColumns->item(row, 1)->text().trimmed().toInt();
    // Several fields may be 0 at the same time, so the search for a match runs for positive
    // numbers alone.
    if (no > 0) {
        // A file column serves one field: the first other field with the
        // same number gives it up.
        for (int r = 0; r < 4; ++r)
            if (r != row && grdColumns->item(r, 1)->text().trimmed().toInt() == no) {
                m_refreshing = true;
                grdColumns->item(r, 1)->setText(QStringLiteral("0"));
                m_refreshing = false;
                break;
            }
    }
    refreshColumns();
}

// Starts in the folder used last, or in TEMP below xEXEPath when the session holds none.
void TfrmPOS964::Browse()
{
    QString folder = sg_ReadSession(QStringLiteral("POS964Path"));
    if (folder.trimmed().isEmpty())
        folder = QDir(xEXEPath).filePath(QStringLiteral("TEMP"));
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("CORVANE : Import CSV File Into Bulk Vouchers"),
                                                      folder);
    // A cancelled dialog returns an empty name; the file name field and the remembered folder then
    // stay as they were.
    if (file.isEmpty())
        return;
    edFileName->setText(file);
    sg_WriteSession(QStringLiteral("POS964Path"), QFileInfo(file).absolutePath());
}

// Reads the file into the preview; voucher lines are written later, by Generate. Importing again
// without Discard adds to the rows already shown.
void TfrmPOS964::Import()
{
    TImportRequest request;
    request.Columns = Columns();
    // With no column selected the session keeps its earlier numbers instead of being overwritten
    // with zeros. The request still goes on, and whether it is refused is up to vb_PrepareImport.
    if (request.Columns.Selected() != 0) {
        sXCellNo = request.Columns.CellNo;
        sXName = request.Columns.Name;
        sXAmount = request.Columns.Amount;
        sXAddress = request.Columns.Address;
        // Same order as kKeys, so that each number is stored under its own field's key.
        const int numbers[] = {sXCellNo, sXName, sXAmount, sXAddress};
        for (int r = 0; r < 4; ++r)
            sg_WriteSession(QString::fromLatin1(kKeys[r]), QString::number(numbers[r]));
    }
    request.FileName = edFileName->text();
    request.Delimiter = cmbDelimiter->currentText().at(1);
    request.SkipFirst = chkIgnoreFirst->isChecked();
    request.DefaultValue = DefaultValue;
    request.BatchHasLines = BatchHasLines;
    pbProgress->setValue(0);
    // The rows already previewed are handed in, and the new ones come back in p.Rows. The bar
    // appears with the first progress report, so a refusal before that does not make it flash up.
    const TImportPrepared p = vb_PrepareImport(xBatchNo, request, Preview, [this](int done, int total) {
        pbProgress->show();
        showProgress(done, total);
    });
    pbProgress->hide();
    if (!p.Refusal.isEmpty()) {
        sg_StatusMessage("Error", p.Refusal, StatusBar, 1);
        // A refusal need not name a field. Without a name, or with one that no widget has, the
        // focus stays where it is.
        if (auto* w = p.Focus.isEmpty() ? nullptr : findChild<QWidget*>(p.Focus))
            w->setFocus();
        return;
    }
    // Nothing new to add: the preview, its error count and the current page are left alone.
    if (p.Shown || p.Rows.isEmpty())
        return;
    // Rows and errors are both added up: 10 rows with 1 error followed by 5 rows with 2 errors
    // show as 15 vouchers and 3 errors.
    Preview += p.Rows;
    m_errors += p.Errors;
    showPreview();
    sg_StatusMessage("Info", QStringLiteral("Import Complete..."), StatusBar, 1);
    pgcMain->setCurrentWidget(tabData);
}

// The share of lines done, the window repainted when the bar moves.
void TfrmPOS964::showProgress(int done, int total)
{
    const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
    // Repainting for each line would slow a long run; with 1000 lines the bar moves about 100
    // times.
    if (percent == pbProgress->value())
        return;
    pbProgress->setValue(percent);
    // User input is held back, so a click on Discard or Import cannot change Preview while the
    // rows are still being worked through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Rebuilds the whole grid from Preview, which stays the source; the grid is a read-only picture of
// it.
void TfrmPOS964::showPreview()
{
    // Painting is off while the cells are filled, so that a large file does not repaint the grid
    // cell by cell.
    grdPreview->setUpdatesEnabled(false);
    // Going down to 0 rows makes the table delete its old items before it grows to the new size.
    grdPreview->setRowCount(0);
    grdPreview->setRowCount(int(Preview.size()));
    for (int row = 0; row < Preview.size(); ++row) {
        const TImportRow& r = Preview.at(row);
        // The second cell is left blank because a previewed row has no voucher number to show yet.
        const QStringList cells{r.Status, QString(), r.CellNo, sg_FormatAmount(r.Amount, 2), r.Name, r.Address};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, so nothing here has to delete it.
            grdPreview->setItem(row, c, item);
        }
    }
    grdPreview->setUpdatesEnabled(true);
    lblErrors->setText("Errors Found : " + QString::number(m_errors));
    lblCount->setText("Voucher Count : " + QString::number(Preview.size()));
}

// The error count is reset together with the rows, because Import adds to it and would otherwise
// carry the old errors into the next file.
void TfrmPOS964::Discard()
{
    Preview.clear();
    m_errors = 0;
    showPreview();
    pgcMain->setCurrentWidget(tabMain);
}

// Writes the previewed rows to the batch after the user confirms. The three failure results return
// before accept(), so the dialog stays open with Preview unchanged by this method, ready for
// another try or a discard.
void TfrmPOS964::Generate()
{
    if (!sg_AskYesNo(QStringLiteral("GENERATE Vouchers"), QStringLiteral("Accept Imported Data ?")))
        return;
    sg_StatusMessage("Info", QStringLiteral("Importing CSV to Grid..."), StatusBar, 1);
    pbProgress->setValue(0);
    pbProgress->show();
    // The SMS text read from the batch header goes along with the rows, and showProgress drives
    // the bar during the writing.
    const TImportResult r =
        vb_ImportRows(xBatchNo, Preview, sSMSText, nullptr, [this](int done, int total) { showProgress(done, total); });
    // Hidden before the result is examined, so that none of the returns below leaves the bar on
    // screen.
    pbProgress->hide();
    if (r == TImportResult::NoNumber) {
        sg_StatusMessage("Error", QStringLiteral("Error Generating Voucher No"), StatusBar, 1);
        return;
    }
    if (r == TImportResult::Duplicate) {
        sg_StatusMessage("Error", QStringLiteral("Cell Number Already Entered on a Previous Line"), StatusBar, 1);
        return;
    }
    if (r == TImportResult::Failed)
        return;   // reported by the data module; nothing written, the preview stays
    sg_StatusMessage("Info", QStringLiteral("Import Complete..."), StatusBar, 1);
    pgcMain->setCurrentWidget(tabMain);
    // Closing after success also drops Preview, so the same rows cannot be generated a second time
    // from this dialog; POS962 then reloads its lines.
    accept();
}

void TfrmPOS964::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        // The batch number is the one thing the requester supplies; the rest is read from the
        // header and the session when the dialog is shown.
        TfrmPOS964 f(r.field("xBatchNo").toInt(), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}

#pragma once
// The report viewer "REP000": finds a report definition (company, then
// common, then the cloud download), builds and opens its datasets, loads
// the template and writes a PDF, prints or previews it as the caller asked.
#include "SysReportEngine.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QStackedWidget;
class TQuery;
class TRepPreview;

class TfrmREP000 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmREP000(QWidget* parent = nullptr);
    ~TfrmREP000() override;

    // Inputs, set by the runner.
    QString xModCode, xRepName, xRepTitle, xShortTitle, xDocNo, xAccount, xGridOutPut, xOutPutType, xDirectPrint;
    std::array<int, 5> xUseCDS{};
    std::array<QString, 5> xWhere, xOrderBy, xGroupBy;
    QString xMailMsgText;
    // Result: the PDF written by this viewer, if any.
    QString xPDFLocation;

    // Opens the viewer: definition, datasets, output. Preview and grid
    // output then wait in the modal loop (or in the test hook). Faults are
    // reported here and close the viewer.
    void Run();

    bool Get_Local_Report();
    bool Read_Common_Report();
    bool BuildSQL();

    // Working state, readable by tests.
    QString sFoundLocalReport, sTemplate;
    std::array<QString, 5> sSQL, sGroupBy, sOrderBy, sRunSQL;
    QString sPDFLocation;

    // Preview controls.
    TRepPreview* preview() const { return m_preview; }
    QLineEdit* pageBox() const { return m_pageBox; }
    QLineEdit* zoomBox() const { return m_zoomBox; }
    bool gridMode() const;
    // The PDF button: writes the PDF by its name rule and opens it.
    void PrintToPDF();
    // Ctrl+E: "Use Desktop Mail" ticked hands the PDF to the desktop's
    // mail program (xdg-email), else the mail screen REP000A.
    void MailReport();
    // The WhatsApp road (system parameters 186 URL, 189 token).
    void WhatsApp();
    // "Open PDF folder": the last PDF shown in its folder, else the folder.
    void OpenPdfFolder();
    // "Display Grid Filter" on the active dataset page; ApplyGridFilter
    // then takes the filter in force on grid n (1..5) into dataset n and
    // regenerates the preview from the first page.
    void GridFilter();
    void ApplyGridFilter(int n);
    class TSysGrid* grid(int n) const;   // 1..5
    class QCheckBox* useDesktopMail() const { return m_desktopMail; }
    // The file name of a PDF road ("P", "BUTTON", "MAIL", "DESKTOP").
    QString PdfFileName(const QString& road) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readDefinition(const TQuery& q);
    bool loadTemplate();
    void runReport();
    void showPreview();
    void showGrid();
    bool writePdf(const QString& path);
    // Ctrl+P and the direct-print roads: the session's printer, else a PDF.
    void printToDevice();
    void updateBoxes();
    void finish();

    std::array<std::unique_ptr<TQuery>, 5> m_sets;
    std::unique_ptr<TQuery> m_local, m_common;
    std::array<std::unique_ptr<class TRepDataset>, 5> m_data;
    std::unique_ptr<TRepTemplate> m_template;
    TRepDocument m_doc;
    QStackedWidget* m_pages = nullptr;
    TRepPreview* m_preview = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QLineEdit* m_zoomBox = nullptr;
    class QTabWidget* m_grids = nullptr;
    bool m_closed = false;
    class QCheckBox* m_desktopMail = nullptr;
};

// Test seams. While set, the viewer hands itself to this hook instead of
// entering its modal loop for the preview and grid outputs.
extern std::function<void(TfrmREP000&)> rep_ViewerHook;
// The print device ("D", "Y", Ctrl+P); rep_Print by default.
extern std::function<bool(const TRepDocument&, const QString& printer, QString* error)> rep_PrintDevice;
// Opens a written PDF (the PDF button); the desktop's viewer by default.
extern std::function<void(const QString& path)> rep_OpenFile;
// The cloud download of a definition that is in neither database (report
// name, module code); true when the common database now holds it.
extern std::function<bool(const QString& repName, const QString& modCode)> rep_CloudDownload;
// Shows the mail screen modally; tests answer it instead.
class TfrmREP000A;
extern std::function<void(TfrmREP000A&)> rep_MailScreenHook;

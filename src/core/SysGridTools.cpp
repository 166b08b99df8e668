/*
 * Moves a list screen's grid between the running view and its outside forms: a layout text in
 * SysSaveGrids, the chooser and filter dialogs, an xlsx workbook and delimited text. Tool buttons
 * enter through sgrd_ListCommand, which passes row moves, sorting and printing to the grid itself
 * and sends the rest to the functions here. The dialogs speak in string fields, so their answers
 * are parsed and checked before the grid is touched. Both exports walk the model's expanded rows,
 * where a negative Source marks a group heading. Company and user come from the session globals,
 * which must be set before a layout is read, saved or deleted.
 */
#include "SysGridTools.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "forms/CMN005.h"
#include "forms/QOR150.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <xlsxwriter.h>

#include <cmath>

using namespace qor;

// ------------------------------------------------------------------ layouts

bool sgrd_LoadGrids(TSysGrid* view, const QString& screenID)
{
    if (!view)
        return false;
    TQuery q(QStringLiteral("vLoadQuery1"), &qData->Corvane);
    q.SQL << "SELECT GridSettings FROM SysSaveGrids" << " WHERE CO = " + sql_Quote(xCO)
          << " AND UserCode = " + sql_Quote(xUserCode) << " AND ScreenID = " + sql_Quote(screenID);
    q.Open();
    if (q.Eof())
        return false;
    const QString text = q.FieldByName("GridSettings").AsString();
    q.Close();
    // The section name "Grid" must stay the same as the one sgrd_CustomiseGrid gives
    // StoreViewToTextStream, or saved layouts are no longer found in their text.
    return RestoreViewFromTextStream(view, text, QStringLiteral("Grid"));
}

void sgrd_SaveGrids(const QString& screenID, const QString& layoutText)
{
    TQuery q(QStringLiteral("vUpdSQL"), &qData->Corvane);
    // One statement both inserts and replaces, which needs a unique key over exactly CO, UserCode
    // and ScreenID; PostgreSQL refuses the ON CONFLICT clause without it.
    q.SQL << "INSERT INTO SYSSaveGrids (CO, UserCode, ScreenID, GridSettings)"
          << " VALUES ($1, $2, $3, $4)"
          << " ON CONFLICT (CO, UserCode, ScreenID)"
          << " DO UPDATE SET GridSettings = EXCLUDED.GridSettings";
    q.Params << xCO << xUserCode << screenID << layoutText;
    try {
        q.ExecSQL();
    } catch (const EQorError& e) {
        throw EQorError(QStringLiteral("%1.sgrd_SaveGrids - Failed to save grid layout for \"%2\". Reason: %3")
                            .arg(QStringLiteral("SysGridTools"), screenID, e.Message));
    }
}

bool sgrd_DeleteGrids(const QString& screenID)
{
    // The batch is shared with other code that uses sg_AddSQL, so it is emptied first; a statement
    // left in it must not run along with this delete.
    sg_ClearSQL();
    sg_AddSQL("DELETE FROM SysSaveGrids  WHERE CO = " + sql_Quote(xCO) + " AND UserCode = " + sql_Quote(xUserCode) +
                  " AND ScreenID = " + sql_Quote(screenID),
              QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1);
}

// ------------------------------------------------------------------ column chooser

bool sgrd_ColumnRestricted(const TGridColumn& column)
{
    // The tests look for the letters anywhere in the upper-cased name, so column names decide who
    // sees what. With the cost right but not the profit right, "UnitCost" is offered while
    // "GPPerc" is left out; without the cost right both are left out.
    const QString name = column.Name.toUpper();
    const bool cost = xAllowViewCost == "Y";
    const bool profit = xAllowViewProfit == "Y";
    if (name.contains("COST") && !cost)
        return true;
    // Profit figures need both rights: a user who may not see profits does
    // not get back the profit columns a screen hid from them.
    return (name.contains("PROFIT") || name.contains("GP")) && !(cost && profit);
}

void sgrd_CustomiseGrid(TSysGrid* view, const QString& screenID)
{
    if (!view)
        return;
    TfrmCMN005::Register();
    // Maps an entry's place in the dialog to its column index in the grid. The captions and the
    // Y/N letters are filled in the same pass, so the three stay parallel and restricted columns
    // take no place in them.
    QList<int> listed;
    QStringList captions;
    QString checked;
    for (int c : view->VisualOrder()) {
        if (sgrd_ColumnRestricted(view->Column(c)))
            continue;
        listed << c;
        captions << view->Column(c).Caption;
        checked += view->ColumnVisible(c) ? 'Y' : 'N';
    }
    const TDialogAnswer a = dlg_Show(TfrmCMN005::MakeRequest(captions, checked));
    const bool apply = a.Fields.value("xApply") == "Y";
    const bool save = a.Fields.value("xSave") == "Y";
    const bool del = a.Fields.value("xDelete") == "Y";

    // The order of the three steps matters: applying first lets the save store the new layout, and
    // deleting last means no saved row remains when both are asked for. A save without an apply
    // stores the grid as it stands.
    if (apply) {
        // The answer's order: the entries' first places, in their new order.
        const QStringList order = a.Fields.value("Order").split(',', Qt::SkipEmptyParts);
        const QString shown = a.Fields.value("Checked");
        QList<int> newOrder;
        // The answer is used whole or not at all. Equal lengths, places within range and no
        // repeats together make Order a permutation of the offered columns. With listed 4, 0, 2
        // and Order "2,0,1", newOrder becomes 2, 4, 0.
        bool valid = order.size() == listed.size() && shown.size() == listed.size();
        for (int i = 0; valid && i < order.size(); ++i) {
            bool ok = false;
            const int from = order[i].trimmed().toInt(&ok);
            valid = ok && from >= 0 && from < listed.size() && !newOrder.contains(listed[from]);
            if (valid)
                newOrder << listed[from];
        }
        if (valid) {
            // Places are filled from the left, so a later move does not disturb those already set,
            // and the restricted columns are pushed behind the offered ones.
            for (int i = 0; i < newOrder.size(); ++i)
                view->MoveColumn(newOrder[i], i);
            // The letters in Checked follow the new order, not the order sent to the dialog, so
            // they are paired with newOrder.
            for (int i = 0; i < newOrder.size(); ++i)
                view->SetColumnVisible(newOrder[i], shown[i] == 'Y');
        }
    }
    if (save)
        sgrd_SaveGrids(screenID, StoreViewToTextStream(view, QStringLiteral("Grid")));
    if (del)
        sgrd_DeleteGrids(screenID);
}

// ------------------------------------------------------------------ Excel

namespace {

// Turns a screen or grid name into one file name without path separators: "Sales/May 24" becomes
// "Sales_May_24". Leading dots go, and a name with nothing left becomes "Grid".
QString safeFileName(const QString& name)
{
    QString out;
    for (QChar ch : name.trimmed())
        out += ch.isLetterOrNumber() || ch == '-' || ch == '_' || ch == '.' ? ch : QChar('_');
    while (out.startsWith('.'))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Grid") : out;
}

QString safeSheetName(const QString& name)
{
    // Excel refuses these seven characters in a sheet name and allows at most 31 characters, so
    // they become underscores and the rest is cut. An empty result falls back to "Sheet1".
    QString out;
    for (QChar ch : name.trimmed())
        out += QStringLiteral("[]:*?/\\").contains(ch) ? QChar('_') : ch;
    while (out.startsWith('\''))
        out.remove(0, 1);
    while (out.endsWith('\''))
        out.chop(1);
    out = out.left(31);
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

bool numberOf(const QVariant& v, bool numericColumn, double* out)
{
    // A text counts as a number only in a column designed as one.
    double d = 0;
    // NaN and infinity have no numeric form in a workbook, so they are turned down here and the
    // caller writes them as text. The output is left untouched on a false answer.
    if ((!numericColumn && !sgrd_HoldsNumber(v)) || !sgrd_VariantNumber(v, &d) || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

QByteArray cellText(const QString& text)
{
    // The cut is made before the conversion because the limit counts characters, not UTF-8 bytes.
    return text.left(32767).toUtf8();   // the longest text a cell holds
}

} // namespace

// The grid must not be null; sgrd_ExportToExcel checks that beforehand. The library builds the
// sheet in memory and writes the file in workbook_close. The workbook owns its sheets and formats,
// so none of them is freed here.
bool sgrd_WriteWorkbook(const TSysGrid* grid, const QString& path, const QString& sheetName, QString* error)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("the workbook could not be created");
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, safeSheetName(sheetName).toUtf8().constData());
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_bg_color(head, 0xDEE2E8);
    format_set_bottom(head, LXW_BORDER_THIN);
    lxw_format* group = workbook_add_format(wb);
    format_set_bold(group);
    format_set_bg_color(group, 0xECEEF2);

    // Position i in this list is the sheet column, the value the grid's column index.
    // numberFormats below runs parallel to it, holding null for columns that are not Float.
    QList<int> cols;
    for (int c : grid->VisualOrder())
        if (grid->ColumnVisible(c))
            cols << c;
    QList<lxw_format*> numberFormats;
    for (int i = 0; i < cols.size(); ++i) {
        const TGridColumn& col = grid->Column(cols[i]);
        lxw_format* f = nullptr;
        if (col.Kind == TGridColumnKind::Float) {
            f = workbook_add_format(wb);
            // Two decimals give "#,##0.00", none gives "#,##0".
            const QString fmt = "#,##0" + (col.Decimals > 0 ? "." + QString(col.Decimals, '0') : QString());
            format_set_num_format(f, fmt.toLatin1().constData());
        }
        numberFormats << f;
        worksheet_write_string(ws, 0, lxw_col_t(i), cellText(col.Caption).constData(), head);
        // Sheet widths are counted in characters, so the grid's width is divided by 7: 140 becomes
        // 20. The bounds keep a very narrow column readable, as 14 would give 2 and is raised to
        // 4.
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), qBound(4.0, grid->ColumnWidth(cols[i]) / 7.0, 120.0),
                             nullptr);
    }
    worksheet_freeze_panes(ws, 1, 0);

    const TSysGridModel* m = grid->Model();
    lxw_row_t row = 1;
    for (const TSysGridModel::TExpandedRow& r : m->ExpandedRows()) {
        if (r.Source < 0) {
            // A heading is indented by four spaces a level, so level 2 starts after eight. The
            // remaining cells are written as formatted blanks to carry the shading across the row.
            worksheet_write_string(ws, row, 0, cellText(QString(r.Level * 4, ' ') + r.Text).constData(), group);
            for (int i = 1; i < cols.size(); ++i)
                worksheet_write_blank(ws, row, lxw_col_t(i), group);
        } else {
            for (int i = 0; i < cols.size(); ++i) {
                const TGridColumn& col = grid->Column(cols[i]);
                const QVariant v = m->Value(r.Source, cols[i]);
                double d = 0;
                // The raw value is written, so amounts stay numbers that can be summed in the
                // sheet. Null and empty values write no cell.
                if (numberOf(v, col.Kind != TGridColumnKind::Text, &d))
                    worksheet_write_number(ws, row, lxw_col_t(i), d, numberFormats[i]);
                else if (v.isValid() && !v.isNull() && !v.toString().isEmpty())
                    worksheet_write_string(ws, row, lxw_col_t(i), cellText(v.toString()).constData(), nullptr);
            }
        }
        ++row;
    }
    // Closing frees the workbook even when it fails, so wb, ws and the formats must not be used
    // after this line. A failed close may leave a partial file, which is removed.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(err));
        QFile::remove(path);
        return false;
    }
    return true;
}

QString sgrd_ExportText(const TSysGrid* grid, QChar separator)
{
    if (!grid)
        return {};
    auto cell = [separator](const QString& text) {
        // A text such as 5" pipe comes out as "5"" pipe". The replacement works on a copy because
        // it changes the string in place.
        if (!text.contains(separator) && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
            return text;
        return '"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + '"';
    };
    QList<int> cols;
    for (int c : grid->VisualOrder())
        if (grid->ColumnVisible(c))
            cols << c;
    QStringList lines;
    QStringList fields;
    for (int c : cols)
        fields << cell(grid->Column(c).Caption);
    lines << fields.join(separator);
    const TSysGridModel* m = grid->Model();
    for (const TSysGridModel::TExpandedRow& r : m->ExpandedRows()) {
        fields.clear();
        if (r.Source < 0) {
            fields << cell(QString(r.Level * 4, ' ') + r.Text);
            // Padding gives a heading line as many fields as the other lines; with three columns
            // it ends in two separators.
            for (int i = 1; i < cols.size(); ++i)
                fields << QString();
        } else {
            for (int c : cols)
                fields << cell(m->DisplayText(r.Source, c));
        }
        lines << fields.join(separator);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString sgrd_ExportToExcel(TSysGrid* grid, const QString& name)
{
    if (!grid)
        return {};
    // The folder is joined without a separator, so xEXEPath must end with one.
    const QString folder = xEXEPath + QStringLiteral("Temp/");
    plat::MakePrivateDir(folder);
    const QString base = folder + safeFileName(name) + "-" + sg_GetDateTimeStamp();
    // Two exports within one second get two files.
    QString path = base + ".xlsx";
    // The first file has no number; the next ones with the same stamp end in -2, -3 and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + "-" + QString::number(n) + ".xlsx";
    QString error;
    if (!sgrd_WriteWorkbook(grid, path, name, &error))
        throw EQorError(QStringLiteral("SysGridTools.sgrd_ExportToExcel - Failed to export the grid to \"%1\". Reason: %2")
                            .arg(path, error));
    if (QFileInfo::exists(path))
        plat::OpenDocument(path);
    return path;
}

// ------------------------------------------------------------------ saved filters

bool sfqor_ShowGridFilter(const QString& formCode, const QString& formName, const QString& subKey, TSysGrid* view)
{
    if (!view)
        return false;
    TfrmQOR150::Register();
    QStringList fields, captions;
    for (const auto& c : view->FilterColumns()) {
        fields << c.first;
        captions << c.second;
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR150");
    r.Fields.insert("xFormCode", formCode);
    r.Fields.insert("xFormName", formName);
    r.Fields.insert("xSubKey", subKey);
    // Names and captions travel as two JSON arrays with matching positions, which keeps a caption
    // containing a comma in one piece.
    r.Fields.insert("Fields", QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(fields)).toJson(QJsonDocument::Compact)));
    r.Fields.insert("Captions",
                    QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(captions)).toJson(QJsonDocument::Compact)));
    // The filter is stored as bytes, and Base64 carries them unchanged through a text field.
    r.Fields.insert("FilterText", QString::fromLatin1(view->Filter().ToBytes().toBase64()));
    const TDialogAnswer a = dlg_Show(r);
    if (a.Result != "OK")
        return false;
    if (a.Fields.contains("FilterText")) {
        TGridFilter f;
        // Only bytes that FromBytes accepts replace the grid's filter; otherwise the one it had
        // stays.
        if (f.FromBytes(QByteArray::fromBase64(a.Fields.value("FilterText").toLatin1())))
            view->SetFilter(f);
    }
    return true;
}

void sgrd_ListCommand(TSysGrid* grid, const QString& screenID, int command, const std::function<void()>& rebuild)
{
    switch (command) {
    case sgrd::cmdPRINT:
    case sgrd::cmdFIRST:
    case sgrd::cmdPREVIOUS:
    case sgrd::cmdNEXT:
    case sgrd::cmdGRIDCOLSORT:
        grid->ToolCommand(command);
        break;
    case sgrd::cmdGRIDCUSTOM:
        sgrd_CustomiseGrid(grid, screenID);
        break;
    case sgrd::cmdGRIDEXCEL:
        sgrd_ExportToExcel(grid, screenID);
        break;
    case sgrd::cmdGRIDRESTORE:
        // Calling an empty std::function throws, so a screen may pass none and the command then
        // does nothing.
        if (rebuild)
            rebuild();
        break;
    case sgrd::cmdGRIDGROUP:
        // The move to the last row has to come before the grouping command, which then works from
        // there.
        grid->ToolCommand(sgrd::cmdLAST);
        grid->ToolCommand(sgrd::cmdGRIDGROUP);
        break;
    default:
        break;
    }
}

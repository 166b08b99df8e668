#pragma once
// One commission run: its header values above one row per salesrep or
// cashier. It takes the run number from the first integer result slot when
// it is shown and sets the slot back to 0. Columns and header figures of
// cost and profit are shown only to users who may see them. The salesrep
// and cashier views differ in what their shape names and in how each reads
// its header.
#include "CommRunList.h"

#include <QHash>
#include <QStringList>

class QLineEdit;

struct TCommRunViewShape {
    // A read-only header edit.
    struct Field {
        const char* name;
        const char* caption;
        int width = 110;
        bool right = true;         // right aligned
        const char* text = "";     // shown before the read
        const char* suffix = "";   // a label after the edit
    };
    QString code;
    QString title;
    QString printTitle;
    QString gridName;
    QString status;                // the status bar's second panel
    int width = 980;
    int height = 480;
    QList<QList<Field>> header;    // the header's forms, left to right
    QList<TCommRunListShape::Column> columns;
    bool prints = false;           // a Print button (Ctrl+P)
    bool focusOnEveryRead = false; // the grid takes the focus on a reread too
    QString detailTable;           // the rows' table, as a read error names it
    // The rules unit's read of a run's rows.
    void (*prepareRows)(TQuery& q, int comNo) = nullptr;
    QStringList costColumns, profitColumns;
    QStringList costFields, profitFields;   // header figures hidden without the right
};

class TfrmCommRunView : public TQorScreen {
    Q_OBJECT
public:
    TfrmCommRunView(const TCommRunViewShape& shape, QWidget* parent);

    QLineEdit* edComNo;
    TSysGrid* grdRows;
    TStatusBar* StatusBar;
    QToolButton* btnPrint = nullptr;   // only where the shape prints
    QToolButton* btnExit;

    int ComNo() const { return m_comNo; }
    QLineEdit* Field(const QString& name) const { return m_fields.value(name); }
    virtual void GetHeaderData() = 0;
    // False when the read failed.
    bool ExtractData();
    virtual void PrintReport() {}

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    const TCommRunViewShape m_shape;
    int m_comNo = 0;

private:
    QHash<QString, QLineEdit*> m_fields;
    bool m_shown = false;
};

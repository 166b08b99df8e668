#pragma once
// Shared pieces of the grid tests: a program environment with a company
// database, a grid over a small till list, a launcher that records what it
// is asked to open, and a dialog host that drives the real column chooser.
#include "DataUQOR.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "forms/CMN005.h"
#include "platform/Launcher.h"

#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace gridtest {

// Eight tills: code (text with leading zeros), name, region, sales, cost and
// G.P. percentage.
inline QStringList tillRows()
{
    return {
        "('0012', 'Front Till', 'North', 1500.5, 900.25, 40.0)",
        "('0003', 'Back Till', 'South', 250, 200, 20.0)",
        "('0007', 'Deli Till', 'North', 9, 4.5, 50.0)",
        "('0010', 'Bakery Till', 'East', 10, 8, 20.0)",
        "('0001', 'Main Till', 'South', 12345.678, 10000, 19.0)",
        "('0020', 'Kiosk Till', 'North', -35.5, 0, 0.0)",
        "('0005', 'Garden Till', 'East', 100, 75, 25.0)",
        "('0008', 'Café Till', 'South', 0, 0, 0.0)",
    };
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSetSession({.co = "01", .branch = "01", .user = "ANN"});
        qor::xAllowViewCost = "Y";
        qor::xAllowViewProfit = "Y";
        qor::xAccessRules.clear();
        env.common->pinBusinessDate("2024/05/01");
    }

    // Opens the till list, optionally with more rows.
    void openTills(TQuery& q, const QStringList& extra = {})
    {
        q.SQL << "SELECT * FROM (VALUES " + (tillRows() + extra).join(",") +
                     ") AS t(TillNo, TillName, Region, Sales, CostPrice, GPPerc) ";
        q.Open();
    }

    // A grid with the till list's designed columns, loaded.
    std::unique_ptr<TSysGrid> makeGrid(const QStringList& extra = {})
    {
        auto g = std::make_unique<TSysGrid>();
        g->ScreenID = "POS010";
        g->AddColumn("TillNo", "Till No.", 70);
        g->AddColumn("TillName", "Till Name", 160);
        g->AddColumn("Region", "Region", 90);
        g->AddColumn("Sales", "Sales", 100, TGridColumnKind::Float);
        g->AddColumn("CostPrice", "Cost Price", 90, TGridColumnKind::Float);
        g->AddColumn("GPPerc", "G.P.%", 60, TGridColumnKind::Float);
        TQuery q("tills", &env.qData.Corvane);
        openTills(q, extra);
        g->SetQuery(q);
        g->resize(700, 400);
        return g;
    }

    // The captions of the shown columns, in their order.
    static QStringList shownCaptions(const TSysGrid& g)
    {
        QStringList out;
        for (int c : g.VisualOrder())
            if (g.ColumnVisible(c))
                out << g.Column(c).Caption;
        return out;
    }

    // A column of the grid's rows as shown (group rows left out).
    static QStringList columnTexts(const TSysGrid& g, const QString& field)
    {
        QStringList out;
        const int c = g.ColumnIndex(field);
        for (int r = 0; r < g.RowCount(); ++r)
            if (!g.Model()->IsGroupRow(r))
                out << g.Model()->DisplayText(g.Model()->SourceRow(r), c);
        return out;
    }

    TestEnv env{[] {
        TestEnv::Options o;
        o.till = false;
        return o;
    }()};
};

// Records what it is asked to start instead of starting it.
class RecordingLauncher : public plat::Launcher {
public:
    RecordingLauncher() { plat::SetLauncher(this); }
    ~RecordingLauncher() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& program, const QStringList& arguments) override
    {
        calls << (QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> calls;
};

// A dialog host that answers the column chooser with the real screen: it
// fills TfrmCMN005 from the request, lets the test work it, and answers
// what the screen answers. Other dialogs are recorded and answered "OK".
class ChooserHost : public TDialogHost {
public:
    explicit ChooserHost(std::function<void(TfrmCMN005&)> work) : m_work(std::move(work)), m_previous(dlg_Host())
    {
        dlg_SetHost(this);
    }
    ~ChooserHost() override { dlg_SetHost(m_previous); }

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        shown << r;
        if (r.Kind != "CMN005")
            return {};
        TfrmCMN005 f;
        f.FromRequest(r);
        offered.clear();
        for (int i = 0; i < f.clGridColumns->count(); ++i)
            offered << f.clGridColumns->item(i)->text();
        m_work(f);
        return f.Answer();
    }

    QList<TDialogRequest> shown;
    QStringList offered;

private:
    std::function<void(TfrmCMN005&)> m_work;
    TDialogHost* m_previous;
};

} // namespace gridtest

/*
 * Adds the salesrep inputs to the shared run-start screen and gathers them into one
 * TSalesCommInput. Preset() loads the head groups and puts starting values in the edits.
 * Validate() and Run() each call ReadInput() again, so both work on what the edits hold at that
 * moment and no copy can go stale. The rules and the run itself are left to scm_Validate() and
 * scm_Process().
 */
#include "POS050A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysSalesComm.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050A");

// The validator is a child of the edit and is deleted with it. The C locale makes the point the
// decimal mark whatever the user's own locale is, and standard notation refuses input such as 1e5.
QLineEdit* amountEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    auto* v = new QDoubleValidator(e);
    v->setLocale(QLocale::c());
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

TCommRunStartShape shape()
{
    TCommRunStartShape s;
    s.code = kScreen;
    s.title = QStringLiteral("Salesrep Commission Utility");
    s.status = QStringLiteral("Commission Utility");
    s.width = 520;
    s.height = 320;
    return s;
}

} // namespace

TfrmPOS050A::TfrmPOS050A(QWidget* parent) : TfrmCommRunStart(shape(), parent)
{
    edBaseLimit = amountEdit(this, "edBaseLimit");
    edTargetComm = amountEdit(this, "edTargetComm");
    edBelowTargetComm = amountEdit(this, "edBelowTargetComm");
    edBaseGP = amountEdit(this, "edBaseGP");
    cmbCategory0 = new QComboBox(this);
    cmbCategory0->setObjectName("cmbCategory0");
    cmbCategory0->setMinimumWidth(220);

    Form()->addRow(QStringLiteral("Base Commission Limit"), edBaseLimit);
    Form()->addRow(QStringLiteral("Target Commission %"), edTargetComm);
    Form()->addRow(QStringLiteral("Below Target Commission %"), edBelowTargetComm);
    Form()->addRow(QStringLiteral("Base GP%"), edBaseGP);
    Form()->addRow(QStringLiteral("Head Group"), cmbCategory0);
    Finish();
}

// Overwrites whatever the amount edits held. Three amounts start from entries 1 to 3 of xParmPOS,
// passed through scm_PresetAmount(), while the base GP has no such entry and starts at a fixed
// 0.00.
void TfrmPOS050A::Preset()
{
    LoadHeadGroup();
    edBaseLimit->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[1])));
    edTargetComm->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[2])));
    edBelowTargetComm->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[3])));
    edBaseGP->setText(QStringLiteral("0.00"));
}

// A failed query is reported and leaves the list as it was. A company without head groups also
// leaves it untouched, so the entry for all groups appears only together with real ones.
void TfrmPOS050A::LoadHeadGroup()
{
    TQuery q(QStringLiteral("qryHeadGroup"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT Category0, Description FROM STKCATEGORY0 WHERE CO = $1 ORDER BY Category0");
    q.Params << xCO;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: STKCATEGORY0 :-\r" + e.Message, kScreen, "LoadHeadGroup");
        return;
    }
    if (!q.IsEmpty()) {
        cmbCategory0->clear();
        cmbCategory0->addItem(QStringLiteral("*ALL* - All Head Groups"));
        for (q.First(); !q.Eof(); q.Next())
            cmbCategory0->addItem(q.FieldByName("Category0").AsString() + " - " +
                                  q.FieldByName("Description").AsString());
        // A combo box selects its first entry once it is filled; -1 undoes that, so all head
        // groups are never chosen unless the user picks them.
        cmbCategory0->setCurrentIndex(-1);
    }
    q.Close();
}

TSalesCommInput TfrmPOS050A::ReadInput() const
{
    TSalesCommInput in;
    in.FromDate = edFromDate->text().trimmed();
    in.ToDate = edToDate->text().trimmed();
    in.BaseLimit = sg_TextToFloat(edBaseLimit->text().trimmed());
    in.TargetComm = sg_TextToFloat(edTargetComm->text().trimmed());
    in.BelowTargetComm = sg_TextToFloat(edBelowTargetComm->text().trimmed());
    in.BaseGP = sg_TextToFloat(edBaseGP->text().trimmed());
    // With nothing chosen the head group stays a null string, and scm_HeadGroupCode() is called
    // only on the text of a real entry, for example "10 - Tools".
    in.HeadGroup = cmbCategory0->currentIndex() < 0 ? QString() : scm_HeadGroupCode(cmbCategory0->currentText());
    return in;
}

TSalesCommRefusal TfrmPOS050A::Validate() const
{
    return scm_Validate(ReadInput());
}

int TfrmPOS050A::Run(const TSalesCommProgress& progress)
{
    return scm_Process(ReadInput(), progress).ComNo;
}

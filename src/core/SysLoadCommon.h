#pragma once
// Reference data from the common control database: the drop-down lists of
// the control tables, the program's display title, named control rows and
// the date of the latest release notes. Unlike the company-side look-ups
// these report a failed read on the error screen themselves and carry on as
// if nothing had been found.
#include "SysLoadData.h"

#include <QString>
#include <vector>

class QComboBox;

// The object table of the common combo loader.
const std::vector<TComboObject>& slc_ComboObjects();

// Fills a look-up combo from a control table. An unknown object name is
// reported as a failed read; the first item is added all the same.
void slc_LoadCombo(const QString& object, QComboBox* combo, const QString& firstItem, const QString& key1,
                   const QString& key2);
// Title = the display name of the program (the part of EXEName before its
// first "."), empty when there is none.
void slc_GetEXETitle(const QString& exeName, QString& title);
// Fills xRetStr[1..4] with Details, DBConnector, DBUser and DBPswd of the
// suite's control row Code; false when there is none.
bool slc_GetControlSettings(const QString& code);
// The release date of the suite's latest release notes, empty when none.
void slc_CheckReleaseNotes(QString& releaseDate);

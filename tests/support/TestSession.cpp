/*
 * Copies the session globals to and from sets of values. Both scopes take a full snapshot before
 * they change anything and write all eight values back on destruction, so nested scopes have to
 * end in reverse order for the outermost values to return.
 */
#include "TestSession.h"

#include "SysFuncGlobal.h"
#include "SysSession.h"

namespace {
TestSessionValues current()
{
    TestSessionValues v;
    v.co = qor::xCO;
    v.branch = qor::xBranch;
    v.user = qor::xUserCode;
    v.computer = qor::xComputerName;
    v.shSTK = qor::xSHSTK;
    v.shCRD = qor::xSHCRD;
    v.shDEB = qor::xSHDEB;
    v.shGLG = qor::xSHGLG;
    return v;
}

// With branch "02", a blank shared branch becomes "02", while "HO" stays "HO".
QString orBranch(const QString& shared, const QString& branch) { return shared.isEmpty() ? branch : shared; }

// Puts back saved values as they were, blank shared branches included.
void restore(const TestSessionValues& v)
{
    qor::xCO = v.co;
    qor::xBranch = v.branch;
    qor::xUserCode = v.user;
    qor::xComputerName = v.computer;
    qor::xSHSTK = v.shSTK;
    qor::xSHCRD = v.shCRD;
    qor::xSHDEB = v.shDEB;
    qor::xSHGLG = v.shGLG;
}
}

void testSetSession(const TestSessionValues& values)
{
    qor::xCO = values.co;
    qor::xBranch = values.branch;
    qor::xUserCode = values.user;
    qor::xComputerName = values.computer;
    qor::xSHSTK = orBranch(values.shSTK, values.branch);
    qor::xSHCRD = orBranch(values.shCRD, values.branch);
    qor::xSHDEB = orBranch(values.shDEB, values.branch);
    qor::xSHGLG = orBranch(values.shGLG, values.branch);
}

TestSession::TestSession(const TestSessionValues& values) : m_saved(current())
{
    testSetSession(values);
}

TestSession::~TestSession() { restore(m_saved); }

// An unset value leaves its global alone; one set to blank is written as blank. Changing only the
// branch from "01" to "02" leaves shared branches at "01", because they are not derived again here
// as testSetSession does.
void testSwitchSession(const TestSessionChange& change)
{
    const auto set = [](QString& global, const std::optional<QString>& value) {
        if (value)
            global = *value;
    };
    set(qor::xCO, change.co);
    set(qor::xBranch, change.branch);
    set(qor::xUserCode, change.user);
    set(qor::xComputerName, change.computer);
    set(qor::xSHSTK, change.shSTK);
    set(qor::xSHCRD, change.shCRD);
    set(qor::xSHDEB, change.shDEB);
    set(qor::xSHGLG, change.shGLG);
}

TestSessionSwitch::TestSessionSwitch(const TestSessionChange& change) : m_saved(current())
{
    testSwitchSession(change);
}

TestSessionSwitch::~TestSessionSwitch() { restore(m_saved); }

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

QString orBranch(const QString& shared, const QString& branch) { return shared.isEmpty() ? branch : shared; }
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

TestSession::~TestSession()
{
    // The saved shared branches are restored as they were, blank included.
    qor::xCO = m_saved.co;
    qor::xBranch = m_saved.branch;
    qor::xUserCode = m_saved.user;
    qor::xComputerName = m_saved.computer;
    qor::xSHSTK = m_saved.shSTK;
    qor::xSHCRD = m_saved.shCRD;
    qor::xSHDEB = m_saved.shDEB;
    qor::xSHGLG = m_saved.shGLG;
}

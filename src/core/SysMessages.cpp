/*
 * Routes every dialog request to one current host, g_host, which is never null. The default host
 * shows a registered screen or a plain Qt box, or writes to the error stream when there is no
 * widget application. TSilentDialogs swaps in a host that shows nothing and puts the former one
 * back at its end.
 */
#include "SysMessages.h"

#include "SysFuncGlobal.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// Built on first use, so screens can be registered during static initialisation.
QMap<QString, TDialogScreen>& registered()
{
    static QMap<QString, TDialogScreen> s;
    return s;
}

// The standard screens come first, so a screen registered later for the
// same kind replaces them.
QMap<QString, TDialogScreen>& screens()
{
    // The flag is set before the standard screens are registered, so the work is done once.
    // Entries already present are copied first, since registering a standard screen would
    // overwrite one of the same kind, and are then put back.
    static bool standard = false;
    if (!standard) {
        standard = true;
        const QMap<QString, TDialogScreen> later = registered();
        dlg_RegisterStandardScreens();
        for (auto it = later.cbegin(); it != later.cend(); ++it)
            registered().insert(it.key(), it.value());
    }
    return registered();
}

// Takes the first non-blank of three fields, then the first field in key order, then the kind.
// With only "Icon" and "xTitle" filled, the icon's text is returned, as capitals sort first.
QString requestText(const TDialogRequest& r)
{
    for (const char* key : {"xMessage", "xWarning", "xQuestion"}) {
        const QString v = r.field(QString::fromLatin1(key));
        if (!v.trimmed().isEmpty())
            return v.trimmed();
    }
    return r.Fields.isEmpty() ? r.Kind : r.Fields.first();
}

class DefaultHost final : public TDialogHost {
public:
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        TDialogAnswer a;
        const QString text = requestText(r);
        // Without a widget application (the command-line tools) nothing can
        // be shown: the text goes to the error stream.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(r.Kind), qPrintable(text));
            a.Result = r.Kind == "YESNO" || r.Kind == "PRINT" ? QStringLiteral("NO") : QStringLiteral("OK");
            return a;
        }
        if (auto it = screens().constFind(r.Kind); it != screens().constEnd())
            return (*it)(r);
        if (r.Kind == "YESNO" || r.Kind == "PRINT") {
            const auto b = QMessageBox::question(nullptr, r.field("xTitle"), text);
            // Closing the box without choosing Yes counts as "NO".
            a.Result = b == QMessageBox::Yes ? QStringLiteral("YES") : QStringLiteral("NO");
            return a;
        }
        QMessageBox box;
        const QString icon = r.field("Icon");
        // An absent or unknown icon name gives the critical icon.
        box.setIcon(icon == "WARNING"       ? QMessageBox::Warning
                    : icon == "INFORMATION" ? QMessageBox::Information
                                            : QMessageBox::Critical);
        box.setText(text);
        box.exec();
        return a;
    }
};

DefaultHost g_default;
TDialogHost* g_host = &g_default;

} // namespace

void dlg_SetHost(TDialogHost* host) { g_host = host ? host : &g_default; }
TDialogHost* dlg_Host() { return g_host; }

void dlg_RegisterScreen(const QString& kind, TDialogScreen screen) { registered().insert(kind, std::move(screen)); }

bool dlg_CanShow(const QString& kind)
{
    if (g_host != &g_default)
        return true;
    dlg_RegisterStandardScreens();
    return screens().contains(kind);
}

TDialogAnswer dlg_Show(const TDialogRequest& request) { return g_host->Show(request); }

// Answers at once without showing anything. The "Silent" field lets a caller tell this "NO" or
// "CANCEL" from a user's choice, and xErrMessage keeps the latest non-empty text.
class TSilentDialogs::Host final : public TDialogHost {
public:
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        TDialogAnswer a;
        a.Result = r.Kind == "YESNO" || r.Kind == "PRINT" ? QStringLiteral("NO") : QStringLiteral("CANCEL");
        a.Fields.insert(QStringLiteral("Silent"), QStringLiteral("Y"));
        const QString text = requestText(r);
        if (!text.isEmpty())
            qor::xErrMessage = text;
        return a;
    }
};

// The former host is saved before being replaced, so scopes can nest; they must end in reverse
// order, or g_host would be left pointing at a deleted host.
TSilentDialogs::TSilentDialogs() : m_previous(g_host), m_host(new Host) { g_host = m_host; }

TSilentDialogs::~TSilentDialogs()
{
    g_host = m_previous;
    delete m_host;
}

// The field names must match those that requestText and the default host read. The answer is
// dropped, so callers learn nothing from it.
void dlg_MessageBox(const QString& text, const QString& icon)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("MESSAGEBOX");
    r.Fields.insert(QStringLiteral("xMessage"), text);
    r.Fields.insert(QStringLiteral("Icon"), icon);
    dlg_Show(r);
}

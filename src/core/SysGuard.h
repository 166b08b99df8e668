#pragma once
// The exception guard. Exceptions never cross the Qt event loop: every slot
// and event handler of a screen runs its body through sg_Guard, and the
// application's notify() is the last guard. Both hand what they catch to
// the general error handler, which shows the error screen.
//
//   connect(btnSave, &QPushButton::clicked, this, [this] {
//       sg_Guard("COF010", "btnSaveClick", [&] { Save(); });
//   });
#include <QString>

#include <exception>
#include <functional>

class QEvent;
class QObject;

// The general error handler: shows the error screen for an exception that
// reached a guard. Never throws.
void sg_HandleException(const QString& prgName, const QString& routine, std::exception_ptr error) noexcept;

// The text an exception carries (EQorError's message, what() of a standard
// exception, a fixed text for anything else).
QString sg_ExceptionText(std::exception_ptr error);

// Runs body; an exception it raises goes to the general error handler.
// Answers true when the body ran to its end.
template <class Body>
bool sg_Guard(const QString& prgName, const QString& routine, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        sg_HandleException(prgName, routine, std::current_exception());
        return false;
    }
}

// The last guard, for QApplication::notify: delivers the event and hands an
// exception that escapes the receiver to the general error handler, naming
// the receiver's window. Answers what the delivery answered, false after an
// exception.
bool sg_GuardNotify(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) noexcept;

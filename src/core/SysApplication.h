#pragma once
// The application object of the program: a QApplication whose notify() is
// the last exception guard, and which announces its title so the suite's
// other programs can find it running.
#include <QApplication>

class TQorApplication : public QApplication {
    Q_OBJECT
public:
    TQorApplication(int& argc, char** argv);
    ~TQorApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void announce();
};

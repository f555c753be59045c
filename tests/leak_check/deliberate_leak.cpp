// Loses one block from the program's own code on an event handler's path, then exits normally:
// with "timer" in a function called by a timer, with "event" in a widget's event handler. The
// leak checks run it to prove that their suppressions still let such a leak through.
//
// Usage: deliberate_leak timer|event

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// Where a block is put and then forgotten, so that nothing refers to it any more.
void* volatile forgotten = nullptr;

void Forget(void* block)
{
    forgotten = block;
    forgotten = nullptr;
}

[[gnu::noinline]] void LeakFromTimerSlot()
{
    Forget(new char[100]);
    QCoreApplication::quit();
}

class LeakingWidget : public QWidget {
protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        Forget(new char[100]);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    const bool fromTimer = argc == 2 && std::strcmp(argv[1], "timer") == 0;
    const bool fromEvent = argc == 2 && std::strcmp(argv[1], "event") == 0;
    if (!fromTimer && !fromEvent) {
        std::fprintf(stderr, "usage: deliberate_leak timer|event\n");
        return 2;
    }
    QApplication application{argc, argv};
    LeakingWidget widget;
    if (fromTimer) {
        QTimer::singleShot(0, &LeakFromTimerSlot);
    } else {
        widget.show();
    }
    return QApplication::exec();
}

// Loses one block from the program's own code on an event handler's path, then exits normally:
// with "timer" in a function called by a timer, with "lambda" in a lambda called by a timer, with
// "event" in a widget's event handler. The leak checks run it to prove that their suppressions
// still let such a leak through.
//
// Usage: deliberate_leak timer|lambda|event

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string_view>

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
    const std::string_view where = argc == 2 ? argv[1] : "";
    if (where != "timer" && where != "lambda" && where != "event") {
        std::fprintf(stderr, "usage: deliberate_leak timer|lambda|event\n");
        return 2;
    }
    QApplication application{argc, argv};
    LeakingWidget widget;
    if (where == "timer") {
        QTimer::singleShot(0, &LeakFromTimerSlot);
    } else if (where == "lambda") {
        QTimer::singleShot(0, [] {
            Forget(new char[100]);
            QCoreApplication::quit();
        });
    } else {
        widget.show();
    }
    return QApplication::exec();
}

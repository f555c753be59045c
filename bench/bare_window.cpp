// A bare Qt Widgets window of the program's size, 790×496, with two labels that read out the
// pointer's position, for comparing start-up, resizing and pointer moves with the program.
//
// Usage: bare_window               shows the window and runs until it is closed or killed
//        bare_window resize N      N resize steps to 1600×1000 and back, median CPU of a step
//        bare_window pointer S     the pointer moved over the window 60 times a second for S s

#include "process_figures.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

class ReadoutWindow : public QWidget {
public:
    ReadoutWindow() : x_{this}, y_{this}
    {
        resize(790, 496);
        setMouseTracking(true);
        x_.setGeometry(10, 470, 100, 16);
        y_.setGeometry(120, 470, 100, 16);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        x_.setText(QString::number(event->position().x() / 10.0, 'f', 1));
        y_.setText(QString::number(event->position().y() / 10.0, 'f', 1));
    }

private:
    QLabel x_;
    QLabel y_;
};

}  // namespace

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    QApplication application{qtArgc, argv};
    ReadoutWindow window;
    window.show();
    if (argc < 3) {
        return QApplication::exec();
    }
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    bench::RunFor(300);
    if (std::strcmp(argv[1], "resize") == 0) {
        bench::MeasureResize("bare-win", std::atoi(argv[2]), [&](bool big) {
            window.resize(big ? QSize{1600, 1000} : QSize{790, 496});
        });
    } else if (std::strcmp(argv[1], "pointer") == 0) {
        bench::MeasurePointer("bare-win", std::atof(argv[2]),
                              {window.mapToGlobal(QPoint{0, 0}), QSize{700, 400}});
    }
    return 0;
}

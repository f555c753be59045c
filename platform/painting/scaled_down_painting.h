#pragma once

#include <QObject>

#include <unordered_set>

class QWidget;

namespace platform {

// WORKAROUND, the program's only one outside Qt's public API, kept to this file: Qt's painter
// leaves a device pixel ratio below 1 out, so on a screen scaled down a widget draws itself at
// full size, away from where it lies, and is clipped to nothing or to a corner of itself. Qt has
// no public way to draw a widget scaled down where it lies. On such a screen this filter has
// every widget of the application paint into a picture at one device pixel per pixel, from its
// own paint event, and draws that picture scaled down where the widget lies; containers paint
// their own pictures at the screen's ratio and are left alone. Rendering a widget from its own
// paint event needs Qt's internal paint-event mark off for the render:
// tests/window/test_qt_behaviour.cpp (renderingFromThePaintEvent) fails when Qt changes that.
class ScaledDownPainting : public QObject {
    Q_OBJECT

public:
    // Puts the filter on the application once; it lives as long as the application.
    static void InstallOnce();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScaledDownPainting(QObject* application);

    void paintScaledDown(QWidget& widget, const QRegion& region);

    std::unordered_set<const QWidget*> rendering_;
};

}  // namespace platform

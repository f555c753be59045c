#pragma once

#include <QObject>

#include <unordered_set>

class QWidget;

namespace platform {

// Qt's painter leaves a device pixel ratio below 1 out, so on a screen scaled down a widget draws
// itself at full size, away from where it lies, and is clipped to nothing or to a corner of
// itself. Qt has no way to draw a widget scaled down where it lies. On such a screen this filter
// has every widget of the application paint into a picture at one device pixel per pixel, from
// its own paint event, and draws that picture scaled down where the widget lies; containers paint
// their own pictures at the screen's ratio and are left alone. Qt carries such a render out but
// warns of it as a recursive repaint; that warning alone is dropped meanwhile.
// tests/window/test_qt_behaviour.cpp (renderingFromThePaintEvent) fails when Qt's render or its
// words change.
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

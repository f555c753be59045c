#pragma once

#include <QByteArray>
#include <QRgb>

#include <functional>
#include <vector>

class QPaintEvent;
class QStyleOptionButton;
class QStyleOptionGroupBox;
class QWidget;

namespace platform {

// The last few looks of a windowed control, each as the pixels it left over the pixels that lay
// under it: when it is to look the same again over the same pixels, as a button does each time
// a flight disables and enables it, painting it is a copy. A look is told apart by everything its
// style draws it from, and the pixels under it are compared whole, so a repaint that would come
// out differently is always painted afresh. Only the looks that Qt's own Fusion and Windows
// styles draw are kept: another style may animate a control without its option changing.
class LookCache {
public:
    // Paints `widget`, which its style draws from `option`, for `event`: from a kept look or
    // else by `paintAfresh`, whose result is then kept.
    void paint(QWidget& widget, const QPaintEvent& event, const QStyleOptionButton& option,
               const std::function<void()>& paintAfresh);
    void paint(QWidget& widget, const QPaintEvent& event, const QStyleOptionGroupBox& option,
               const std::function<void()>& paintAfresh);

private:
    // `lookOf` gives the look's key: everything the painting depends on besides the pixels under
    // the control. It is only worked out where the look can be kept.
    void paintLook(QWidget& widget, const QPaintEvent& event, const std::function<QByteArray()>& lookOf,
                   const std::function<void()>& paintAfresh);

    struct Look {
        QByteArray look;
        std::vector<QRgb> under;
        std::vector<QRgb> painted;
    };
    std::vector<Look> looks_;
};

}  // namespace platform

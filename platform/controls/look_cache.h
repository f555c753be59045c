#pragma once

#include <QByteArray>
#include <QRgb>

#include <functional>
#include <vector>

class QPaintEvent;
class QStyleOption;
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
    // Paints `widget` for `event`, from a kept look or else by `paintAfresh`, whose result is
    // then kept. `look` says everything the painting depends on besides the pixels under it.
    void paint(QWidget& widget, const QPaintEvent& event, const QByteArray& look,
               const std::function<void()>& paintAfresh);

    // What a style draws a button or a group box from, as a key: the option's state, geometry,
    // palette, font, direction, text and the like, the style and the screen's scale.
    [[nodiscard]] static QByteArray lookOf(const QWidget& widget, const QStyleOptionButton& option);
    [[nodiscard]] static QByteArray lookOf(const QWidget& widget, const QStyleOptionGroupBox& option);

private:
    struct Look {
        QByteArray look;
        std::vector<QRgb> under;
        std::vector<QRgb> painted;
    };
    std::vector<Look> looks_;
};

}  // namespace platform

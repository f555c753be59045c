#pragma once

// The window's controls found by their field names, which are their object names: the windowed
// ones (QObject::objectName) and the graphic ones (platform::GraphicControl::objectName).

#include "platform/controls/graphic_control.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>
#include <type_traits>

class QWidget;

namespace test_support {

[[nodiscard]] QObject* FindWindowedControl(const QWidget& form, const QString& name);
[[nodiscard]] platform::GraphicControl* FindGraphicControl(const QWidget& form, const QString& name);

// The control of that name and type on the form, or null.
template <typename T> [[nodiscard]] T* FindControl(const QWidget& form, const QString& name)
{
    if constexpr (std::is_base_of_v<platform::GraphicControl, T>) {
        return dynamic_cast<T*>(FindGraphicControl(form, name));
    } else {
        return dynamic_cast<T*>(FindWindowedControl(form, name));
    }
}

// Where the named control stands in its parent's client area: a widget's geometry, a graphic
// control's bounds; nothing when the form has no control of that name.
[[nodiscard]] std::optional<QRect> PlaceOf(const QWidget& form, const QString& name);

// The text the named control shows: a label's caption, a button's text, a group box's title;
// nothing when the form has no captioned control of that name.
[[nodiscard]] std::optional<QString> CaptionOf(const QWidget& form, const QString& name);

}  // namespace test_support

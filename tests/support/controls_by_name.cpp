/*
 * Looks up a form's controls by object name and reads their place or text for the tests. Windowed
 * controls are found through Qt's child search, graphic ones by walking the lists that the
 * containers keep. PlaceOf and CaptionOf go through FindControl, which yields null for a wrong
 * type, and so try one kind after another.
 */
#include "controls_by_name.h"

#include "platform/controls/container.h"
#include "platform/controls/label.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QWidget>

namespace test_support {

namespace {

platform::GraphicControl* FindGraphicControlIn(const platform::Container& container, const QString& name)
{
    for (platform::GraphicControl* control : container.graphicControls()) {
        if (control->objectName() == name) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace

QObject* FindWindowedControl(const QWidget& form, const QString& name)
{
    // Searches at all depths below the form but does not consider the form itself.
    return form.findChild<QObject*>(name);
}

platform::GraphicControl* FindGraphicControl(const QWidget& form, const QString& name)
{
    // The form is tried first because findChildren, used below, leaves it out.
    if (const auto* container = dynamic_cast<const platform::Container*>(&form)) {
        if (platform::GraphicControl* control = FindGraphicControlIn(*container, name)) {
            return control;
        }
    }
    for (const platform::Container* container : form.findChildren<platform::Container*>()) {
        if (platform::GraphicControl* control = FindGraphicControlIn(*container, name)) {
            return control;
        }
    }
    return nullptr;
}

std::optional<QRect> PlaceOf(const QWidget& form, const QString& name)
{
    // A named object that is not a widget gives null here, and the search goes on among the
    // graphic controls.
    if (const auto* widget = FindControl<QWidget>(form, name)) {
        return widget->geometry();
    }
    if (const platform::GraphicControl* control = FindGraphicControl(form, name)) {
        return control->bounds();
    }
    return std::nullopt;
}

std::optional<QString> CaptionOf(const QWidget& form, const QString& name)
{
    if (const auto* label = FindControl<platform::Label>(form, name)) {
        return label->caption();
    }
    if (const auto* button = FindControl<QAbstractButton>(form, name)) {
        return button->text();
    }
    if (const auto* group = FindControl<QGroupBox>(form, name)) {
        return group->title();
    }
    return std::nullopt;
}

}  // namespace test_support

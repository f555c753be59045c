// A track bar is seen as a control of a value in steps, whose value is in the units the user sees
// and whose text is the value as the window shows it ("30°", "12,5 m").
// It is a spin box rather than a slider: screen readers speak a slider's value as its bare number
// with a point ("0.1"), and there is no other text of it that Qt lets them read, while they speak
// a spin box's value as its text ("0,1 m"). Setting the value moves the thumb as the user would.
#include "accessible_objects.h"
#include "platform/controls/track_bar.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackBarAccessible(TrackBar* bar)
        : QAccessibleWidget{bar, QAccessible::SpinBox}, text_{[bar] { return bar->shownText(); }}
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (type == QAccessible::TextInterface) {
            return &text_;
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            return bar()->shownText();
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return bar()->shownValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (bar()->isEnabled()) {
            bar()->moveToShownValue(value.toDouble());
        }
    }
    QVariant maximumValue() const override { return std::max(shownAtMinimum(), shownAtMaximum()); }
    QVariant minimumValue() const override { return std::min(shownAtMinimum(), shownAtMaximum()); }
    QVariant minimumStepSize() const override
    {
        return std::abs(bar()->shownPerPosition()) * bar()->lineSize();
    }

    // Increase and decrease go by one step in the units the user sees, whichever way the
    // positions run.
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }

    void doAction(const QString& actionName) override
    {
        const bool upwards = bar()->shownPerPosition() >= 0;
        if ((actionName == increaseAction() || actionName == decreaseAction()) && !bar()->isEnabled()) {
            return;
        }
        if (actionName == increaseAction()) {
            bar()->triggerAction(upwards ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
        } else if (actionName == decreaseAction()) {
            bar()->triggerAction(upwards ? QAbstractSlider::SliderSingleStepSub
                                         : QAbstractSlider::SliderSingleStepAdd);
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    [[nodiscard]] TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }
    [[nodiscard]] double shownAtMinimum() const { return bar()->shownValueAt(bar()->minimum()); }
    [[nodiscard]] double shownAtMaximum() const { return bar()->shownValueAt(bar()->maximum()); }

    ReadOnlyText text_;
};

}  // namespace

QAccessibleInterface* MakeTrackBarAccessible(TrackBar* bar)
{
    return new TrackBarAccessible{bar};
}

}  // namespace platform

// Buttons, check boxes, radio buttons and group boxes put back in a state, as a flight disables
// and enables them again, look as a control that never painted before looks in that state over
// the same pixels; a style that animates its controls is followed at every paint.

#include "platform/controls/option_buttons.h"
#include "platform/controls/push_button.h"
#include "support/offscreen_platform.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One state a control is put in and the colour of the picture it is painted over.
struct Step {
    bool enabled = true;
    bool checked = false;
    QRgb under = qRgb(255, 255, 255);
    const char* text = "Start";
};

using Maker = std::function<std::unique_ptr<QWidget>(const QString& text)>;

std::unique_ptr<QWidget> Made(const Maker& make, const Step& step)
{
    std::unique_ptr<QWidget> widget = make(QString::fromUtf8(step.text));
    widget->resize(75, 25);
    widget->setEnabled(step.enabled);
    // Alone, a radio button could not be unchecked again.
    if (auto* radio = qobject_cast<QRadioButton*>(widget.get())) {
        radio->setAutoExclusive(false);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget.get());
        button != nullptr && button->isCheckable()) {
        button->setChecked(step.checked);
    }
    return widget;
}

void PutIn(QWidget& widget, const Step& step)
{
    widget.setEnabled(step.enabled);
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(QString::fromUtf8(step.text));
        if (button->isCheckable()) {
            button->setChecked(step.checked);
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
        box->setTitle(QString::fromUtf8(step.text));
    }
}

// The control painted alone onto a picture of the given colour, 4 pixels in from its corner.
QImage PaintedOver(QWidget& widget, QRgb under)
{
    QImage picture{widget.size() + QSize{8, 8}, QImage::Format_RGB32};
    picture.fill(under);
    widget.render(&picture, QPoint{4, 4}, QRegion{}, QWidget::DrawChildren);
    return picture;
}

// A style whose buttons grow darker at each paint: the fill's grey is ten steps darker each
// time, as a fading animation's frames are.
class AnimatedStyle : public QProxyStyle {
public:
    AnimatedStyle() : QProxyStyle{QStyleFactory::create(QStringLiteral("Fusion"))} {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_PushButton) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        frame_ += 10;
        painter->fillRect(option->rect, QColor{frame_, frame_, frame_});
    }

private:
    mutable int frame_ = 0;
};

}  // namespace

Q_DECLARE_METATYPE(Maker)

class ControlLooksTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void looksMatchFreshControls_data()
    {
        QTest::addColumn<Maker>("make");

        QTest::newRow("push button") << Maker{
            [](const QString& text) { return std::make_unique<platform::PushButton>(text, nullptr); }};
        QTest::newRow("check box") << Maker{
            [](const QString& text) { return std::make_unique<platform::CheckBox>(text, nullptr); }};
        QTest::newRow("radio button") << Maker{
            [](const QString& text) { return std::make_unique<platform::RadioButton>(text, nullptr); }};
        QTest::newRow("group box") << Maker{
            [](const QString& text) { return std::make_unique<QGroupBox>(text, nullptr); }};
    }

    void looksMatchFreshControls()
    {
        QFETCH(Maker, make);

        // Enabled and disabled in turn, as at each flight's start and landing, over the same
        // picture and over others, with other texts and checked.
        const Step steps[] = {
            {true, false, qRgb(255, 255, 255), "Start"},    {false, false, qRgb(255, 255, 255), "Start"},
            {true, false, qRgb(255, 255, 255), "Start"},    {false, false, qRgb(255, 255, 255), "Start"},
            {true, false, qRgb(0xEF, 0xEF, 0xEF), "Start"}, {true, false, qRgb(255, 255, 255), "Start"},
            {true, true, qRgb(255, 255, 255), "Start"},     {true, false, qRgb(255, 255, 255), "Stop"},
            {true, false, qRgb(0, 0, 128), "Start"},        {true, false, qRgb(255, 255, 255), "Start"},
            {false, false, qRgb(255, 255, 255), "Start"},
        };
        const std::unique_ptr<QWidget> control = Made(make, steps[0]);
        int index = 0;
        for (const Step& step : steps) {
            PutIn(*control, step);
            const QImage painted = PaintedOver(*control, step.under);
            const std::unique_ptr<QWidget> fresh = Made(make, step);
            const QImage expected = PaintedOver(*fresh, step.under);
            QVERIFY2(painted == expected, qPrintable(QStringLiteral("step %1").arg(index)));
            // The control shows something of its own over the picture.
            QImage plain{painted.size(), QImage::Format_RGB32};
            plain.fill(step.under);
            QVERIFY(painted != plain);
            ++index;
        }
    }

    // A style that draws a control differently from one paint to the next, as a desktop's
    // animated style does, is followed every time.
    void anAnimatedStyleIsFollowed()
    {
        AnimatedStyle style;
        platform::PushButton button{QStringLiteral("Start"), nullptr};
        button.resize(75, 25);
        button.setStyle(&style);
        const QImage first = PaintedOver(button, qRgb(255, 255, 255));
        const QImage second = PaintedOver(button, qRgb(255, 255, 255));
        QCOMPARE(first.pixel(4 + 1, 4 + 1), qRgb(10, 10, 10));
        QCOMPARE(second.pixel(4 + 1, 4 + 1), qRgb(20, 20, 20));
    }
};

QTEST_MAIN(ControlLooksTest)
#include "test_control_looks.moc"

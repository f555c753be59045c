// The window under a dark desktop palette (light text on a dark grey window, as a dark desktop
// theme gives): every track bar's tick marks, the empty "Air" box and the unselected "Lune"
// circle stand out from the window behind them.

#include "support/controls_by_name.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The colours of a dark desktop theme's palette (GTK's Adwaita-dark through Qt's GTK theme).
QPalette DarkPalette()
{
    QPalette palette;
    const auto all = [&](QPalette::ColorRole role, QColor colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    all(QPalette::Window, QColor{50, 50, 50});
    all(QPalette::WindowText, QColor{240, 240, 240});
    all(QPalette::Base, QColor{36, 36, 36});
    all(QPalette::AlternateBase, QColor{43, 43, 43});
    all(QPalette::Text, QColor{240, 240, 240});
    all(QPalette::Button, QColor{50, 50, 50});
    all(QPalette::ButtonText, QColor{240, 240, 240});
    all(QPalette::Light, QColor{75, 75, 75});
    all(QPalette::Midlight, QColor{42, 42, 42});
    all(QPalette::Mid, QColor{38, 38, 38});
    all(QPalette::Dark, QColor{33, 33, 33});
    all(QPalette::Shadow, QColor{25, 25, 25});
    all(QPalette::Highlight, QColor{48, 140, 198});
    all(QPalette::HighlightedText, QColor{240, 240, 240});
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor{130, 130, 130});
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor{130, 130, 130});
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor{130, 130, 130});
    return palette;
}

// The largest difference in grey level between the control's top-left pixel, which shows the
// window behind it, and the pixels of `marks`, in the control's own coordinates.
int LargestContrast(QWidget& control, const QRect& marks)
{
    const QImage image = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int behind = qGray(image.pixel(0, 0));
    int largest = 0;
    const QRect inside = marks.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            largest = std::max(largest, std::abs(qGray(image.pixel(x, y)) - behind));
        }
    }
    return largest;
}

}  // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setPalette(DarkPalette());
        window_ = std::make_unique<ShownWindow>();
    }

    void cleanupTestCase()
    {
        window_.reset();
        QApplication::setPalette(QPalette{});
    }

    void marksStandOut_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("marks");
        QTest::addColumn<int>("leastContrast");

        // The tick marks lie in the bottom rows of a horizontal bar (66 x 29) and the right-hand
        // columns of the vertical one (29 x 46); the box and the circle at the left of their
        // controls. On the window's grey of 50 the marks are drawn at 171, the box's edge at 189
        // and the circle's at 148 at the most; in the style's own shades they would differ from
        // it by 16 at the most.
        QTest::newRow("speed's tick marks") << QStringLiteral("vbar") << QRect{0, 22, 66, 7} << 100;
        QTest::newRow("elevation's tick marks") << QStringLiteral("abar") << QRect{0, 22, 66, 7} << 100;
        QTest::newRow("altitude's tick marks") << QStringLiteral("altbar") << QRect{23, 0, 6, 46} << 100;
        QTest::newRow("the empty Air box") << QStringLiteral("chkair") << QRect{0, 0, 16, 17} << 100;
        QTest::newRow("the unselected Lune circle") << QStringLiteral("planet2") << QRect{0, 0, 16, 19} << 90;
    }

    void marksStandOut()
    {
        QFETCH(QString, control);
        QFETCH(QRect, marks);
        QFETCH(int, leastContrast);

        auto* widget = test_support::FindControl<QWidget>(*window_->form, control);
        QVERIFY(widget != nullptr);
        const int contrast = LargestContrast(*widget, marks);
        QVERIFY2(contrast >= leastContrast,
                 qPrintable(QStringLiteral(
                                "the marks differ from the window behind them by %1 grey levels at the most")
                                .arg(contrast)));
    }

private:
    std::unique_ptr<ShownWindow> window_;
};

QTEST_MAIN(DarkPaletteTest)
#include "test_dark_palette.moc"

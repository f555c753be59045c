/*
 * Checks how a platform::Color turns into a QColor: fixed RGB values come back as they are, while
 * system codes either follow a role of the application palette or keep a fixed classic value. The
 * data functions are tables keyed by system code, and the slot of the same name without _data runs
 * once per row. Two tests replace the application-wide palette, which the rest of the process
 * shares. The palette is therefore saved once at the start and put back after each row, so that no
 * row sees colours left by the one before.
 */
#include "platform/painting/color.h"
#include "support/offscreen_platform.h"
#include "support/palette_colour.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QTest>

using platform::Color;
using test_support::SetPaletteColour;

class ColorTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the QApplication, which is when the platform
    // plugin is loaded. Choosing the platform any later, in initTestCase() for instance, would
    // have no effect.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    QPalette originalPalette_;

private Q_SLOTS:
    void initTestCase() { originalPalette_ = QApplication::palette(); }

    // Qt Test calls this after each data row, not just after each test function, and also when a
    // comparison has failed and returned early.
    void cleanup() { QApplication::setPalette(originalPalette_); }

    void rgbColoursResolveToThemselves()
    {
        QCOMPARE(Color::Rgb(12, 34, 56).resolve(), QColor(12, 34, 56));
        QCOMPARE(platform::colors::clMoneyGreen.resolve(), QColor(192, 220, 192));
    }

    void systemColourFollowsApplicationPalette_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("role");

        // The column is declared as QPalette::ColorGroup, and Qt Test requires the streamed type
        // to match the column's type exactly.
        const auto active = QPalette::Active;
        QTest::newRow("clBtnFace is the window background") << 15 << active << QPalette::Window;
        QTest::newRow("clWindow") << 5 << active << QPalette::Base;
        QTest::newRow("clWindowText") << 8 << active << QPalette::Text;
        QTest::newRow("clBtnText") << 18 << active << QPalette::ButtonText;
        QTest::newRow("clHighlight") << 13 << active << QPalette::Highlight;
        QTest::newRow("clHighlightText") << 14 << active << QPalette::HighlightedText;
        QTest::newRow("clBtnShadow") << 16 << active << QPalette::Dark;
        QTest::newRow("clBtnHighlight") << 20 << active << QPalette::Light;
        QTest::newRow("cl3DDkShadow") << 21 << active << QPalette::Shadow;
        QTest::newRow("cl3DLight") << 22 << active << QPalette::Midlight;
        // The one row outside the active group. It shares the Text role with clWindowText, so a
        // lookup that ignored the group would return the wrong colour here.
        QTest::newRow("clGrayText") << 17 << QPalette::Disabled << QPalette::Text;
        QTest::newRow("clInfoBk") << 24 << active << QPalette::ToolTipBase;
        QTest::newRow("clInfoText") << 23 << active << QPalette::ToolTipText;
        QTest::newRow("clHotLight") << 26 << active << QPalette::Link;
        QTest::newRow("clMenu") << 4 << active << QPalette::Window;
        QTest::newRow("clMenuBar") << 30 << active << QPalette::Window;
        // Menu text takes WindowText, whereas clWindowText above takes Text; the two can differ in
        // a palette.
        QTest::newRow("clMenuText") << 7 << active << QPalette::WindowText;
        QTest::newRow("clMenuHighlight") << 29 << active << QPalette::Highlight;
    }

    void systemColourFollowsApplicationPalette()
    {
        QFETCH(int, code);
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, role);
        // Built once, before the palette changes. The same object must give the new colour
        // afterwards, so resolve() has to look the palette up on each call and a Color may not
        // store the result.
        const Color color = Color::System(code);

        QCOMPARE(color.resolve(), QApplication::palette().color(group, role));
        const QColor changed{17, 34, 51};
        SetPaletteColour(group, role, changed);
        QCOMPARE(color.resolve(), changed);
    }

    void elementsWithoutPaletteRoleKeepClassicValues_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QColor>("classic");

        QTest::newRow("clScrollBar") << 0 << QColor(212, 208, 200);
        QTest::newRow("clBackground") << 1 << QColor(58, 110, 165);
        QTest::newRow("clActiveCaption") << 2 << QColor(10, 36, 106);
        QTest::newRow("clInactiveCaption") << 3 << QColor(128, 128, 128);
        QTest::newRow("clWindowFrame") << 6 << QColor(0, 0, 0);
        QTest::newRow("clCaptionText") << 9 << QColor(255, 255, 255);
        QTest::newRow("clActiveBorder") << 10 << QColor(212, 208, 200);
        QTest::newRow("clInactiveBorder") << 11 << QColor(212, 208, 200);
        QTest::newRow("clAppWorkSpace") << 12 << QColor(128, 128, 128);
        QTest::newRow("clInactiveCaptionText") << 19 << QColor(212, 208, 200);
        QTest::newRow("clGradientActiveCaption") << 27 << QColor(166, 202, 240);
        QTest::newRow("clGradientInactiveCaption") << 28 << QColor(192, 192, 192);
    }

    void elementsWithoutPaletteRoleKeepClassicValues()
    {
        QFETCH(int, code);
        QFETCH(QColor, classic);

        // Whatever the desktop's palette says, these elements are not in it.
        QPalette palette;
        // NColorRoles is the number of roles, not a role itself. This setColor overload writes the
        // colour to the active, inactive and disabled groups alike.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(1, 2, 3));
        }
        QApplication::setPalette(palette);

        // No classic value in the table equals (1, 2, 3), so a code that wrongly went through the
        // palette would show up here.
        QCOMPARE(Color::System(code).resolve(), classic);
        QCOMPARE(Color::ClassicSystemColor(code), classic);
    }

    // These codes resolve through the palette, yet ClassicSystemColor() still has a fixed value
    // for them. For example, code 24 resolves to ToolTipBase but its classic value is (255, 255,
    // 225).
    void classicValuesOfPaletteElements_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QColor>("classic");

        QTest::newRow("clMenu") << 4 << QColor(212, 208, 200);
        QTest::newRow("clWindow") << 5 << QColor(255, 255, 255);
        QTest::newRow("clMenuText") << 7 << QColor(0, 0, 0);
        QTest::newRow("clWindowText") << 8 << QColor(0, 0, 0);
        QTest::newRow("clHighlight") << 13 << QColor(10, 36, 106);
        QTest::newRow("clHighlightText") << 14 << QColor(255, 255, 255);
        QTest::newRow("clBtnFace") << 15 << QColor(212, 208, 200);
        QTest::newRow("clBtnShadow") << 16 << QColor(128, 128, 128);
        QTest::newRow("clGrayText") << 17 << QColor(128, 128, 128);
        QTest::newRow("clBtnText") << 18 << QColor(0, 0, 0);
        QTest::newRow("clBtnHighlight") << 20 << QColor(255, 255, 255);
        QTest::newRow("cl3DDkShadow") << 21 << QColor(64, 64, 64);
        QTest::newRow("cl3DLight") << 22 << QColor(212, 208, 200);
        QTest::newRow("clInfoText") << 23 << QColor(0, 0, 0);
        QTest::newRow("clInfoBk") << 24 << QColor(255, 255, 225);
        QTest::newRow("clHotLight") << 26 << QColor(0, 0, 128);
        QTest::newRow("clMenuHighlight") << 29 << QColor(10, 36, 106);
        QTest::newRow("clMenuBar") << 30 << QColor(212, 208, 200);
        // Codes just outside the range 0 to 30 are valid input and give black, so callers need no
        // range check of their own.
        QTest::newRow("a code below the scheme") << -1 << QColor(0, 0, 0);
        QTest::newRow("a code past the scheme") << 31 << QColor(0, 0, 0);
    }

    void classicValuesOfPaletteElements()
    {
        QFETCH(int, code);
        QFETCH(QColor, classic);
        QCOMPARE(Color::ClassicSystemColor(code), classic);
    }
};

QTEST_MAIN(ColorTest)
#include "test_color.moc"

/*
 * Tests the colours, the colour box, the track bar and the label against the application palette,
 * user input and what they paint. Controls are shown through showInWindow in a window held by
 * window_; cleanup destroys it and puts back the palette that initTestCase saved, because many
 * tests change the palette of the whole application. Most tests take their rows from the _data
 * slot of the same name. Signal spies are attached after a control has its starting value, so the
 * counts cover the tested action alone. Painting is checked by counting pixels, comparing whole
 * images or comparing the cache keys of icons.
 */
#include "color_printing.h"
#include "platform/color.h"
#include "platform/color_box.h"
#include "platform/container.h"
#include "platform/label.h"
#include "platform/track_bar.h"
#include "support/offscreen_notices.h"
#include "support/offscreen_platform.h"
#include "support/pixels.h"
#include "support/track_bar_parts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <iterator>
#include <memory>
#include <utility>

using platform::Color;
using platform::ColorBox;
using platform::TrackBar;
using test_support::PixelsOfColour;
using test_support::ThumbRect;

namespace {

// A colour box that shows the icon it paints beside the selected entry.
class ProbedColorBox : public ColorBox {
public:
    using ColorBox::ColorBox;

    // Fills the style option through the box's own initStyleOption, which is protected in
    // QComboBox, and so gives the icon meant for the style without painting anything.
    [[nodiscard]] QIcon paintedIcon() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return option.currentIcon;
    }
};

// The values showBar gives a new bar. The minimum is left out because showBar uses 0, so `maximum`
// is the whole range.
struct BarSetup {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int pageSize;
    int tickSpacing;
};

// The speed bar and the altitude bar of the main window.
constexpr BarSetup kHorizontalBar{Qt::Horizontal, {66, 29}, 100, 1, 10};
// With 301 positions on 46 pixels a pixel can stand for several positions, so the drags below aim
// at the ends, where the result is certain.
constexpr BarSetup kVerticalBar{Qt::Vertical, {29, 46}, 300, 2, 50};

// Two tooltip backgrounds no style would pick.
const QColor kFirstTooltipBase{250, 240, 10};
// Differs from the first in all three channels, so a leftover of the old colour can't pass for the
// new one.
const QColor kSecondTooltipBase{17, 34, 51};

// One notch of the wheel, turned away from the user when positive.
constexpr int kWheelNotch = 120;

// Delivers the event before it returns. The angle goes into the vertical part of the angle delta
// and the pixel delta stays empty, as with an ordinary mouse wheel.
void turnWheel(QWidget& widget, int angle)
{
    const QPointF centre = QRectF{widget.rect()}.center();
    QWheelEvent event(centre, widget.mapToGlobal(centre), QPoint{}, QPoint{0, angle}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Works on a copy of the application palette and sets it back whole, so the other roles keep their
// colours. The change lasts until cleanup restores the saved palette.
void setPaletteColour(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = QApplication::palette();
    palette.setColor(group, role, colour);
    QApplication::setPalette(palette);
}

}  // namespace

// What a container shows with one label in it, captioned `caption` when it is first painted.
struct LabelOnContainer {
    // Declared before `label`, because members are initialised in this order and the label is made
    // with the container's address.
    platform::Container container;
    platform::Label* label;

    LabelOnContainer(platform::Alignment alignment, const QString& caption)
        : label{new platform::Label{&container}}
    {
        // Nothing is painted yet at this point. The two objects compared in
        // labelRepaintsACaptionOfTheSameWidth run through the same steps, so their pictures can
        // differ only by the caption history.
        container.resize(120, 40);
        label->setBounds({60, 10, 0, 0});
        label->setAlignment(alignment);
        label->setCaption(caption);
    }
};

// Lets the three types be used as test data columns. The macros must stand outside any namespace
// and come before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(platform::Alignment)
Q_DECLARE_METATYPE(platform::Color)
Q_DECLARE_METATYPE(BarSetup)

class ControlsTest : public QObject {
    Q_OBJECT

public:
    // Runs before QTEST_MAIN makes the application object; a platform chosen later would have no
    // effect.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Saved once in initTestCase and set again after every test, so no test sees another's
    // colours.
    QPalette originalPalette_;
    // Holds the control under test as a child. Controls returned by the helpers below must not be
    // used after this is replaced or reset.
    std::unique_ptr<QWidget> window_;

    // A fresh shown window for the control under test, with its colour box or track bar.
    template <typename Control, typename... Arguments> Control* showInWindow(Arguments&&... arguments)
    {
        // Assigning a new window destroys the former one together with its control.
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 300);
        // The parent goes last, after the control's own arguments: a track bar is made as
        // {orientation, window}, a colour box as {window}. Made before show(), the control becomes
        // visible with the window.
        auto* control = new Control{std::forward<Arguments>(arguments)..., window_.get()};
        window_->show();
        // Only a warning: the test then goes on and is judged by its own checks.
        if (!QTest::qWaitForWindowExposed(window_.get())) {
            qWarning("the test window was not exposed");
        }
        return control;
    }

    TrackBar* showBar(const BarSetup& setup, int position)
    {
        auto* bar = showInWindow<TrackBar>(setup.orientation);
        bar->setGeometry(QRect{QPoint{20, 20}, setup.size});
        // Comes before setPosition, since a start of 300 lies outside the 0 to 99 that a plain
        // QSlider begins with.
        bar->setRange(0, setup.maximum);
        bar->setPageSize(setup.pageSize);
        bar->setTickSpacing(setup.tickSpacing);
        bar->setPosition(position);
        return bar;
    }

    ColorBox* showColorBox(Color selection)
    {
        // The selection is made before the box is returned, so a spy attached by the caller does
        // not see it.
        auto* box = showInWindow<ColorBox>();
        box->setGeometry(16, 257, 73, 22);
        box->setSelected(selection);
        return box;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Taken before any test has run, so it is the palette the application started with.
        originalPalette_ = QApplication::palette();
        // Typing a name is one search however slowly a loaded machine delivers the keys.
        QApplication::setKeyboardInputInterval(60'000);
        // Installed once for the whole run. cleanupTestCase takes it out again; the two calls
        // belong together as a pair.
        test_support::DropOffscreenPopupNotices();
    }

    void cleanupTestCase() { test_support::KeepOffscreenPopupNotices(); }

    void cleanup()
    {
        // The window goes first, so the palette change that follows does not reach the old
        // control.
        window_.reset();
        QApplication::setPalette(originalPalette_);
    }

    // Colours given by their channels do not depend on the palette, so they are compared with
    // fixed values.
    void rgbColoursResolveToThemselves()
    {
        QCOMPARE(Color::Rgb(12, 34, 56).resolve(), QColor(12, 34, 56));
        QCOMPARE(platform::colors::clMoneyGreen.resolve(), QColor(192, 220, 192));
    }

    // Pairs a system colour code with the palette entry it must follow. Several codes share a
    // role, for instance 4, 15 and 30 all read Window. clGrayText alone reads the Disabled group;
    // the others read Active.
    void systemColourFollowsApplicationPalette_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("role");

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
        QTest::newRow("clGrayText") << 17 << QPalette::Disabled << QPalette::Text;
        QTest::newRow("clInfoBk") << 24 << active << QPalette::ToolTipBase;
        QTest::newRow("clInfoText") << 23 << active << QPalette::ToolTipText;
        QTest::newRow("clHotLight") << 26 << active << QPalette::Link;
        QTest::newRow("clMenu") << 4 << active << QPalette::Window;
        QTest::newRow("clMenuBar") << 30 << active << QPalette::Window;
        QTest::newRow("clMenuText") << 7 << active << QPalette::WindowText;
        QTest::newRow("clMenuHighlight") << 29 << active << QPalette::Highlight;
    }

    void systemColourFollowsApplicationPalette()
    {
        QFETCH(int, code);
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, role);
        const Color color = Color::System(code);

        // First against the palette as it is, then against a changed one. The same Color object
        // must give the new value, so resolve() has to read the palette at the time of the call
        // and not when the colour was made.
        QCOMPARE(color.resolve(), QApplication::palette().color(group, role));
        const QColor changed{17, 34, 51};
        setPaletteColour(group, role, changed);
        QCOMPARE(color.resolve(), changed);
    }

    // These twelve codes and the eighteen of systemColourFollowsApplicationPalette_data have no
    // code in common. Together they cover 0 to 30 except 25, which is tested further down as a
    // code without an entry.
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
        // NColorRoles is the number of roles, so the loop reaches each of them, and setColor
        // without a group sets the role in all groups. (1, 2, 3) is not among the expected values,
        // so a colour taken from the palette by mistake would show.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(1, 2, 3));
        }
        QApplication::setPalette(palette);

        // Both ways must agree: the live colour falls back to the classic one when the palette has
        // no matching role.
        QCOMPARE(Color::System(code).resolve(), classic);
        QCOMPARE(Color::ClassicSystemColor(code), classic);
    }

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
        // The scheme runs from 0 to 30; the codes just outside on either side must give black
        // instead of reading past its ends.
        QTest::newRow("a code below the scheme") << -1 << QColor(0, 0, 0);
        QTest::newRow("a code past the scheme") << 31 << QColor(0, 0, 0);
    }

    void classicValuesOfPaletteElements()
    {
        QFETCH(int, code);
        QFETCH(QColor, classic);
        // Asks for the classic value directly, so the result does not depend on the palette even
        // though these elements follow it when resolved.
        QCOMPARE(Color::ClassicSystemColor(code), classic);
    }

    // The order of the rows is the order of the list: twenty fixed colours at 0 to 19, then thirty
    // system colours at 20 to 49. The indices used by other tests, such as 9 for clRed and 24 for
    // clBtnFace, rest on it.
    void colorBoxEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<Color>("color");

        struct Row {
            const char* identifier;
            Color color;
        };
        // constexpr, so that the number of rows can be checked while compiling.
        constexpr Row rows[] = {
            {"clBlack", Color::Rgb(0, 0, 0)},
            {"clMaroon", Color::Rgb(128, 0, 0)},
            {"clGreen", Color::Rgb(0, 128, 0)},
            {"clOlive", Color::Rgb(128, 128, 0)},
            {"clNavy", Color::Rgb(0, 0, 128)},
            {"clPurple", Color::Rgb(128, 0, 128)},
            {"clTeal", Color::Rgb(0, 128, 128)},
            {"clGray", Color::Rgb(128, 128, 128)},
            {"clSilver", Color::Rgb(192, 192, 192)},
            {"clRed", Color::Rgb(255, 0, 0)},
            {"clLime", Color::Rgb(0, 255, 0)},
            {"clYellow", Color::Rgb(255, 255, 0)},
            {"clBlue", Color::Rgb(0, 0, 255)},
            {"clFuchsia", Color::Rgb(255, 0, 255)},
            {"clAqua", Color::Rgb(0, 255, 255)},
            {"clWhite", Color::Rgb(255, 255, 255)},
            {"clMoneyGreen", Color::Rgb(192, 220, 192)},
            {"clSkyBlue", Color::Rgb(166, 202, 240)},
            {"clCream", Color::Rgb(255, 251, 240)},
            {"clMedGray", Color::Rgb(160, 160, 164)},
            {"clActiveBorder", Color::System(10)},
            {"clActiveCaption", Color::System(2)},
            {"clAppWorkSpace", Color::System(12)},
            {"clBackground", Color::System(1)},
            {"clBtnFace", Color::System(15)},
            {"clBtnHighlight", Color::System(20)},
            {"clBtnShadow", Color::System(16)},
            {"clBtnText", Color::System(18)},
            {"clCaptionText", Color::System(9)},
            {"clGradientActiveCaption", Color::System(27)},
            {"clGradientInactiveCaption", Color::System(28)},
            {"clGrayText", Color::System(17)},
            {"clHighlight", Color::System(13)},
            {"clHighlightText", Color::System(14)},
            {"clHotLight", Color::System(26)},
            {"clInactiveBorder", Color::System(11)},
            {"clInactiveCaption", Color::System(3)},
            {"clInactiveCaptionText", Color::System(19)},
            {"clInfoBk", Color::System(24)},
            {"clInfoText", Color::System(23)},
            {"clMenu", Color::System(4)},
            {"clMenuBar", Color::System(30)},
            {"clMenuHighlight", Color::System(29)},
            {"clMenuText", Color::System(7)},
            {"clScrollBar", Color::System(0)},
            {"cl3DDkShadow", Color::System(21)},
            {"cl3DLight", Color::System(22)},
            {"clWindow", Color::System(5)},
            {"clWindowFrame", Color::System(6)},
            {"clWindowText", Color::System(8)},
        };
        // An entry added to the box without a row here, or the reverse, stops the build instead of
        // leaving an entry untested.
        static_assert(std::size(rows) == ColorBox::kEntryCount);
        int index = 0;
        for (const Row& row : rows) {
            // The index advances once per row, so it equals the row's place in the table. The
            // identifier serves both as the row's name and as the expected text.
            QTest::newRow(row.identifier) << index++ << QString::fromLatin1(row.identifier) << row.color;
        }
    }

    void colorBoxEntries()
    {
        QFETCH(int, index);
        QFETCH(QString, identifier);
        QFETCH(Color, color);

        ColorBox box;
        QCOMPARE(box.count(), ColorBox::kEntryCount);
        // The text is read from a box and the colour from a static function, so this also holds
        // the two lists to the same order.
        QCOMPARE(box.itemText(index), identifier);
        QCOMPARE(ColorBox::colorAt(index), color);
    }

    void colorBoxIsAListWithoutTextEntry()
    {
        ColorBox box;
        QVERIFY(!box.isEditable());
        QVERIFY(box.lineEdit() == nullptr);
    }

    void colorBoxItemsAreSixteenPixelsHigh()
    {
        ColorBox box;
        // The popup list exists without being opened, so no window is needed to ask for its row
        // heights.
        const QAbstractItemView& list = *box.view();
        for (int row = 0; row < box.count(); ++row) {
            QCOMPARE(list.sizeHintForRow(row), ColorBox::kItemHeight);
        }
    }

    void setSelectedDoesNotReport_data()
    {
        QTest::addColumn<Color>("color");
        QTest::addColumn<int>("index");

        QTest::newRow("clBlack") << Color::Rgb(0, 0, 0) << 0;
        QTest::newRow("clRed") << Color::Rgb(255, 0, 0) << 9;
        QTest::newRow("clFuchsia") << Color::Rgb(255, 0, 255) << 13;
        QTest::newRow("clMedGray") << Color::Rgb(160, 160, 164) << 19;
        QTest::newRow("clBtnFace") << Color::System(15) << 24;
        QTest::newRow("clWindowText") << Color::System(8) << 49;
        // A colour that is not in the list leaves the box without a selection, index -1. The same
        // goes for system code 25.
        QTest::newRow("a colour without entry") << Color::Rgb(1, 2, 3) << -1;
        QTest::newRow("a system code without entry") << Color::System(25) << -1;
    }

    void setSelectedDoesNotReport()
    {
        QFETCH(Color, color);
        QFETCH(int, index);

        ColorBox box;
        // Starts from clLime, which none of the rows uses, so each row is a real change that could
        // have been reported.
        box.setSelected(Color::Rgb(0, 255, 0));
        QSignalSpy reports{&box, &ColorBox::userChangedSelection};
        box.setSelected(color);

        QCOMPARE(box.currentIndex(), index);
        // With no entry selected the box answers black. The answer alone can't tell this from
        // clBlack, which is why the index is compared as well.
        QCOMPARE(box.selected(), index < 0 ? Color::Rgb(0, 0, 0) : color);
        QCOMPARE(reports.count(), 0);
    }

    // Rows for the closed and the open list share their expectations, because a key must have the
    // same effect in both. The reports count the changes of selection on the way, not the keys
    // pressed.
    void userSelectionIsReported_data()
    {
        QTest::addColumn<Color>("start");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<Color>("selected");
        QTest::addColumn<int>("reports");

        const Color clBlack = Color::Rgb(0, 0, 0);
        const Color clSilver = Color::Rgb(192, 192, 192);
        const Color clRed = Color::Rgb(255, 0, 0);
        const Color clLime = Color::Rgb(0, 255, 0);
        const Color clBlue = Color::Rgb(0, 0, 255);
        const Color clFuchsia = Color::Rgb(255, 0, 255);
        const Color clWhite = Color::Rgb(255, 255, 255);
        const Color clBtnFace = Color::System(15);
        const Color clWindowText = Color::System(8);

        // QTestEventList records the keys so that a row can hold them; they are sent later by
        // simulate().
        const auto keys = [](std::initializer_list<Qt::Key> list) {
            QTestEventList events;
            for (const Qt::Key key : list) {
                events.addKeyClick(key);
            }
            return events;
        };
        // Typed as separate key clicks, so the search sees the text grow by one letter at a time.
        const auto typing = [](const char* text) {
            QTestEventList events;
            events.addKeyClicks(QString::fromLatin1(text));
            return events;
        };

        for (const bool open : {false, true}) {
            // The returned QByteArray lives until the end of the statement that uses it, long
            // enough for newRow to copy the name.
            const auto name = [open](const char* what) -> QByteArray {
                return QByteArray{what} + (open ? " (list open)" : " (list closed)");
            };
            QTest::newRow(name("Down from clRed").constData())
                << clRed << open << keys({Qt::Key_Down}) << clLime << 1;
            QTest::newRow(name("Up from clRed").constData())
                << clRed << open << keys({Qt::Key_Up}) << clSilver << 1;
            // clRed to clLime to clYellow and back to clLime: three reports, though the selection
            // ends one entry below where it began.
            QTest::newRow(name("Down, Down, Up").constData())
                << clRed << open << keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) << clLime << 3;
            // The selection can't go further up, so nothing changes and nothing is reported. The
            // same is expected of Down at the other end.
            QTest::newRow(name("Up at the first entry").constData())
                << clBlack << open << keys({Qt::Key_Up}) << clBlack << 0;
            QTest::newRow(name("Down at the last entry").constData())
                << clWindowText << open << keys({Qt::Key_Down}) << clWindowText << 0;
            QTest::newRow(name("Home").constData()) << clRed << open << keys({Qt::Key_Home}) << clBlack << 1;
            QTest::newRow(name("End").constData())
                << clRed << open << keys({Qt::Key_End}) << clWindowText << 1;
            QTest::newRow(name("PageUp at the first entry").constData())
                << clBlack << open << keys({Qt::Key_PageUp}) << clBlack << 0;
            // "c" moves on to the next name starting with c, "cl" keeps it, "clF" finds clFuchsia.
            QTest::newRow(name("typing clF").constData()) << clRed << open << typing("clF") << clFuchsia << 2;
            // The search goes on from the current entry: clBlue comes before clBlack's turn.
            QTest::newRow(name("typing clB").constData()) << clRed << open << typing("clB") << clBlue << 2;
            // "c" moves to clLime, "clB" to clBlue and "clBt" to clBtnFace, which "clBtn" and
            // "clBtnF" keep: six keys, three reports.
            QTest::newRow(name("typing clBtnF").constData())
                << clRed << open << typing("clBtnF") << clBtnFace << 3;
            // The search ignores case: "c" moves to clLime, "cl" keeps it and "clw" finds clWhite,
            // the next name from there that fits.
            QTest::newRow(name("typing in lower case").constData())
                << clRed << open << typing("clw") << clWhite << 2;
            QTest::newRow(name("typing what no name starts with").constData())
                << clRed << open << typing("x") << clRed << 0;
        }

        // Tested with the closed list only, where PageDown goes one entry down. In an open list
        // the distance depends on how many rows are in view.
        QTestEventList closedPageDown = keys({Qt::Key_PageDown});
        QTest::newRow("PageDown (list closed)") << clRed << false << closedPageDown << clLime << 1;
        // Down has already reported clLime; Enter only confirms it, and a second report would be
        // one too many.
        QTestEventList thenEnter = keys({Qt::Key_Down, Qt::Key_Enter});
        QTest::newRow("Down then Enter (list open)") << clRed << true << thenEnter << clLime << 1;
        // Escape closes the list but does not take the selection back, so clLime stays and there
        // is still one report.
        QTestEventList thenEscape = keys({Qt::Key_Down, Qt::Key_Escape});
        QTest::newRow("Down then Escape (list open)") << clRed << true << thenEscape << clLime << 1;
    }

    void userSelectionIsReported()
    {
        QFETCH(Color, start);
        QFETCH(bool, listOpen);
        QFETCH(QTestEventList, keys);
        QFETCH(Color, selected);
        QFETCH(int, reports);

        ColorBox* box = showColorBox(start);
        // Attached before the list opens, so a report made by merely opening it would be counted
        // too.
        QSignalSpy spy{box, &ColorBox::userChangedSelection};
        QWidget* target = box;
        if (listOpen) {
            box->showPopup();
            QVERIFY(box->view()->isVisible());
            // With the list open the keys go to the list itself. They are sent to it directly, so
            // the test does not depend on the platform giving it the keyboard.
            target = box->view();
        }
        keys.simulate(target);

        QCOMPARE(box->selected(), selected);
        QCOMPARE(spy.count(), reports);
    }

    // The box starts at clRed, row 9. Clicking that same row changes nothing and must not be
    // reported, while row 13, clFuchsia, must be reported once.
    void clickInTheListIsReported_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("reports");

        QTest::newRow("another entry") << 13 << 1;
        QTest::newRow("the selected entry") << 9 << 0;
    }

    void clickInTheListIsReported()
    {
        QFETCH(int, row);
        QFETCH(int, reports);

        ColorBox* box = showColorBox(Color::Rgb(255, 0, 0));
        QSignalSpy spy{box, &ColorBox::userChangedSelection};
        box->showPopup();
        QAbstractItemView& list = *box->view();
        QVERIFY(list.isVisible());
        const QModelIndex index = box->model()->index(row, 0);
        // The row may lie outside the visible part of the list; without scrolling, the click could
        // land outside the viewport.
        list.scrollTo(index);
        const QPoint centre = list.visualRect(index).center();
        // Item views take mouse events on their viewport, and visualRect gives viewport
        // coordinates, so both calls use that widget.
        QTest::mouseMove(list.viewport(), centre);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);

        QCOMPARE(box->currentIndex(), row);
        QCOMPARE(spy.count(), reports);
        // The click closes the list in both rows, even when the selection stays the same.
        QVERIFY(!list.isVisible());
    }

    void wheelOnTheClosedBoxIsReported()
    {
        ColorBox* box = showColorBox(Color::Rgb(255, 0, 0));
        // Some styles leave the wheel to the surrounding page. The test is then skipped, since no
        // change would be the right result there.
        if (!box->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling, nullptr, box)) {
            QSKIP("this style does not let the wheel change a closed list");
        }
        QSignalSpy spy{box, &ColorBox::userChangedSelection};
        // A negative notch turns the wheel towards the user, which moves one entry down, from
        // clRed to clLime.
        turnWheel(*box, -kWheelNotch);

        QCOMPARE(box->selected(), Color::Rgb(0, 255, 0));
        QCOMPARE(spy.count(), 1);
    }

    void colorBoxPaintsCurrentColours_data()
    {
        QTest::addColumn<Color>("color");
        QTest::addColumn<bool>("inTheList");
        QTest::addColumn<QColor>("before");  // with the first palette
        QTest::addColumn<QColor>("after");   // with the second

        // Fixed colours have the same `before` and `after`, so they show that a palette change
        // leaves them alone. clInfoBk follows the tooltip background and has to change.
        for (const bool list : {false, true}) {
            const QByteArray where = list ? " in the list" : " in the closed box";
            const QColor red{255, 0, 0};
            const QColor moneyGreen{192, 220, 192};
            QTest::newRow(QByteArray{"clRed" + where}.constData())
                << Color::Rgb(255, 0, 0) << list << red << red;
            QTest::newRow(QByteArray{"clMoneyGreen" + where}.constData())
                << Color::Rgb(192, 220, 192) << list << moneyGreen << moneyGreen;
            QTest::newRow(QByteArray{"clInfoBk" + where}.constData())
                << Color::System(24) << list << kFirstTooltipBase << kSecondTooltipBase;
        }
    }

    void colorBoxPaintsCurrentColours()
    {
        QFETCH(Color, color);
        QFETCH(bool, inTheList);
        QFETCH(QColor, before);
        QFETCH(QColor, after);

        // Set before the box is made, so the first picture already uses the first tooltip colour.
        setPaletteColour(QPalette::Active, QPalette::ToolTipBase, kFirstTooltipBase);
        ColorBox* box = showColorBox(color);
        // The selected entry, as the closed box shows it or as the open list highlights it.
        const auto paint = [box, inTheList] {
            if (!inTheList) {
                return box->grab().toImage();
            }
            // Stands in for one row of the list, painted by the list's own delegate. RGB32 has no
            // transparency, so exact comparison with an opaque colour works, and the white ground
            // is none of the tested colours.
            QImage image{120, ColorBox::kItemHeight, QImage::Format_RGB32};
            image.fill(Qt::white);
            QPainter painter{&image};
            QStyleOptionViewItem option;
            // Takes palette, font and state from the list, so that the row is drawn as it would be
            // there. The rectangle must be set afterwards, because initFrom fills in the widget's
            // own.
            option.initFrom(box->view());
            option.rect = image.rect();
            option.state |= QStyle::State_Selected;
            box->view()->itemDelegate()->paint(&painter, option, box->model()->index(box->currentIndex(), 0));
            return image;
        };

        // At least the inside of the square, whatever the style draws around it.
        constexpr int squareInside = 8 * 8;
        QVERIFY(PixelsOfColour(paint(), before.rgb()) >= squareInside);
        // The box is already made and has been painted once, so this shows whether it keeps an old
        // icon.
        setPaletteColour(QPalette::Active, QPalette::ToolTipBase, kSecondTooltipBase);
        const QImage repainted = paint();
        QVERIFY(PixelsOfColour(repainted, after.rgb()) >= squareInside);
        // When the colour did change, not a single pixel of the old one may remain. For the fixed
        // colours the check makes no sense, because old and new are the same.
        if (after != before) {
            QCOMPARE(PixelsOfColour(repainted, before.rgb()), 0);
        }
    }

    // The style caches what it renders of an icon under the icon's identity for as long as the
    // application runs: every paint of the same colour must hand it the same icon, or each focus
    // change of the box leaves a few more pixmaps behind.
    void colorBoxPaintsOneIconPerColour()
    {
        auto* box = showInWindow<ProbedColorBox>();
        box->setSelected(Color::Rgb(255, 0, 0));
        const qint64 red = box->paintedIcon().cacheKey();
        // Two requests in a row must give the same cache key, meaning the same icon and not merely
        // an equal-looking one.
        QCOMPARE(box->paintedIcon().cacheKey(), red);
        box->setSelected(Color::Rgb(0, 255, 0));
        QVERIFY(box->paintedIcon().cacheKey() != red);
        // Going back to clRed after clLime must give the first key again, so the icons have to be
        // kept for more than the colour selected last.
        box->setSelected(Color::Rgb(255, 0, 0));
        QCOMPARE(box->paintedIcon().cacheKey(), red);

        // A system colour that the palette changes gets the icon of its new value.
        setPaletteColour(QPalette::Active, QPalette::ToolTipBase, kFirstTooltipBase);
        box->setSelected(Color::System(24));
        const qint64 first = box->paintedIcon().cacheKey();
        setPaletteColour(QPalette::Active, QPalette::ToolTipBase, kSecondTooltipBase);
        // The selection is still code 24, but its value has changed. An icon kept under the code
        // and not under the resolved colour would fail here.
        QVERIFY(box->paintedIcon().cacheKey() != first);
        // A new key alone would not prove new content. (5, 5) is well inside the 12 x 12 icon,
        // clear of an outline at its edge.
        QCOMPARE(box->paintedIcon().pixmap(12, 12).toImage().pixelColor(5, 5), kSecondTooltipBase);
    }

    // Steps are 1 for the arrows and, for the page keys, 1 on the horizontal and 2 on the vertical
    // bar. On the vertical bar Up goes from 300 to 299, since the position grows downwards.
    void trackBarKeys_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("position");

        const BarSetup h = kHorizontalBar;
        QTest::newRow("horizontal Right") << h << 15 << Qt::Key_Right << 16;
        QTest::newRow("horizontal Left") << h << 15 << Qt::Key_Left << 14;
        QTest::newRow("horizontal Up") << h << 15 << Qt::Key_Up << 16;
        QTest::newRow("horizontal Down") << h << 15 << Qt::Key_Down << 14;
        QTest::newRow("horizontal PageUp") << h << 15 << Qt::Key_PageUp << 16;
        QTest::newRow("horizontal PageDown") << h << 15 << Qt::Key_PageDown << 14;
        QTest::newRow("horizontal Home") << h << 15 << Qt::Key_Home << 0;
        QTest::newRow("horizontal End") << h << 15 << Qt::Key_End << 100;
        QTest::newRow("horizontal Right at the maximum") << h << 100 << Qt::Key_Right << 100;
        QTest::newRow("horizontal Left at the minimum") << h << 0 << Qt::Key_Left << 0;

        // Minimum at the top: Up and PageUp go towards it.
        const BarSetup v = kVerticalBar;
        QTest::newRow("vertical Up from the bottom") << v << 300 << Qt::Key_Up << 299;
        QTest::newRow("vertical Down at the bottom") << v << 300 << Qt::Key_Down << 300;
        QTest::newRow("vertical PageUp from the bottom") << v << 300 << Qt::Key_PageUp << 298;
        QTest::newRow("vertical PageDown at the bottom") << v << 300 << Qt::Key_PageDown << 300;
        // One below the maximum with a page of 2: the move stops at 300 instead of 301, yet it is
        // a change and is reported.
        QTest::newRow("vertical PageDown near the bottom") << v << 299 << Qt::Key_PageDown << 300;
        QTest::newRow("vertical Down from the top") << v << 0 << Qt::Key_Down << 1;
        QTest::newRow("vertical Up at the top") << v << 0 << Qt::Key_Up << 0;
        QTest::newRow("vertical PageDown from the top") << v << 0 << Qt::Key_PageDown << 2;
        QTest::newRow("vertical PageUp at the top") << v << 0 << Qt::Key_PageUp << 0;
        QTest::newRow("vertical Up in the middle") << v << 175 << Qt::Key_Up << 174;
        QTest::newRow("vertical Home") << v << 300 << Qt::Key_Home << 0;
        QTest::newRow("vertical End") << v << 0 << Qt::Key_End << 300;
    }

    void trackBarKeys()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        QFETCH(int, position);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy changes{bar, &TrackBar::changed};
        QTest::keyClick(bar, key);

        QCOMPARE(bar->position(), position);
        // No report when the key runs against the end of the range, otherwise one, even for End,
        // which goes through the whole range in a single step.
        QCOMPARE(changes.count(), position == start ? 0 : 1);
    }

    void verticalMinimumIsAtTheTop_data()
    {
        QTest::addColumn<bool>("turnedLater");

        QTest::newRow("made vertical") << false;
        QTest::newRow("turned vertical after creation") << true;
    }

    void verticalMinimumIsAtTheTop()
    {
        QFETCH(bool, turnedLater);

        TrackBar* bar = showBar(kVerticalBar, 0);
        // The bar is made vertical in both rows; here it is also turned to horizontal and back,
        // after which the minimum must be at the top again.
        if (turnedLater) {
            bar->setOrientation(Qt::Horizontal);
            bar->setOrientation(Qt::Vertical);
        }
        // The bar is 46 high, so the middle is 23. Comparing the near edge of the thumb puts the
        // whole thumb in the right half.
        const int middle = bar->height() / 2;
        QVERIFY(ThumbRect(*bar).bottom() < middle);
        bar->setPosition(kVerticalBar.maximum);
        QVERIFY(ThumbRect(*bar).top() > middle);
    }

    void thumbIsFifteenPixelsLong_data()
    {
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<BarSetup>("setup");

        // Styles whose own thumbs have other lengths as well as those whose thumbs happen to fit.
        for (const QString& name : QStyleFactory::keys()) {
            QTest::addRow("%s, horizontal", qPrintable(name)) << name << kHorizontalBar;
            QTest::addRow("%s, vertical", qPrintable(name)) << name << kVerticalBar;
        }
    }

    void thumbIsFifteenPixelsLong()
    {
        QFETCH(QString, styleName);
        QFETCH(BarSetup, setup);

        // The name and not the pointer, because the style object may be deleted when another takes
        // its place.
        const QString applicationStyle = QApplication::style()->name();
        QApplication::setStyle(styleName);
        const TrackBar* bar = showBar(setup, 0);
        const QRect thumb = ThumbRect(*bar);
        // Put back before QCOMPARE, which leaves the function on failure. The thumb was measured
        // just above, while the tested style was still in use.
        QApplication::setStyle(applicationStyle);

        // Length is meant along the bar: the width when it lies flat, the height when it stands.
        QCOMPARE(setup.orientation == Qt::Horizontal ? thumb.width() : thumb.height(),
                 TrackBar::kThumbLength);
    }

    // Bars without a window are enough here, since only their properties are read. TicksBelow and
    // TicksRight are two names for one value in QSlider.
    void tickMarksBelowOrRight()
    {
        const TrackBar horizontal{Qt::Horizontal};
        const TrackBar vertical{Qt::Vertical};
        QCOMPARE(horizontal.tickPosition(), QSlider::TicksBelow);
        QCOMPARE(vertical.tickPosition(), QSlider::TicksRight);
        QCOMPARE(horizontal.lineSize(), 1);
    }

    // The release adds one report to those of the moves, even when the thumb did not move: 0 + 1
    // for taking it and letting go, 2 + 1 for a drag to one end and then the other.
    void dragNotifiesOnceMoreAtTheEnd_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<QPoint>>("moves");  // offsets from the point where the thumb is taken
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");

        const BarSetup h = kHorizontalBar;
        const BarSetup v = kVerticalBar;
        QTest::newRow("taken and let go") << h << 15 << QList<QPoint>{} << 15 << 1;
        QTest::newRow("to the right end") << h << 15 << QList<QPoint>{{200, 0}} << 100 << 2;
        QTest::newRow("to the left end") << h << 15 << QList<QPoint>{{-200, 0}} << 0 << 2;
        QTest::newRow("to one end and the other") << h << 15 << QList<QPoint>{{200, 0}, {-200, 0}} << 0 << 3;
        QTest::newRow("vertical, bottom to top") << v << 300 << QList<QPoint>{{0, -200}} << 0 << 2;
        QTest::newRow("vertical, top to bottom") << v << 0 << QList<QPoint>{{0, 200}} << 300 << 2;
        // The last position equals the start, but the way up to 0 and the way back are both
        // reported, which with the release makes three.
        QTest::newRow("vertical, up and back down")
            << v << 300 << QList<QPoint>{{0, -200}, {0, 200}} << 300 << 3;
    }

    void dragNotifiesOnceMoreAtTheEnd()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(QList<QPoint>, moves);
        QFETCH(int, position);
        QFETCH(int, changes);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        const QPoint grip = ThumbRect(*bar).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        // A press beside the thumb would page the bar; this check keeps such a miss from being
        // mistaken for a wrong signal count.
        QVERIFY(bar->isSliderDown());
        QPoint last = grip;
        for (const QPoint& offset : moves) {
            // Measured from the grip each time. Without moves, `last` stays at the grip and the
            // button is released where it was pressed.
            last = grip + offset;
            QTest::mouseMove(bar, last);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, last);

        QCOMPARE(bar->position(), position);
        QCOMPARE(spy.count(), changes);
    }

    // A click moves by one page towards the pointer and not up to it: 15 to 16 with a page of 1,
    // and 300 to 298 with a page of 2.
    void clickInTheGroovePagesTowardsIt_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("pastTheThumb");  // right of / below it, else left of / above it
        QTest::addColumn<int>("position");

        QTest::newRow("horizontal, right of the thumb") << kHorizontalBar << 15 << true << 16;
        QTest::newRow("horizontal, left of the thumb") << kHorizontalBar << 90 << false << 89;
        QTest::newRow("vertical, above the thumb") << kVerticalBar << 300 << false << 298;
        QTest::newRow("vertical, below the thumb") << kVerticalBar << 0 << true << 2;
    }

    void clickInTheGroovePagesTowardsIt()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(bool, pastTheThumb);
        QFETCH(int, position);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        const QRect thumb = ThumbRect(*bar);
        const bool horizontal = setup.orientation == Qt::Horizontal;
        QPoint click = thumb.center();
        if (horizontal) {
            // The middle of the free groove on the chosen side, computed from the thumb as drawn.
            // A left edge at 40 gives a click at 20, and the other coordinate stays on the thumb's
            // centre line.
            click.setX(pastTheThumb ? (thumb.right() + bar->width()) / 2 : thumb.left() / 2);
        } else {
            click.setY(pastTheThumb ? (thumb.bottom() + bar->height()) / 2 : thumb.top() / 2);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, click);

        QCOMPARE(bar->position(), position);
        // Press and release together make one report, unlike taking hold of the thumb, where the
        // release adds its own.
        QCOMPARE(spy.count(), 1);
    }

    void wheelMovesTheThumbAndNotifies_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");  // of the position

        // Turned away from the user: a horizontal bar increases, a vertical one goes up.
        QTest::newRow("horizontal") << kHorizontalBar << 15 << +1;
        // Starts at the bottom, 300, because turning the wheel away lowers the position of a
        // vertical bar and needs room to do so.
        QTest::newRow("vertical") << kVerticalBar << 300 << -1;
    }

    void wheelMovesTheThumbAndNotifies()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(int, direction);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        turnWheel(*bar, kWheelNotch);

        // The product is positive only when the bar moved the expected way; standing still gives 0
        // and fails. The distance is left open, as it follows the application's setting for lines
        // per notch.
        QVERIFY((bar->position() - start) * direction > 0);
        QCOMPARE(spy.count(), 1);
    }

    void positionSetByCode_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("changes");

        QTest::newRow("plain") << false << 1;
        QTest::newRow("signals blocked") << true << 0;
    }

    // Setting the position from code reports just like a user's change does. A caller who does not
    // want that has to block the signals, and the position must still arrive.
    void positionSetByCode()
    {
        QFETCH(bool, blocked);
        QFETCH(int, changes);

        TrackBar bar{Qt::Vertical};
        bar.setRange(0, 300);
        bar.setPosition(300);
        // After the move to 300, so the count starts with the change to 175.
        QSignalSpy spy{&bar, &TrackBar::changed};
        {
            // Given null, the blocker does nothing. The braces end its life before the checks,
            // which puts the signals back to normal.
            const QSignalBlocker blocker{blocked ? &bar : nullptr};
            bar.setPosition(175);
        }
        QCOMPARE(bar.position(), 175);
        QCOMPARE(spy.count(), changes);
    }

    void labelRepaintsACaptionOfTheSameWidth_data()
    {
        QTest::addColumn<platform::Alignment>("alignment");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        // Digits are equally wide, so these changes leave the label's bounds as they were.
        QTest::newRow("speed 15 to 16")
            << platform::Alignment::Right << QStringLiteral("15") << QStringLiteral("16");
        QTest::newRow("altitude 0.0 m to 2.5 m")
            << platform::Alignment::Left << QStringLiteral("0.0 m") << QStringLiteral("2.5 m");
    }

    void labelRepaintsACaptionOfTheSameWidth()
    {
        QFETCH(platform::Alignment, alignment);
        QFETCH(QString, before);
        QFETCH(QString, after);

        LabelOnContainer changed{alignment, before};
        // Paints the old caption first, so there is something on the picture that could wrongly
        // survive the change.
        const QImage shownBefore = changed.container.renderedImage();
        const QRect bounds = changed.label->bounds();
        changed.label->setCaption(after);
        // Guards the point of the test: if the bounds had changed, the repaint could be owed to
        // the new size and not to the new text.
        QCOMPARE(changed.label->bounds(), bounds);

        // A second container that had the new caption from the start gives the picture to expect,
        // whatever font and style are in use.
        LabelOnContainer direct{alignment, after};
        const QImage shownAfter = changed.container.renderedImage();
        // Checked ahead of the full comparison, so that a caption that was not repainted fails
        // with its own message.
        QVERIFY2(shownAfter != shownBefore, "the old caption is still on the screen");
        QCOMPARE(shownAfter, direct.container.renderedImage());
    }
};

// Provides main() with a full QApplication, which the widgets need. The generated code is included
// below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ControlsTest)
#include "test_controls.moc"

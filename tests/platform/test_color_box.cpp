/*
 * Checks a drop-down list of named colours from four sides: its table of entries, which selections
 * it reports, how its list opens, and what it paints. Functions ending in _data fill a table, and
 * the function of the same name runs once per row. Tests that need no window make a box on the
 * stack. The others show one in window_, often through showColorBox, and attach a signal spy only
 * after the starting colour is set. cleanup then drops the window and puts the saved palette back,
 * so a changed palette does not reach the next test.
 */
#include "platform/controls/color_box.h"
#include "platform/painting/color.h"
#include "support/color_printing.h"
#include "support/offscreen_notices.h"
#include "support/offscreen_platform.h"
#include "support/palette_colour.h"
#include "support/pixels.h"
#include "support/shown_window.h"
#include "support/wheel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <iterator>
#include <memory>

using platform::Color;
using platform::ColorBox;
using test_support::kWheelNotch;
using test_support::PixelsOfColour;
using test_support::SetPaletteColour;
using test_support::TurnWheel;

namespace {

// A colour box that shows the icon it paints beside the selected entry.
class ProbedColorBox : public ColorBox {
public:
    using ColorBox::ColorBox;

    // Has the box fill in the option it would hand to the style and takes the icon from that, so
    // nothing has to be drawn. The subclass is needed because initStyleOption is protected.
    [[nodiscard]] QIcon paintedIcon() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return option.currentIcon;
    }
};

// Two tooltip backgrounds no style would pick.
const QColor kFirstTooltipBase{250, 240, 10};
// Differs from the first in all three channels, so a pixel left over from the first palette cannot
// pass for the second.
const QColor kSecondTooltipBase{17, 34, 51};

}  // namespace

// Lets Color be stored in a QVariant, which is how addColumn and QFETCH carry it. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(platform::Color)

class ColorBoxTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the QApplication, which is the last moment at
    // which the platform can still be chosen.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // The application's palette from before the first test; cleanup restores it, since palette
    // changes apply to the whole application.
    QPalette originalPalette_;
    // Filled when a test shows its box and reset by cleanup, so a box pointer from one row must
    // not be kept for the next.
    std::unique_ptr<QWidget> window_;

    // Selects the starting colour before returning, so a spy the caller attaches afterwards counts
    // the user's actions alone.
    ColorBox* showColorBox(Color selection)
    {
        auto* box = test_support::ShowInNewWindow<ColorBox>(window_);
        // The width and height matter to listOpensUnderTheBoxWithEightEntries, which expects a
        // list 73 wide that starts at y 21, the last of these 22 rows.
        box->setGeometry(16, 257, 73, 22);
        box->setSelected(selection);
        return box;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must be read here, before any test calls SetPaletteColour.
        originalPalette_ = QApplication::palette();
        // Typing a name is one search however slowly a loaded machine delivers the keys.
        QApplication::setKeyboardInputInterval(60'000);
        test_support::DropOffscreenPopupNotices();
    }

    void cleanupTestCase() { test_support::KeepOffscreenPopupNotices(); }

    // Runs after each test and each data row, even when a failed check has returned early, which
    // is why the tests do not tidy up themselves. The window goes first, so no box is left to
    // react to the palette change.
    void cleanup()
    {
        window_.reset();
        QApplication::setPalette(originalPalette_);
    }

    void colorBoxEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<Color>("color");

        struct Row {
            const char* identifier;
            Color color;
        };
        // The order is part of what is tested, because a row's position becomes its expected
        // index. Twenty fixed colours take 0 to 19 and thirty system codes take 20 to 49. Other
        // tests rely on these positions: clRed is 9, clLime 10, clBlue 12 and clBtnFace 24.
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
        // Stops the build when an entry is added or removed on one side only. Two entries swapped
        // still compile, and show up as failing rows.
        static_assert(std::size(rows) == ColorBox::kEntryCount);
        int index = 0;
        for (const Row& row : rows) {
            QTest::newRow(row.identifier) << index++ << QString::fromLatin1(row.identifier) << row.color;
        }
    }

    // The count is compared first, and a mismatch ends the test before the index is used.
    void colorBoxEntries()
    {
        QFETCH(int, index);
        QFETCH(QString, identifier);
        QFETCH(Color, color);

        ColorBox box;
        QCOMPARE(box.count(), ColorBox::kEntryCount);
        QCOMPARE(box.itemText(index), identifier);
        QCOMPARE(ColorBox::colorAt(index), color);
    }

    // With no text field, typed letters can only search the names, as the typing rows of
    // userSelectionIsReported expect.
    void colorBoxIsAListWithoutTextEntry()
    {
        ColorBox box;
        QVERIFY(!box.isEditable());
        QVERIFY(box.lineEdit() == nullptr);
    }

    // The view answers with its size hints without being shown, so no window is needed.
    void colorBoxItemsAreSixteenPixelsHigh()
    {
        ColorBox box;
        const QAbstractItemView& list = *box.view();
        for (int row = 0; row < box.count(); ++row) {
            QCOMPARE(list.sizeHintForRow(row), ColorBox::kItemHeight);
        }
    }

    // An index of -1 means that no entry has the colour. Code 25 is the one system code between 0
    // and 30 missing from the table in colorBoxEntries_data.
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
        QTest::newRow("a colour without entry") << Color::Rgb(1, 2, 3) << -1;
        QTest::newRow("a system code without entry") << Color::System(25) << -1;
    }

    void setSelectedDoesNotReport()
    {
        QFETCH(Color, color);
        QFETCH(int, index);

        ColorBox box;
        // Starts from clLime, entry 10, which no row uses. The second setSelected therefore has a
        // real change to make, and silence cannot be put down to nothing having happened.
        box.setSelected(Color::Rgb(0, 255, 0));
        QSignalSpy reports{&box, &ColorBox::userChangedSelection};
        box.setSelected(color);

        QCOMPARE(box.currentIndex(), index);
        // Without an entry the box answers black, the same as for clBlack at 0, so the index
        // comparison above is what tells the two apart.
        QCOMPARE(box.selected(), index < 0 ? Color::Rgb(0, 0, 0) : color);
        QCOMPARE(reports.count(), 0);
    }

    // The reports column counts changes of selection, not keys: a key that leaves the entry as it
    // was adds nothing.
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

        const auto keys = [](std::initializer_list<Qt::Key> list) {
            QTestEventList events;
            for (const Qt::Key key : list) {
                events.addKeyClick(key);
            }
            return events;
        };
        // Sends one key click per character, so the search sees "c", "cl" and "clB" in turn and
        // may move the selection at more than one of them.
        const auto typing = [](const char* text) {
            QTestEventList events;
            events.addKeyClicks(QString::fromLatin1(text));
            return events;
        };

        // These rows expect the same result whether the list is open or closed; keys tested in one
        // state only follow after the loop.
        for (const bool open : {false, true}) {
            // Returns the bytes by value; the temporary lives until the end of the newRow
            // statement, and newRow copies the name.
            const auto name = [open](const char* what) -> QByteArray {
                return QByteArray{what} + (open ? " (list open)" : " (list closed)");
            };
            QTest::newRow(name("Down from clRed").constData())
                << clRed << open << keys({Qt::Key_Down}) << clLime << 1;
            QTest::newRow(name("Up from clRed").constData())
                << clRed << open << keys({Qt::Key_Up}) << clSilver << 1;
            // Goes from 9 to 10, 11 and back to 10, so three changes are reported although the end
            // is one entry from the start.
            QTest::newRow(name("Down, Down, Up").constData())
                << clRed << open << keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) << clLime << 3;
            QTest::newRow(name("Up at the first entry").constData())
                << clBlack << open << keys({Qt::Key_Up}) << clBlack << 0;
            // The selection stops at the end and does not wrap round to clBlack.
            QTest::newRow(name("Down at the last entry").constData())
                << clWindowText << open << keys({Qt::Key_Down}) << clWindowText << 0;
            // A jump over nine entries is a single change, hence one report.
            QTest::newRow(name("Home").constData()) << clRed << open << keys({Qt::Key_Home}) << clBlack << 1;
            QTest::newRow(name("End").constData())
                << clRed << open << keys({Qt::Key_End}) << clWindowText << 1;
            QTest::newRow(name("PageUp at the first entry").constData())
                << clBlack << open << keys({Qt::Key_PageUp}) << clBlack << 0;
            // "c" moves on to the next name starting with c, "cl" keeps it, "clF" finds clFuchsia.
            QTest::newRow(name("typing clF").constData()) << clRed << open << typing("clF") << clFuchsia << 2;
            // The search goes on from the current entry: clBlue comes before clBlack's turn.
            QTest::newRow(name("typing clB").constData()) << clRed << open << typing("clB") << clBlue << 2;
            // "c" moves from clRed to clLime, "clB" to clBlue and "clBt" to clBtnFace; the
            // remaining letters keep it, which makes three reports.
            QTest::newRow(name("typing clBtnF").constData())
                << clRed << open << typing("clBtnF") << clBtnFace << 3;
            // Case is ignored: "c" moves to clLime, "cl" keeps it and "clw" finds clWhite, two
            // reports.
            QTest::newRow(name("typing in lower case").constData())
                << clRed << open << typing("clw") << clWhite << 2;
            QTest::newRow(name("typing what no name starts with").constData())
                << clRed << open << typing("x") << clRed << 0;
        }

        // On a closed list PageDown moves a single entry, from clRed to clLime.
        QTestEventList closedPageDown = keys({Qt::Key_PageDown});
        QTest::newRow("PageDown (list closed)") << clRed << false << closedPageDown << clLime << 1;
        // Down has already selected and reported the entry, so Enter must not report it a second
        // time.
        QTestEventList thenEnter = keys({Qt::Key_Down, Qt::Key_Enter});
        QTest::newRow("Down then Enter (list open)") << clRed << true << thenEnter << clLime << 1;
        // Escape does not take the selection back: clLime stays, with the one report from Down.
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
        QSignalSpy spy{box, &ColorBox::userChangedSelection};
        // The events are sent straight to a widget, so it has to be the one that handles keys in
        // that state: the box when closed, its view when open.
        QWidget* target = box;
        if (listOpen) {
            box->showPopup();
            QVERIFY(box->view()->isVisible());
            target = box->view();
        }
        keys.simulate(target);

        QCOMPARE(box->selected(), selected);
        QCOMPARE(spy.count(), reports);
    }

    // Entry 9 is clRed, which the test starts with. Clicking it changes nothing and so reports
    // nothing, but must still close the list.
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
        // The list shows eight entries at a time, so the row may be out of sight, and the click
        // needs a point inside the viewport.
        list.scrollTo(index);
        const QPoint centre = list.visualRect(index).center();
        QTest::mouseMove(list.viewport(), centre);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);

        QCOMPARE(box->currentIndex(), row);
        QCOMPARE(spy.count(), reports);
        QVERIFY(!list.isVisible());
    }

    // The list opens under the box, its top edge on the box's bottom row, as wide as the box and
    // eight entries of 16 pixels high within a one-pixel frame, with no scroll bar: the wheel and
    // the keys scroll it.
    void listOpensUnderTheBoxWithEightEntries()
    {
        ColorBox* box = showColorBox(Color::Rgb(255, 0, 0));
        box->showPopup();
        QAbstractItemView& list = *box->view();
        QVERIFY(list.isVisible());
        const QWidget* popup = list.window();

        // The height is 8 × 16 for the entries plus 2 × 1 for the frame, 130 in all.
        QCOMPARE(popup->geometry(), QRect(box->mapToGlobal(QPoint{0, 21}), QSize(73, 130)));
        QVERIFY(!list.verticalScrollBar()->isVisible());
        QCOMPARE(list.visualRect(box->model()->index(9, 0)).height(), 16);
        box->hidePopup();
    }

    void wheelOnTheClosedBoxIsReported()
    {
        ColorBox* box = showColorBox(Color::Rgb(255, 0, 0));
        // Whether the wheel works on a closed combo box is the style's choice; where it does not,
        // there is no change to wait for.
        if (!box->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling, nullptr, box)) {
            QSKIP("this style does not let the wheel change a closed list");
        }
        QSignalSpy spy{box, &ColorBox::userChangedSelection};
        // A negative turn goes down the list, one entry per notch: from clRed at 9 to clLime at
        // 10.
        TurnWheel(*box, -kWheelNotch);

        QCOMPARE(box->selected(), Color::Rgb(0, 255, 0));
        QCOMPARE(spy.count(), 1);
    }

    void colorBoxPaintsCurrentColours_data()
    {
        QTest::addColumn<Color>("color");
        QTest::addColumn<bool>("inTheList");
        QTest::addColumn<QColor>("before");  // with the first palette
        QTest::addColumn<QColor>("after");   // with the second

        for (const bool list : {false, true}) {
            const QByteArray where = list ? " in the list" : " in the closed box";
            const QColor red{255, 0, 0};
            const QColor moneyGreen{192, 220, 192};
            QTest::newRow(QByteArray{"clRed" + where}.constData())
                << Color::Rgb(255, 0, 0) << list << red << red;
            QTest::newRow(QByteArray{"clMoneyGreen" + where}.constData())
                << Color::Rgb(192, 220, 192) << list << moneyGreen << moneyGreen;
            // The tooltip background stands for a system colour that follows the palette; the
            // fixed colours above expect the same value before and after.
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

        SetPaletteColour(QPalette::Active, QPalette::ToolTipBase, kFirstTooltipBase);
        ColorBox* box = showColorBox(color);
        // The selected entry, as the closed box shows it or as the open list highlights it.
        const auto paint = [box, inTheList] {
            if (!inTheList) {
                return box->grab().toImage();
            }
            // Has the list's delegate draw the entry straight into an image, so the popup need not
            // be opened. The selected state set below shows whether highlighting tints the colour
            // square.
            QImage image{120, ColorBox::kItemHeight, QImage::Format_RGB32};
            image.fill(Qt::white);
            QPainter painter{&image};
            QStyleOptionViewItem option;
            option.initFrom(box->view());
            // Has to follow initFrom, which overwrites both the rectangle and the state with the
            // view's own.
            option.rect = image.rect();
            option.state |= QStyle::State_Selected;
            box->view()->itemDelegate()->paint(&painter, option, box->model()->index(box->currentIndex(), 0));
            return image;
        };

        // At least the inside of the square, whatever the style draws around it.
        constexpr int squareInside = 8 * 8;
        QVERIFY(PixelsOfColour(paint(), before.rgb()) >= squareInside);
        // Changed while the box exists, so a colour resolved once and then kept would fail the
        // next check.
        SetPaletteColour(QPalette::Active, QPalette::ToolTipBase, kSecondTooltipBase);
        const QImage repainted = paint();
        QVERIFY(PixelsOfColour(repainted, after.rgb()) >= squareInside);
        // For a fixed colour the two values are equal, and asking for none of the old one would
        // contradict the check above.
        if (after != before) {
            QCOMPARE(PixelsOfColour(repainted, before.rgb()), 0);
        }
    }

    // The style caches what it renders of an icon under the icon's identity for as long as the
    // application runs: every paint of the same colour must hand it the same icon, or each focus
    // change of the box leaves a few more pixmaps behind.
    void colorBoxPaintsOneIconPerColour()
    {
        auto* box = test_support::ShowInNewWindow<ProbedColorBox>(window_);
        box->setSelected(Color::Rgb(255, 0, 0));
        // Copies of an icon share its cache key, while icons built separately get different ones,
        // so equal keys mean the icon was reused.
        const qint64 red = box->paintedIcon().cacheKey();
        QCOMPARE(box->paintedIcon().cacheKey(), red);
        box->setSelected(Color::Rgb(0, 255, 0));
        QVERIFY(box->paintedIcon().cacheKey() != red);
        // Coming back to clRed after another colour shows that icons are kept per colour, not just
        // for the latest selection.
        box->setSelected(Color::Rgb(255, 0, 0));
        QCOMPARE(box->paintedIcon().cacheKey(), red);

        // A system colour that the palette changes gets the icon of its new value.
        SetPaletteColour(QPalette::Active, QPalette::ToolTipBase, kFirstTooltipBase);
        box->setSelected(Color::System(24));
        const qint64 first = box->paintedIcon().cacheKey();
        SetPaletteColour(QPalette::Active, QPalette::ToolTipBase, kSecondTooltipBase);
        QVERIFY(box->paintedIcon().cacheKey() != first);
        // A new key proves only that the icon is another one; the pixel, well inside the 12 × 12
        // picture, proves that it has the new colour.
        QCOMPARE(box->paintedIcon().pixmap(12, 12).toImage().pixelColor(5, 5), kSecondTooltipBase);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a source file, and
// it must come after that class.
QTEST_MAIN(ColorBoxTest)
#include "test_color_box.moc"

// What assistive technology sees of the main window through Qt's accessibility: the graphic
// controls as objects of their own, the bars in the units the window shows, the colour list's
// entries and the badge's action.

#include "platform/controls/color_box.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/shell.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "support/offscreen_notices.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"
#include "window/program_state.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives a shown main window through Qt's accessible interfaces and compares what they report with
// the controls, with the program state and with fixed French texts. Each test builds its own
// ShownWindow, asks for the interface of a widget and walks down to the children by role and name,
// because the graphic controls are reached only as children of their container. Some tests then
// act, through an interface or a handler, and check both sides again. Flight, Target, the shell
// opener and the decimal point are shared beyond one window, so they have to be set before the
// step that depends on them.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The child of `parent` with this role and name; null when there is none or more than one.
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, QAccessible::Role role, const QString& name)
{
    QAccessibleInterface* found = nullptr;
    for (int index = 0; index < parent->childCount(); ++index) {
        QAccessibleInterface* child = parent->child(index);
        // Both role and name have to match, and a null child is skipped. The loop goes on after a
        // match so that a second one is noticed instead of the first being returned by chance.
        if (child != nullptr && child->role() == role && child->text(QAccessible::Name) == name) {
            if (found != nullptr) {
                return nullptr;
            }
            found = child;
        }
    }
    return found;
}

// The window's bar of this name: "vbar", "abar" or "altbar".
platform::TrackBar* BarNamed(const TForm1& form, const QString& name)
{
    return name == QLatin1String("altbar") ? form.altbar
           : name == QLatin1String("vbar") ? form.vbar
                                           : form.abar;
}

QPoint ScreenCentre(const QWidget* container, const QRect& bounds)
{
    // A graphic control's bounds are in its container's coordinates, so it is the container that
    // maps them to the screen. Passing another widget would shift the point by the distance
    // between the two.
    return container->mapToGlobal(bounds.center());
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, the last moment at which
    // the platform plugin can still be chosen. It has to be static and public because the
    // generated main calls it without an instance.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Addresses handed to the shell opener during the current test, in order of arrival.
    QStringList opened_;

private Q_SLOTS:
    void init()
    {
        // The replacement opener only records the address and answers true, so pressing the badge
        // starts no browser. It captures this, which is why cleanup takes it out again.
        platform::SetShellOpener([this](const QString& address) {
            opened_.append(address);
            return true;
        });
    }
    void cleanup()
    {
        // Takes out the lambda that points at this object. Qt Test calls cleanup after a failed
        // check as well, so the next test starts with an empty list either way.
        platform::SetShellOpener(nullptr);
        opened_.clear();
    }

    void windowIsANamedFrame()
    {
        const ShownWindow window;
        QAccessibleInterface* frame = Accessible(window.form.get());
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Tir Balistrophe"));
    }

    void graphicControlsAreChildrenOfTheirContainer_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // The role is stored as an int to fit the column type, and the test casts it back to
        // QAccessible::Role before searching.
        const auto row = [](const char* tag, const char* where, QAccessible::Role role, const QString& name) {
            QTest::newRow(tag) << QString::fromLatin1(where) << static_cast<int>(role) << name;
        };
        row("etiqv", "panel", QAccessible::StaticText, QStringLiteral("15"));
        row("Label1", "panel", QAccessible::StaticText, QStringLiteral("Vitesse (m/s)"));
        row("etiqa", "panel", QAccessible::StaticText, QStringLiteral("30°"));
        row("Label2", "panel", QAccessible::StaticText, QStringLiteral("Inclinaison"));
        row("etiqalt", "panel", QAccessible::StaticText, QStringLiteral("0.0 m"));
        row("Label3", "panel", QAccessible::StaticText, QStringLiteral("Altitude départ"));
        row("Image1", "panel", QAccessible::Link, QStringLiteral("Page d'accueil de Balistrophe"));
        // The two read-outs show a bare letter until the pointer moves over the picture;
        // readOutsFollowThePointer covers what they become afterwards.
        row("Label4", "window", QAccessible::StaticText, QStringLiteral("x"));
        row("Label5", "window", QAccessible::StaticText, QStringLiteral("z"));
        row("pic", "window", QAccessible::Graphic, QStringLiteral("Zone de tir"));
    }

    void graphicControlsAreChildrenOfTheirContainer()
    {
        QFETCH(QString, where);
        QFETCH(int, role);
        QFETCH(QString, name);
        const ShownWindow window;
        // The cast on one branch gives the conditional expression the common type QWidget*, to
        // which the form pointer then converts. Any value of the column other than "panel" means
        // the window itself.
        QWidget* container =
            where == QLatin1String("panel") ? static_cast<QWidget*>(window->Panel1) : window.form.get();
        QAccessibleInterface* parent = Accessible(container);
        QAccessibleInterface* child = ChildNamed(parent, static_cast<QAccessible::Role>(role), name);
        QVERIFY2(child != nullptr, qPrintable(name));
        // Comparing pointers works because Qt keeps one interface per object while it lives: the
        // parent reached from the child has to be the very one asked for above.
        QCOMPARE(child->parent(), parent);
        QVERIFY(!child->state().invisible);
        // Only the labels are asked for a text interface; the link and the picture rows end with
        // the visibility check.
        if (child->role() == QAccessible::StaticText) {
            QAccessibleTextInterface* text = child->textInterface();
            QVERIFY(text != nullptr);
            // The end offset is exclusive, so 0 to characterCount() covers the whole text, which
            // has to equal the name.
            QCOMPARE(text->text(0, text->characterCount()), name);
        }
    }

    // Every child, graphic or windowed, is found again at its own index and at its own place.
    void childrenAreFoundByIndexAndPlace()
    {
        const ShownWindow window;
        for (QWidget* container :
             {static_cast<QWidget*>(window.form.get()), static_cast<QWidget*>(window->Panel1)}) {
            QAccessibleInterface* parent = Accessible(container);
            // Without this check a container that reported no children would pass, since the loop
            // below would never run.
            QVERIFY(parent->childCount() > 0);
            for (int index = 0; index < parent->childCount(); ++index) {
                QAccessibleInterface* child = parent->child(index);
                QVERIFY(child != nullptr);
                // Assistive technology walks in both directions, so child() and indexOfChild()
                // have to be inverses for graphic controls and real widgets alike.
                QCOMPARE(parent->indexOfChild(child), index);
            }
        }
        QAccessibleInterface* panel = Accessible(window->Panel1);
        // childAt() expects screen coordinates. The label's centre is mapped through the panel,
        // while the bar, a widget of its own, maps its own rectangle further down.
        const QPoint caption = ScreenCentre(window->Panel1, window->Label1->bounds());
        QCOMPARE(panel->childAt(caption.x(), caption.y()),
                 ChildNamed(panel, QAccessible::StaticText, QStringLiteral("Vitesse (m/s)")));
        const QPoint bar = window->vbar->mapToGlobal(window->vbar->rect().center());
        QCOMPARE(panel->childAt(bar.x(), bar.y()), Accessible(window->vbar));
        // Only the corner is mapped to the screen; the size is the same in both coordinate
        // systems. The interface's rect() has to match this rectangle exactly.
        const QRect badge{window->Panel1->mapToGlobal(window->Image1->bounds().topLeft()),
                          window->Image1->bounds().size()};
        QCOMPARE(
            ChildNamed(panel, QAccessible::Link, QStringLiteral("Page d'accueil de Balistrophe"))->rect(),
            badge);
    }

    // The read-out objects follow the pointer: their names and places are the labels' own. (The
    // announcements of the changes need a platform with accessibility; the check through the
    // accessibility bus listens to them.)
    void readOutsFollowThePointer()
    {
        const ShownWindow window;
        QAccessibleInterface* frame = Accessible(window.form.get());
        // The interface is fetched while the label still reads "x" and is kept across the move, so
        // the checks below prove that it reads the caption anew and holds no copy.
        QAccessibleInterface* distance = ChildNamed(frame, QAccessible::StaticText, QStringLiteral("x"));
        QVERIFY(distance != nullptr);
        // The point is in the picture's own coordinates. The final check therefore adds the
        // picture's left edge to 123 before mapping through the window, and expects the distance
        // label to start exactly there.
        window->onpicmove({123, 200});
        const QString shown = window->Label4->caption();
        QCOMPARE(distance->text(QAccessible::Name), shown);
        QVERIFY(window->Label5->caption().startsWith(QLatin1String("z: ")));
        // Looks the second label up by its new caption, which also proves that the frame's
        // children report current names.
        QVERIFY(ChildNamed(frame, QAccessible::StaticText, window->Label5->caption()) != nullptr);
        QCOMPARE(distance->rect().left(), window->mapToGlobal(QPoint{123 + window->pic->left(), 0}).x());
    }

    void barsAreSetInTheUnitsShown_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("shownValue");
        QTest::addColumn<QString>("shownText");
        // The altitude bar runs upside down in tenths of a metre: position = 300 - 10 × altitude,
        // so 12.5 m gives 300 - 125 = 175.
        QTest::newRow("altitude 12.5 m") << "altbar" << 12.5 << 175 << 12.5 << "12.5 m";
        // 7.04 m is 70.4 tenths, which rounds to 70: the position is 300 - 70 = 230, and reading
        // it back gives 7.0 m.
        QTest::newRow("altitude rounded to a tenth") << "altbar" << 7.04 << 230 << 7.0 << "7.0 m";
        // Values outside the range are clamped to its ends and not refused: 45 m becomes 30 m at
        // position 0, and -3 m in the next row becomes 0 m at position 300.
        QTest::newRow("altitude above the top") << "altbar" << 45.0 << 0 << 30.0 << "30.0 m";
        QTest::newRow("altitude below the ground") << "altbar" << -3.0 << 300 << 0.0 << "0.0 m";
        // Speed and elevation map one to one, so the value and the bar's position are the same
        // number.
        QTest::newRow("speed") << "vbar" << 42.0 << 42 << 42.0 << "42 m/s";
        QTest::newRow("elevation") << "abar" << 45.0 << 45 << 45.0 << "45°";
    }

    void barsAreSetInTheUnitsShown()
    {
        QFETCH(QString, bar);
        QFETCH(double, value);
        QFETCH(int, position);
        QFETCH(double, shownValue);
        QFETCH(QString, shownText);
        const ShownWindow window;
        platform::TrackBar* track = BarNamed(*window.form, bar);
        QAccessibleInterface* accessible = Accessible(track);
        // Screen readers speak a spin box's value as its text, and a slider's as a bare number.
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* numbers = accessible->valueInterface();
        QVERIFY(numbers != nullptr);
        numbers->setCurrentValue(value);
        QCOMPARE(track->position(), position);
        QCOMPARE(numbers->currentValue().toDouble(), shownValue);
        // The handler ran as for a user's move: the value label and the flight follow.
        const platform::Label* label = track == window->altbar ? window->etiqalt
                                       : track == window->vbar ? window->etiqv
                                                               : window->etiqa;
        QVERIFY(label->caption() == shownText || label->caption() + QStringLiteral(" m/s") == shownText);
        QCOMPARE(accessible->text(QAccessible::Value), shownText);
        QAccessibleTextInterface* text = accessible->textInterface();
        QCOMPARE(text->text(0, text->characterCount()), shownText);
        if (track == window->altbar) {
            QCOMPARE(Flight.alt, static_cast<float>(shownValue));
            QCOMPARE(numbers->minimumValue().toDouble(), 0.0);
            QCOMPARE(numbers->maximumValue().toDouble(), 30.0);
            QCOMPARE(numbers->minimumStepSize().toDouble(), 0.1);
        }
    }

    // Increase raises the altitude, though it lowers the bar's position.
    void increaseGoesUpInTheUnitsShown()
    {
        const ShownWindow window;
        QAccessibleActionInterface* actions = Accessible(window->altbar)->actionInterface();
        QVERIFY(actions != nullptr);
        // One step up takes the bar from its start at 300 (0.0 m) to 299, which is 0.1 m. The
        // decrease action below has to undo exactly that.
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(window->altbar->position(), 299);
        QCOMPARE(Flight.alt, 0.1F);
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(window->altbar->position(), 300);
    }

    void colourListIsNamedAndItsEntriesChosen()
    {
        const ShownWindow window;
        QAccessibleInterface* box = Accessible(window->ColorBox1);
        QCOMPARE(box->role(), QAccessible::ComboBox);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Couleur du tracé"));
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral("rouge"));
        QAccessibleTextInterface* shown = box->textInterface();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(0, shown->characterCount()), QStringLiteral("rouge"));
        // The entries are in a list, the box's one child, as screen readers look for them.
        QCOMPARE(box->childCount(), 1);
        QAccessibleInterface* list = box->child(0);
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->parent(), box);
        QCOMPARE(box->indexOfChild(list), 0);
        QCOMPARE(list->childCount(), platform::ColorBox::kEntryCount);
        QAccessibleInterface* red = ChildNamed(list, QAccessible::ListItem, QStringLiteral("rouge"));
        QAccessibleInterface* lime = ChildNamed(list, QAccessible::ListItem, QStringLiteral("citron vert"));
        QVERIFY(red != nullptr && lime != nullptr);
        // The identifier shown on screen is the entry's help, never what is spoken first.
        QCOMPARE(lime->text(QAccessible::Help), QStringLiteral("clLime"));
        // Its place in the list is its description, which screen readers speak after the name.
        QCOMPARE(lime->text(QAccessible::Description), QStringLiteral("11 sur 50"));
        QCOMPARE(red->text(QAccessible::Description), QStringLiteral("10 sur 50"));
        QCOMPARE(list->child(0)->text(QAccessible::Description), QStringLiteral("1 sur 50"));
        QVERIFY(red->state().selected);
        QVERIFY(!lime->state().selected);
        QCOMPARE(list->indexOfChild(lime), 10);
        QCOMPARE(lime->parent(), list);

        lime->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(lime->state().selected);
        QVERIFY(!red->state().selected);
        QCOMPARE(window->ColorBox1->selected(), platform::colors::clLime);
        // The same handler as for a choice with the mouse: the trail takes the colour.
        QCOMPARE(window->pic->canvas().penColor(), platform::colors::clLime);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Couleur du tracé"));
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral("citron vert"));
    }

    // A colour chosen with the keys while the list is closed holds the box's focus, and is the
    // box's text. (That the change is told, as the focus of its entry, needs a platform with
    // accessibility: the game with the screen reader hears it.)
    void colourChosenWithTheListClosedHoldsTheFocus()
    {
        const ShownWindow window;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
        window->ColorBox1->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* list = Accessible(window->ColorBox1)->child(0);
        QVERIFY(list != nullptr);
        QVERIFY(list->child(9)->state().focused);
        QTest::keyClick(window->ColorBox1, Qt::Key_Down);
        QCOMPARE(window->ColorBox1->selected(), platform::colors::clLime);
        QVERIFY(list->child(10)->state().focused);
        QVERIFY(!list->child(9)->state().focused);
        QAccessibleTextInterface* text = Accessible(window->ColorBox1)->textInterface();
        QCOMPARE(text->text(0, text->characterCount()), u"citron vert"_s);
    }

    // The list opened with Alt+Down is the box's own list view, the box's one child, so screen
    // readers find it in the window; the entry under its cursor holds the focus and is the
    // selected one, as the list opens and as the arrows move it. (That this entry is told focused
    // after the list is heard by the game with the screen reader.)
    void openListHoldsTheFocusOnItsCursor()
    {
        const ShownWindow window;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
        platform::ColorBox* colours = window->ColorBox1;
        colours->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* box = Accessible(colours);
        QAccessibleInterface* list = box->child(0);
        QCOMPARE(list, Accessible(colours->view()));
        QCOMPARE(box->indexOfChild(list), 0);
        QCOMPARE(list->parent(), box);
        QCOMPARE(list->childCount(), 50);
        test_support::DropOffscreenPopupNotices();
        QTest::keyClick(colours, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(colours->view()->isVisible());
        QTRY_VERIFY(colours->view()->hasFocus());
        QAccessibleInterface* red = list->child(9);
        QCOMPARE(red->text(QAccessible::Name), u"rouge"_s);
        QCOMPARE(red->text(QAccessible::Description), u"10 sur 50"_s);
        QCOMPARE(red->parent(), list);
        QVERIFY(red->state().focused);
        QVERIFY(red->state().selected);
        QVERIFY(!red->state().invisible);
        QCOMPARE(list->focusChild(), red);
        QVERIFY(list->state().focused);
        QVERIFY(box->state().expanded);

        QTest::keyClick(colours->view(), Qt::Key_Down);
        QAccessibleInterface* lime = list->child(10);
        QVERIFY(lime->state().focused);
        QVERIFY(lime->state().selected);
        QVERIFY(!red->state().focused);
        QVERIFY(!red->state().selected);
        QCOMPARE(list->focusChild(), lime);
        QCOMPARE(colours->selected(), platform::colors::clLime);
        QCOMPARE(box->text(QAccessible::Value), u"citron vert"_s);

        // Closed again, the selected entry holds the box's focus.
        QTest::keyClick(colours->view(), Qt::Key_Escape);
        test_support::KeepOffscreenPopupNotices();
        QTRY_VERIFY(!colours->view()->isVisible());
        QTRY_VERIFY(colours->hasFocus());
        QVERIFY(lime->state().focused);
        QVERIFY(lime->state().invisible);
        QVERIFY(!box->state().expanded);
    }

    // Every entry has a name in words; the open list's own items are read out by the same.
    void colourNamesAreWords_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("spoken");
        // The rows sample the list from its first entry to one near the end; the identifier serves
        // only as the row's tag, while the test goes by the index.
        QTest::newRow("clBlack") << 0 << "noir";
        QTest::newRow("clNavy") << 4 << "bleu marine";
        QTest::newRow("clYellow") << 11 << "jaune";
        QTest::newRow("clCream") << 18 << "crème";
        QTest::newRow("clBtnFace") << 24 << "face des boutons";
        QTest::newRow("clWindowText") << 49 << "texte des fenêtres";
    }

    void colourNamesAreWords()
    {
        QFETCH(int, row);
        QFETCH(QString, spoken);
        const ShownWindow window;
        QAccessibleInterface* list = Accessible(window->ColorBox1)->child(0);
        QAccessibleInterface* entry = list->child(row);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(QAccessible::Name), spoken);
        // The popup's items take their spoken text from this role, separately from the accessible
        // entries, so the two sources are compared.
        QCOMPARE(window->ColorBox1->itemData(row, Qt::AccessibleTextRole).toString(), spoken);
        // The visible text keeps the identifier; only the accessible name is replaced by words.
        QVERIFY(window->ColorBox1->itemText(row).startsWith(u"cl"));
        // Goes through the whole list on each row, so an entry without a translated name is caught
        // even if no row lists it. The offending name is printed on failure.
        for (int other = 0; other < platform::ColorBox::kEntryCount; ++other) {
            const QString name = list->child(other)->text(QAccessible::Name);
            QVERIFY2(!name.startsWith(u"cl") && !name.isEmpty(), qPrintable(name));
        }
    }

    // The place of the target and where a flight landed are told as the notice's news and stay
    // as the descriptions of the target and of the distance marker.
    void landingAndTargetAreTold_data()
    {
        QTest::addColumn<int>("targetLeft");
        QTest::addColumn<int>("targetWidth");
        QTest::addColumn<QString>("landing");
        // 169 ticks of 0,01 s; 35 pixels above the ground at the highest.
        QTest::newRow("no target") << -1 << 0
                                   << "Atterrissage à 23,2 m, après 1,69 s, hauteur maximale 3,5 m";
        QTest::newRow("short")
            << 240 << 10
            << "Atterrissage à 23,2 m, après 1,69 s, hauteur maximale 3,5 m, trop court de 0,8 m";
        QTest::newRow("long")
            << 200 << 30 << "Atterrissage à 23,2 m, après 1,69 s, hauteur maximale 3,5 m, trop long de 0,2 m";
        QTest::newRow("long by a tenth")
            << 222 << 9 << "Atterrissage à 23,2 m, après 1,69 s, hauteur maximale 3,5 m, trop long de 0,1 m";
    }

    // The default flight: 153 ticks, and 28 pixels above the ground at the highest (the path's
    // top, 2,87 m, falls between two ticks).
    void defaultFlightLandingIsTold()
    {
        platform::SetDecimalPointReader([] { return QStringLiteral(","); });
        platform::ReadLocaleSettings();
        const ShownWindow window;
        window->comstartClick();
        for (int tick = 0; tick < 100000 && window->Timer1->isEnabled(); ++tick) {
            window->Timer1Timer();
        }
        QCOMPARE(window->shapehoriz->accessibleDescription(),
                 QStringLiteral("Atterrissage à 19,9 m, après 1,53 s, hauteur maximale 2,8 m"));
        platform::SetDecimalPointReader(nullptr);
        platform::ReadLocaleSettings();
    }

    void landingAndTargetAreTold()
    {
        QFETCH(int, targetLeft);
        QFETCH(int, targetWidth);
        QFETCH(QString, landing);
        // The expected texts use a decimal comma, so the reader is installed first, the settings
        // are read through it next, and only then is the window built.
        platform::SetDecimalPointReader([] { return QStringLiteral(","); });
        platform::ReadLocaleSettings();
        const ShownWindow window;
        QAccessibleInterface* frame = Accessible(window.form.get());
        QAccessibleInterface* notice = nullptr;
        for (int index = 0; index < frame->childCount(); ++index) {
            // The notice is found by role alone because its name is the news itself and changes
            // during the test.
            if (frame->child(index)->role() == QAccessible::Notification) {
                notice = frame->child(index);
            }
        }
        QVERIFY(notice != nullptr);
        if (targetLeft >= 0) {
            // The click places a target and announces it. It has to come before the assignments to
            // Target below, which replace the place it chose.
            window->BitBtn1Click();
            // The position is random, so only the form is checked: two distances from 0,0 to 79,9,
            // each with one decimal after a comma.
            const QRegularExpression place{
                QStringLiteral("^Cible de [1-7]?[0-9],[0-9] m à [1-7]?[0-9],[0-9] m$")};
            QVERIFY2(place.match(notice->text(QAccessible::Name)).hasMatch(),
                     qPrintable(notice->text(QAccessible::Name)));
            QCOMPARE(ChildNamed(frame, QAccessible::Graphic, QStringLiteral("Cible"))
                         ->text(QAccessible::Description),
                     notice->text(QAccessible::Name));
            // The flight is judged against a target placed here rather than at random.
            Target.ciblex = window->pic->left() + targetLeft;
            Target.ciblew = targetWidth;
        }
        // All three bars are set before the start: 16 m/s, 31° and, at position 299, 0.1 m. A
        // throw without drag from there travels about 23.0 + 0.2 = 23.2 m, which agrees with the
        // expected texts.
        window->vbar->setPosition(16);
        window->abar->setPosition(31);
        window->altbar->setPosition(299);
        window->comstartClick();
        // Calls the timer's handler directly so that the flight takes no real time, and stops when
        // the timer is disabled. The limit on ticks keeps a flight that never ends from hanging
        // the test.
        for (int tick = 0; tick < 100000 && window->Timer1->isEnabled(); ++tick) {
            window->Timer1Timer();
        }
        QCOMPARE(notice->text(QAccessible::Name), landing);
        QAccessibleInterface* marker =
            ChildNamed(frame, QAccessible::Graphic, QStringLiteral("Repère de distance"));
        QVERIFY(marker != nullptr);
        // The notice will be overwritten by later news, so the same sentence has to remain
        // readable on the distance marker.
        QCOMPARE(marker->text(QAccessible::Description), landing);
        QAccessibleInterface* target = ChildNamed(frame, QAccessible::Graphic, QStringLiteral("Cible"));
        QVERIFY(target != nullptr);
        // The target's object exists even when none has been placed; it is then only marked
        // invisible, which is why the lookup above has to succeed in every row.
        QCOMPARE(target->state().invisible, targetLeft < 0);
        platform::SetDecimalPointReader(nullptr);
        platform::ReadLocaleSettings();
    }

    // The launch, with Start's state in the flight, and "Effacer" are told as the notice's news;
    // Start is seen disabled in flight.
    void flightIsTold_data()
    {
        QTest::addColumn<bool>("moon");
        QTest::addColumn<QString>("launch");
        QTest::newRow("Earth")
            << false
            << "Tir lancé à 16 m/s, 31°, altitude 0,1 m, sur la Terre, Start grisé jusqu'à l'atterrissage";
        QTest::newRow("Moon")
            << true
            << "Tir lancé à 16 m/s, 31°, altitude 0,1 m, sur la Lune, Start grisé jusqu'à l'atterrissage";
    }

    void flightIsTold()
    {
        QFETCH(bool, moon);
        QFETCH(QString, launch);
        platform::SetDecimalPointReader([] { return QStringLiteral(","); });
        platform::ReadLocaleSettings();
        const ShownWindow window;
        QAccessibleInterface* notice = nullptr;
        QAccessibleInterface* frame = Accessible(window.form.get());
        for (int index = 0; index < frame->childCount(); ++index) {
            if (frame->child(index)->role() == QAccessible::Notification) {
                notice = frame->child(index);
            }
        }
        QVERIFY(notice != nullptr);
        window->vbar->setPosition(16);
        window->abar->setPosition(31);
        window->altbar->setPosition(299);
        if (moon) {
            window->planet2->click();
        }
        QAccessibleInterface* start = Accessible(window->comstart);
        QVERIFY(!start->state().disabled);
        window->comstart->click();
        QCOMPARE(notice->text(QAccessible::Name), launch);
        QVERIFY(start->state().disabled);
        window->comcls->click();
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Tracés effacés"));
        window->Timer1->setEnabled(false);
        platform::SetDecimalPointReader(nullptr);
        platform::ReadLocaleSettings();
    }

    void barsTellTheirRange_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("range");
        QTest::newRow("speed") << "vbar"
                               << "de 0 à 100 m/s";
        QTest::newRow("elevation") << "abar"
                                   << "de 0 à 90°";
        QTest::newRow("altitude") << "altbar"
                                  << "de 0 à 30 m";
    }

    void barsTellTheirRange()
    {
        QFETCH(QString, bar);
        QFETCH(QString, range);
        const ShownWindow window;
        platform::TrackBar* track = BarNamed(*window.form, bar);
        QCOMPARE(Accessible(track)->text(QAccessible::Description), range);
    }

    // A point of a painted label answers, from the window down, as that label: the value labels
    // lie on the panel, next to the drawing area.
    void labelsAnswerForTheirOwnPlace_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("speed") << "15";
        QTest::newRow("elevation") << "30°";
        QTest::newRow("altitude") << "0.0 m";
        QTest::newRow("speed caption") << "Vitesse (m/s)";
    }

    void labelsAnswerForTheirOwnPlace()
    {
        QFETCH(QString, label);
        const ShownWindow window;
        for (const platform::Label* painted :
             {window->etiqv, window->etiqa, window->etiqalt, window->Label1}) {
            if (painted->caption() != label) {
                continue;
            }
            const QRect bounds = painted->bounds();
            for (const QPoint corner : {bounds.topLeft(), bounds.bottomRight(), bounds.center()}) {
                const QPoint global = window->Panel1->mapToGlobal(corner);
                QAccessibleInterface* found = Accessible(window.form.get());
                while (QAccessibleInterface* deeper = found->childAt(global.x(), global.y())) {
                    found = deeper;
                }
                QCOMPARE(found->role(), QAccessible::StaticText);
                QCOMPARE(found->text(QAccessible::Name), label);
            }
            return;
        }
        QFAIL("no such label");
    }

    void badgeActionOpensTheHomePage()
    {
        const ShownWindow window;
        QAccessibleInterface* badge = ChildNamed(Accessible(window->Panel1), QAccessible::Link,
                                                 QStringLiteral("Page d'accueil de Balistrophe"));
        QVERIFY(badge != nullptr);
        QAccessibleActionInterface* actions = badge->actionInterface();
        QVERIFY(actions != nullptr);
        // The order counts in this comparison: press comes first, as the main action. The
        // parentheses around the list keep the preprocessor from splitting it at its comma.
        QCOMPARE(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                      QAccessibleActionInterface::setFocusAction()}));
        // It takes the keyboard focus as the last stop of the Tab chain.
        QVERIFY(badge->state().focusable);
        QVERIFY(badge->state().linked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Comparing the whole list also proves that a single press opens the page exactly once.
        QCOMPARE(opened_, QStringList{QStringLiteral("http://balistrophe.example.org/")});
    }

    // A window made and dropped again leaves no accessible object of its graphic controls or
    // colour entries behind.
    void objectsGoWithTheirControls()
    {
        // Ids are kept instead of pointers: the interfaces go away with the window, and an id can
        // still be looked up afterwards without touching freed memory.
        QAccessible::Id labelId = 0;
        QAccessible::Id entryId = 0;
        QAccessible::Id listId = 0;
        {
            // The inner block ends the window's life before the lookups below. While it lives, a
            // label, a colour entry and the list that holds the entry each have their id recorded.
            const ShownWindow window;
            QAccessibleInterface* caption = ChildNamed(Accessible(window->Panel1), QAccessible::StaticText,
                                                       QStringLiteral("Vitesse (m/s)"));
            QVERIFY(caption != nullptr);
            labelId = QAccessible::uniqueId(caption);
            QAccessibleInterface* box = Accessible(window->ColorBox1);
            QVERIFY(box->child(0) != nullptr && box->child(0)->child(0) != nullptr);
            entryId = QAccessible::uniqueId(box->child(0)->child(0));
            listId = QAccessible::uniqueId(box->child(0));
        }
        // Qt answers null for an id it no longer knows, so null here means that the object was
        // removed from its registry.
        QCOMPARE(QAccessible::accessibleInterface(labelId), nullptr);
        QCOMPARE(QAccessible::accessibleInterface(entryId), nullptr);
        QCOMPARE(QAccessible::accessibleInterface(listId), nullptr);
    }
};

// Generates a main that builds the application and runs the slots. Since the class is declared in
// a source file, moc's output for it has to be included here, after the class.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"

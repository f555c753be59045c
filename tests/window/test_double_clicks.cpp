// A double click on a control of the main window. Windowed controls take each press of it as a
// press, so two quick clicks on a button or the check box click twice; only a graphic control,
// the badge, takes the second press as a double click, so its click runs once.

#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/system/shell.h"
#include "support/controls_by_name.h"
#include "support/offscreen_notices.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using test_support::FindControl;

namespace {

// How often each handler of the panel's controls ran, as "name=count" for those that ran.
class HandlerRuns {
public:
    explicit HandlerRuns(TForm1& form)
    {
        for (const char* name : {"comstart", "comcls", "BitBtn1"}) {
            watch(name, FindControl<QPushButton>(form, QString::fromLatin1(name)), &QPushButton::clicked);
        }
        watch("chkair", form.chkair, &QCheckBox::toggled);
        // A radio button's handler runs when it becomes checked.
        watch("planet1", form.planet1, &QRadioButton::toggled, true);
        watch("planet2", form.planet2, &QRadioButton::toggled, true);
        watch("ColorBox1", form.ColorBox1, &platform::ColorBox::userChangedSelection);
        platform::SetShellOpener([this](const QString& /*address*/) {
            ++homePagesOpened_;
            return true;
        });
    }
    ~HandlerRuns() { platform::SetShellOpener(nullptr); }
    HandlerRuns(const HandlerRuns&) = delete;
    HandlerRuns& operator=(const HandlerRuns&) = delete;

    [[nodiscard]] QString summary() const
    {
        QStringList runs;
        for (const Watched& watched : watched_) {
            int count = 0;
            for (const QList<QVariant>& arguments : *watched.spy) {
                count += !watched.onlyWhenTrue || arguments.value(0).toBool() ? 1 : 0;
            }
            if (count > 0) {
                runs.append(u"%1=%2"_s.arg(QString::fromLatin1(watched.name)).arg(count));
            }
        }
        if (homePagesOpened_ > 0) {
            runs.append(u"Image1=%1"_s.arg(homePagesOpened_));
        }
        return runs.join(u' ');
    }

private:
    struct Watched {
        const char* name;
        std::unique_ptr<QSignalSpy> spy;
        bool onlyWhenTrue;
    };

    template <typename Sender, typename Signal>
    void watch(const char* name, Sender* sender, Signal signal, bool onlyWhenTrue = false)
    {
        watched_.push_back({name, std::make_unique<QSignalSpy>(sender, signal), onlyWhenTrue});
    }

    std::vector<Watched> watched_;
    int homePagesOpened_ = 0;
};

// The left button pressed and released twice in quick succession at one point of the screen,
// as the windowing system reports it: the first click to `first`, the second to `second` (the
// window under the pointer by then).
void DoubleClickAt(QWindow* first, QWindow* second, QPoint global)
{
    const int start = ++QTest::lastMouseTimestamp;
    const struct {
        QWindow* window;
        QEvent::Type type;
    } steps[] = {
        {first, QEvent::MouseButtonPress},
        {first, QEvent::MouseButtonRelease},
        {second, QEvent::MouseButtonPress},
        {second, QEvent::MouseButtonRelease},
    };
    int time = start;
    for (const auto& step : steps) {
        const Qt::MouseButtons held = step.type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(step.window, step.window->mapFromGlobal(global), global, held, Qt::LeftButton,
                            step.type, Qt::NoModifier, time++);
        QApplication::processEvents();
    }
    // Later clicks of the test library must not pair with these.
    QTest::lastMouseTimestamp = time + 1000;
}

// Where a control lies on the screen; the badge is a graphic control of the panel.
QRect PlaceOnScreen(const TForm1& form, const QString& control)
{
    if (control == u"Image1"_s) {
        const QRect bounds = form.Image1->bounds();
        return {form.Panel1->mapToGlobal(bounds.topLeft()), bounds.size()};
    }
    const auto* widget = FindControl<QWidget>(form, control);
    return {widget->mapToGlobal(QPoint{0, 0}), widget->size()};
}

}  // namespace

class DoubleClicksTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void aDoubleClickRunsTheHandlers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("runs");
        // Start is disabled by its first click, for the flight.
        QTest::newRow("Start") << u"comstart"_s << u"comstart=1"_s;
        QTest::newRow("Effacer") << u"comcls"_s << u"comcls=2"_s;
        QTest::newRow("Cible?") << u"BitBtn1"_s << u"BitBtn1=2"_s;
        QTest::newRow("Air") << u"chkair"_s << u"chkair=2"_s;
        QTest::newRow("Lune") << u"planet2"_s << u"planet2=1"_s;
        // Already checked: clicking it again changes nothing.
        QTest::newRow("Terre") << u"planet1"_s << QString{};
        QTest::newRow("badge") << u"Image1"_s << u"Image1=1"_s;
    }

    void aDoubleClickRunsTheHandlers()
    {
        QFETCH(QString, control);
        QFETCH(QString, runs);
        ShownWindow window;
        const QRect place = PlaceOnScreen(*window.form, control);
        const auto* button = qobject_cast<QAbstractButton*>(FindControl<QWidget>(*window.form, control));
        const bool wasChecked = button != nullptr && button->isChecked();
        const HandlerRuns handlers{*window.form};
        QWindow* const handle = window->windowHandle();
        DoubleClickAt(handle, handle, place.center());
        QCOMPARE(handlers.summary(), runs);
        // The check box ends as it was, toggled twice; a radio button checked.
        if (button != nullptr && button->isCheckable()) {
            QCOMPARE(button->isChecked(), control == u"chkair"_s ? wasChecked : true);
        }
    }

    // The second press of a double click shows a button pressed, as the first does.
    void theSecondPressShowsTheButtonPressed_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Effacer") << u"comcls"_s;
        QTest::newRow("Cible?") << u"BitBtn1"_s;
        QTest::newRow("Air") << u"chkair"_s;
    }

    void theSecondPressShowsTheButtonPressed()
    {
        QFETCH(QString, control);
        ShownWindow window;
        auto* button = FindControl<QAbstractButton>(*window.form, control);
        const QPoint global = button->mapToGlobal(button->rect().center());
        QWindow* const handle = window->windowHandle();
        const QPoint local = handle->mapFromGlobal(global);
        int time = ++QTest::lastMouseTimestamp;
        const auto send = [&](QEvent::Type type) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            qt_handleMouseEvent(handle, local, global, held, Qt::LeftButton, type, Qt::NoModifier, time++);
            QApplication::processEvents();
        };
        send(QEvent::MouseButtonPress);
        QVERIFY(button->isDown());
        send(QEvent::MouseButtonRelease);
        QVERIFY(!button->isDown());
        send(QEvent::MouseButtonPress);
        QVERIFY(button->isDown());
        send(QEvent::MouseButtonRelease);
        QVERIFY(!button->isDown());
        QTest::lastMouseTimestamp = time + 1000;
    }

    // A double click on an entry of the open colour list: the first click picks the entry and
    // closes the list, and the second click lands on whatever lies under the list: "Cible?", which
    // takes it as a click.
    void aDoubleClickOnAColourEntryPicksItOnce()
    {
        ShownWindow window;
        platform::ColorBox* box = window->ColorBox1;
        QCOMPARE(box->currentText(), u"clRed"_s);
        test_support::DropOffscreenPopupNotices();
        box->showPopup();
        QAbstractItemView* list = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // The entry above the selected one, which the open list shows.
        const QModelIndex silver = box->model()->index(8, 0);
        QCOMPARE(silver.data().toString(), u"clSilver"_s);
        QVERIFY(list->viewport()->rect().contains(list->visualRect(silver).center()));
        const QPoint entry = list->viewport()->mapToGlobal(list->visualRect(silver).center());

        const HandlerRuns handlers{*window.form};
        DoubleClickAt(list->window()->windowHandle(), window->windowHandle(), entry);
        QCOMPARE(handlers.summary(), u"BitBtn1=1 ColorBox1=1"_s);
        test_support::KeepOffscreenPopupNotices();
        QCOMPARE(box->currentText(), u"clSilver"_s);
        QVERIFY(!list->window()->isVisible());
    }
};

QTEST_MAIN(DoubleClicksTest)
#include "test_double_clicks.moc"

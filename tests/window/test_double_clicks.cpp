// A double click on a control of the main window: the second press is a double click, not a
// second click, so the control's handler runs once, as for one click.

#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/panel.h"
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
    }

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

}  // namespace

class DoubleClicksTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void aDoubleClickRunsTheHandlerOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("runs");
        QTest::newRow("Start") << u"comstart"_s << u"comstart=1"_s;
        QTest::newRow("Effacer") << u"comcls"_s << u"comcls=1"_s;
        QTest::newRow("Cible?") << u"BitBtn1"_s << u"BitBtn1=1"_s;
        QTest::newRow("Air") << u"chkair"_s << u"chkair=1"_s;
        QTest::newRow("Lune") << u"planet2"_s << u"planet2=1"_s;
        // Already checked: clicking it again changes nothing.
        QTest::newRow("Terre") << u"planet1"_s << QString{};
    }

    void aDoubleClickRunsTheHandlerOnce()
    {
        QFETCH(QString, control);
        QFETCH(QString, runs);
        ShownWindow window;
        auto* widget = FindControl<QWidget>(*window.form, control);
        const bool wasChecked = FindControl<QAbstractButton>(*window.form, control)->isChecked();
        const HandlerRuns handlers{*window.form};
        QWindow* const handle = window->windowHandle();
        DoubleClickAt(handle, handle, widget->mapToGlobal(widget->rect().center()));
        QCOMPARE(handlers.summary(), runs);
        // A check box ends toggled once; a radio button checked.
        const bool checkable = FindControl<QAbstractButton>(*window.form, control)->isCheckable();
        if (checkable) {
            QCOMPARE(FindControl<QAbstractButton>(*window.form, control)->isChecked(),
                     control == u"chkair"_s ? !wasChecked : true);
        }
    }

    // A double click on an entry of the open colour list: the first click picks the entry and
    // closes the list, and the second press lands on whatever lies under the list, which takes it
    // for no click either.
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
        QCOMPARE(handlers.summary(), u"ColorBox1=1"_s);
        test_support::KeepOffscreenPopupNotices();
        QCOMPARE(box->currentText(), u"clSilver"_s);
        QVERIFY(!list->window()->isVisible());
    }
};

QTEST_MAIN(DoubleClicksTest)
#include "test_double_clicks.moc"

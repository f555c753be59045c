// Every frame the window shows, grabbed and on the screen, as a hash of its device pixels, against
// the hashes of the frames the program showed before its painting was last reworked: flights tick
// by tick with their markers and a target, resizes, and controls switched off and on again.
// tests/window/CMakeLists.txt runs it at each screen scale, each with its own list in
// tests/window/frame_hashes/. With BALISTROPHE_WRITE_FRAME_HASHES naming a file, it writes the
// list there instead of comparing: a change meant to alter pixels writes new lists.

#include "platform/controls/color_box.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/timer.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"
#include "window/form1.h"
#include "window/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

QByteArray HashOf(const QImage& frame)
{
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash{QCryptographicHash::Sha1};
    const auto rowBytes = static_cast<qsizetype>(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        hash.addData(QByteArrayView{reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes});
    }
    return QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()) + ' ' +
           hash.result().toHex().left(16);
}

// The frames seen so far, each as "what: grabbed hash | on screen hash".
class FrameLog {
public:
    explicit FrameLog(TForm1& form) : form_{form} {}

    void record(const QString& what)
    {
        QCoreApplication::processEvents();
        const QImage onScreen = form_.screen()->grabWindow(form_.winId()).toImage();
        const QImage grabbed = form_.grab().toImage();
        lines_ << what.toUtf8() + ": " + HashOf(grabbed) + " | " + HashOf(onScreen);
    }

    [[nodiscard]] const QList<QByteArray>& lines() const { return lines_; }

private:
    TForm1& form_;
    QList<QByteArray> lines_;
};

// A flight flown tick by tick, each tick's frame recorded.
void Fly(TForm1& form, FrameLog& log, const QString& name, int speed, int elevation)
{
    form.vbar->setPosition(speed);
    form.abar->setPosition(elevation);
    log.record(name + QStringLiteral(" set"));
    QTest::mouseClick(form.comstart, Qt::LeftButton);
    form.Timer1->setEnabled(false);
    log.record(name + QStringLiteral(" started"));
    for (int tick = 1; !form.comstart->isEnabled() && tick <= 2000; ++tick) {
        form.Timer1Timer();
        log.record(name + QStringLiteral(" tick %1").arg(tick));
    }
}

QString ScaleName()
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale);
}

}  // namespace

class FrameHashesTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Balistrophe")); }

    // Painting below scale 1 renders each widget from its own paint event; Qt's warning of that
    // never reaches the user.
    void init() { QTest::failOnWarning(QRegularExpression{QStringLiteral("Recursive repaint")}); }

    void framesAreAsBefore()
    {
        ShownWindow window;
        TForm1& form = *window.form;
        FrameLog log{form};
        log.record(QStringLiteral("shown"));

        Fly(form, log, QStringLiteral("first default flight"), 15, 30);
        Fly(form, log, QStringLiteral("next default flight"), 15, 30);

        // A target, moved from its random place to a fixed one, and a steep flight out through
        // the top, the vertical marker resting against its rail's end, on the Moon.
        form.BitBtn1Click();
        Target.ciblex = 300;
        Target.ciblew = 20;
        form.cible->setLeft(300);
        form.cible->setWidth(20);
        log.record(QStringLiteral("target"));
        QTest::mouseClick(form.planet2, Qt::LeftButton);
        log.record(QStringLiteral("moon"));
        Fly(form, log, QStringLiteral("steep flight"), 35, 80);
        QTest::mouseClick(form.planet1, Qt::LeftButton);
        log.record(QStringLiteral("earth"));
        QTest::mouseClick(form.chkair, Qt::LeftButton);
        log.record(QStringLiteral("air on"));
        Fly(form, log, QStringLiteral("flight in air"), 60, 20);
        QTest::mouseClick(form.chkair, Qt::LeftButton);
        log.record(QStringLiteral("air off"));

        // Controls switched off and on again look as before.
        for (QWidget* control : {static_cast<QWidget*>(form.comstart), static_cast<QWidget*>(form.GroupBox1),
                                 static_cast<QWidget*>(form.comcls)}) {
            control->setEnabled(false);
            log.record(control->objectName() + QStringLiteral(" off"));
            control->setEnabled(true);
            log.record(control->objectName() + QStringLiteral(" on"));
        }
        form.altbar->setPosition(120);
        log.record(QStringLiteral("altitude"));
        form.ColorBox1->setCurrentIndex(3);
        form.oncolorclick();
        log.record(QStringLiteral("colour"));
        Fly(form, log, QStringLiteral("flight from altitude"), 20, 50);
        QTest::mouseMove(&form, form.pic->bounds().center());
        log.record(QStringLiteral("pointer over the drawing area"));
        QTest::mouseClick(form.comcls, Qt::LeftButton);
        log.record(QStringLiteral("cleared"));

        const QSize design = form.size();
        for (const QSize size : {design + QSize{60, 40}, design + QSize{-90, -70}, design + QSize{13, 7},
                                 design + QSize{200, 150}, design}) {
            form.resize(size);
            log.record(QStringLiteral("resized to %1x%2").arg(size.width()).arg(size.height()));
        }
        Fly(form, log, QStringLiteral("flight after resizes"), 15, 30);
        form.resize(design + QSize{120, 80});
        log.record(QStringLiteral("grown after a flight"));
        form.resize(design);
        log.record(QStringLiteral("shrunk after a flight"));

        const QString scale = ScaleName();
        const QByteArray written = qgetenv("BALISTROPHE_WRITE_FRAME_HASHES");
        if (!written.isEmpty()) {
            QFile file{QString::fromLocal8Bit(written)};
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(log.lines().join('\n') + '\n');
            return;
        }
        QFile expectedFile{QStringLiteral(BALISTROPHE_FRAME_HASHES "/scale_%1.txt").arg(scale)};
        QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedFile.fileName()));
        const QList<QByteArray> expected = expectedFile.readAll().trimmed().split('\n');
        for (qsizetype line = 0; line < std::min(expected.size(), log.lines().size()); ++line) {
            QVERIFY2(log.lines()[line] == expected[line],
                     qPrintable(QStringLiteral("frame %1 at scale %2: %3, was %4")
                                    .arg(line + 1)
                                    .arg(scale, QString::fromUtf8(log.lines()[line]),
                                         QString::fromUtf8(expected[line]))));
        }
        QCOMPARE(log.lines().size(), expected.size());
    }
};

QTEST_MAIN(FrameHashesTest)
#include "test_frame_hashes.moc"

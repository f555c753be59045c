/*
 * Checks that a label repaints when a new caption leaves its bounds unchanged. The test renders a
 * container, changes the label's caption, renders again and compares the result with a second
 * container that had the new caption from the start.
 */
#include "platform/controls/container.h"
#include "platform/controls/label.h"
#include "support/offscreen_platform.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QTest>

// What a container shows with one label in it, captioned `caption` when it is first painted.
struct LabelOnContainer {
    // Declared before the label because members are initialised in this order and the label's
    // constructor receives the container's address.
    platform::Container container;
    platform::Label* label;

    LabelOnContainer(platform::Alignment alignment, const QString& caption)
        : label{new platform::Label{&container}}
    {
        container.resize(120, 40);
        label->setBounds({60, 10, 0, 0});
        label->setAlignment(alignment);
        label->setCaption(caption);
    }
};

Q_DECLARE_METATYPE(platform::Alignment)

class LabelTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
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
        // Has to be rendered before the caption changes, so that there is an old picture which
        // could wrongly be kept.
        const QImage shownBefore = changed.container.renderedImage();
        const QRect bounds = changed.label->bounds();
        changed.label->setCaption(after);
        // If the bounds did change, the resize could cause the repaint by itself and the test
        // would prove nothing.
        QCOMPARE(changed.label->bounds(), bounds);

        LabelOnContainer direct{alignment, after};
        const QImage shownAfter = changed.container.renderedImage();
        QVERIFY2(shownAfter != shownBefore, "the old caption is still on the screen");
        // Also catches a new caption drawn over remains of the old one.
        QCOMPARE(shownAfter, direct.container.renderedImage());
    }
};

QTEST_MAIN(LabelTest)
#include "test_label.moc"

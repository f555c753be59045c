/*
 * Connects the platform's widgets to Qt's accessibility. One installation call registers a
 * factory, which picks an accessible object by the widget's class, and puts an event filter on the
 * whole application to report enabling and disabling. The rest is the read-only text interface,
 * which stores no string: each query that needs the text calls text_ again, so answers follow the
 * control's present text. Queries around an offset leave the cutting to PieceOfText and differ
 * only in the side they ask for.
 */
#include "accessibility.h"

#include "accessible_objects.h"
#include "platform/controls/color_box.h"
#include "platform/controls/container.h"
#include "platform/controls/graphic_control.h"
#include "platform/controls/keyboard_stand_in.h"
#include "platform/controls/track_bar.h"
#include "text_pieces.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace platform {

namespace {

// Asked once per class of the object's chain, most derived first: the first answer wins.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object)
{
    if (auto* bar = qobject_cast<TrackBar*>(object)) {
        return MakeTrackBarAccessible(bar);
    }
    if (auto* box = qobject_cast<ColorBox*>(object)) {
        return MakeColorBoxAccessible(box);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        return MakeColorListAccessible(view);
    }
    if (auto* standIn = qobject_cast<KeyboardStandIn*>(object)) {
        return MakeKeyboardStandInAccessible(standIn);
    }
    if (auto* container = qobject_cast<Container*>(object)) {
        return MakeContainerAccessible(container);
    }
    if (auto* control = qobject_cast<GraphicControl*>(object)) {
        return MakeGraphicControlAccessible(control);
    }
    // Null lets Qt go on to the object's base classes and to its other factories, so ordinary
    // widgets keep their standard accessible objects.
    return nullptr;
}

// Tells assistive technology when a control is enabled or disabled, which Qt's widgets do not,
// so that a screen reader that keeps the states it was told says "disabled" when it should.
class EnabledChangeTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && watched->isWidgetType() && QAccessible::isActive()) {
            QAccessible::State changed;
            // The state in this event marks which flags changed, not their new values, so it is
            // set for enabling as well as disabling.
            changed.disabled = true;
            QAccessibleStateChangeEvent told{watched, changed};
            QAccessible::updateAccessibility(&told);
        }
        // The filter sees the events of the whole application; returning true would keep this one
        // from its widget.
        return false;
    }
};

}  // namespace

void InstallAccessibleObjects()
{
    // The static's initialiser runs once, so a later call cannot add a second filter that would
    // tell each change twice.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        auto* application = QCoreApplication::instance();
        // The application object must already exist here; as the filter's parent, it also deletes
        // it.
        application->installEventFilter(new EnabledChangeTeller{application});
        return true;
    }();
    (void)installed;
}

void ReadOnlyText::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const
{
    const QString whole = text_();
    if (endOffset < 0 || endOffset > whole.size()) {
        endOffset = static_cast<int>(whole.size());
    }
    // The end is settled first because clamp needs its lower bound not above its upper one. With
    // "rouge", (2, -1) becomes 2..5 and gives "uge", while (4, 2) becomes 2..2 and gives an empty
    // string.
    startOffset = std::clamp(startOffset, 0, endOffset);
    return whole.mid(startOffset, endOffset - startOffset);
}

int ReadOnlyText::characterCount() const
{
    return static_cast<int>(text_().size());
}

QString ReadOnlyText::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

namespace {

QString Answer(const TextPiece& piece, int* startOffset, int* endOffset)
{
    *startOffset = piece.start;
    *endOffset = piece.end;
    return piece.text;
}

}  // namespace

QString ReadOnlyText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const
{
    return Answer(PieceOfText(text_(), offset, boundaryType, PieceSide::Before), startOffset, endOffset);
}

QString ReadOnlyText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                   int* endOffset) const
{
    return Answer(PieceOfText(text_(), offset, boundaryType, PieceSide::At), startOffset, endOffset);
}

QString ReadOnlyText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const
{
    return Answer(PieceOfText(text_(), offset, boundaryType, PieceSide::After), startOffset, endOffset);
}

}  // namespace platform

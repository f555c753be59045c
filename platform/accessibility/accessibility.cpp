/*
 * Connects the platform's controls to Qt's accessibility layer by two routes. Controls that are
 * QObjects go through a factory that Qt calls, while a graphic control gets its object on first
 * request, and a map keyed by the control's address remembers the id under which Qt holds it.
 * Notifications look up that map and create nothing, so a control nobody has asked about stays
 * silent. An entry has to be forgotten when its control goes away, or a later control at the same
 * address would inherit it. The read-only text answers are computed afresh from the current string
 * on each call.
 */
#include "accessibility.h"

#include "accessible_objects.h"
#include "platform/controls/color_box.h"
#include "platform/controls/container.h"
#include "platform/controls/graphic_control.h"
#include "platform/controls/keyboard_stand_in.h"
#include "platform/controls/track_bar.h"
#include "text_pieces.h"

#include <QAccessibleInterface>
#include <QCoreApplication>

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// The accessible objects made so far for graphic controls, by control.
std::unordered_map<const GraphicControl*, QAccessible::Id>& GraphicControlIds()
{
    static std::unordered_map<const GraphicControl*, QAccessible::Id> ids;
    return ids;
}

QAccessibleInterface* ExistingAccessibleObject(const GraphicControl* control)
{
    const auto& ids = GraphicControlIds();
    const auto found = ids.find(control);
    // Null also when the id is still in the map but Qt no longer holds an object for it.
    return found == ids.end() ? nullptr : QAccessible::accessibleInterface(found->second);
}

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object)
{
    // Asked once per class of the object's chain, most derived first: the first answer wins.
    if (auto* bar = qobject_cast<TrackBar*>(object)) {
        return MakeTrackBarAccessible(bar);
    }
    if (auto* box = qobject_cast<ColorBox*>(object)) {
        return MakeColorBoxAccessible(box);
    }
    if (auto* standIn = qobject_cast<KeyboardStandIn*>(object)) {
        return MakeKeyboardStandInAccessible(standIn);
    }
    if (auto* container = qobject_cast<Container*>(object)) {
        return MakeContainerAccessible(container);
    }
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

void InstallAccessibleObjects()
{
    // The static's initializer runs on the first call only, so calling this again is harmless.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface* AccessibleObjectOf(GraphicControl* control)
{
    if (QAccessibleInterface* existing = ExistingAccessibleObject(control)) {
        return existing;
    }
    QAccessibleInterface* made = MakeGraphicControlAccessible(control);
    // Registration hands ownership to Qt's cache. Assigning through the index replaces a stale id,
    // where an insert would keep it.
    GraphicControlIds()[control] = QAccessible::registerAccessibleInterface(made);
    return made;
}

void NotifyAccessibleObject(const GraphicControl* control, QAccessible::Event event)
{
    if (QAccessibleInterface* interface = ExistingAccessibleObject(control)) {
        QAccessibleEvent notice{interface, event};
        QAccessible::updateAccessibility(&notice);
    }
}

void NotifyAccessibleTextChanged(const GraphicControl* control, const QString& before, const QString& after)
{
    QAccessibleInterface* interface = ExistingAccessibleObject(control);
    if (interface != nullptr && interface->textInterface() != nullptr) {
        // Reported as a replacement of the whole text from offset 0: going from "12" to "13"
        // removes "12" and inserts "13", although one character differs.
        QAccessibleTextUpdateEvent update{interface, 0, before, after};
        QAccessible::updateAccessibility(&update);
    }
}

void ForgetAccessibleObject(const GraphicControl* control)
{
    auto& ids = GraphicControlIds();
    const auto found = ids.find(control);
    if (found == ids.end()) {
        return;
    }
    // Copied first because erasing invalidates the iterator. With the entry gone before the
    // deletion, a lookup made meanwhile finds nothing.
    const QAccessible::Id id = found->second;
    ids.erase(found);
    // Once the application is gone, so is the cache, and the object with it.
    if (QCoreApplication::instance() != nullptr && QAccessible::accessibleInterface(id) != nullptr) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void ReadOnlyText::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const
{
    const QString whole = text_();
    // A negative or too large end means the end of the text: for "Speed", 2 and -1 give "eed".
    if (endOffset < 0 || endOffset > whole.size()) {
        endOffset = static_cast<int>(whole.size());
    }
    // Must follow the correction of the end, since clamp needs a lower bound no greater than the
    // upper. A start past the end yields an empty string: 4 and 2 become 2 and 2.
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
    // No attributes are reported, and the range is empty at the offset asked for.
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

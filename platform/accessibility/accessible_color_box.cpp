// The colour list is seen as a combo box with its own name (not its current entry, as Qt's
// combo boxes are) and, as its one child, the list it opens: one list item per colour; pressing an
// item chooses that colour as a click in the list would. Entries are named by their colour in
// words ("rouge"), and the identifier the list shows ("clRed") is their help; the box's value and
// text are the selected colour's name. A change of it is told as a change of that text and, while
// the list is closed, as the focus of the entry now selected, which screen readers speak. The open
// list is the box's own list view, so what the view tells of its cursor and selection is told of
// these entries; the entry under its cursor is told focused once the list has taken the focus.
#include "accessible_objects.h"
#include "platform/controls/color_box.h"
#include "platform/text/spoken_color_names.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

namespace platform {

namespace {

class ColorEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ColorEntryAccessible(ColorBox* box, int row) : box_{box}, row_{row} {}

    bool isValid() const override { return !box_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_->window()->windowHandle(); }

    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return SpokenColorName(box_->itemText(row_));
        }
        // Screen readers speak a description after the name: the entry's place in the list. A
        // code identifier is no word for a French-speaking user: the identifier shown on screen
        // is the entry's help.
        if (kind == QAccessible::Description) {
            return QStringLiteral("%1 sur %2").arg(row_ + 1).arg(box_->count());
        }
        return kind == QAccessible::Help ? box_->itemText(row_) : QString{};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    // Taken out of the list: it stands nowhere and holds nothing any more.
    void retire() { retired_ = true; }

    // Where the entry stands in the open list; the closed box when the list is not shown.
    QRect rect() const override
    {
        if (retired_) {
            return {};
        }
        const QAbstractItemView* list = box_->view();
        if (list->isVisible()) {
            const QRect entry = list->visualRect(list->model()->index(row_, box_->modelColumn()));
            return {list->viewport()->mapToGlobal(entry.topLeft()), entry.size()};
        }
        return {box_->mapToGlobal(QPoint{0, 0}), box_->size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        const QAbstractItemView* list = box_->view();
        const bool open = list->isVisible();
        QAccessible::State state;
        state.selectable = true;
        // The open list tells its own selection as it moves, before the box follows it.
        state.selected = open ? list->selectionModel()->isRowSelected(row_, list->rootIndex())
                              : box_->currentIndex() == row_;
        state.focusable = true;
        // The entry under the open list's cursor holds the list's focus; the selected entry of
        // the closed box holds the box's.
        state.focused = open ? list->hasFocus() && list->currentIndex().row() == row_
                             : state.selected && box_->hasFocus();
        state.disabled = !box_->isEnabled();
        state.invisible = !open;
        if (retired_) {
            state.selected = false;
            state.focused = false;
            state.invisible = true;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && box_->isEnabled()) {
            box_->selectAsUser(row_);
        }
    }
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

private:
    QPointer<ColorBox> box_;
    int row_;
    bool retired_ = false;
};

// The box's list view, seen as the list of the entries and the box's one child, as screen
// readers expect of a combo box: they look for the list among the box's descendants. The entries'
// objects are made on first use and go with the list.
class ColorListAccessible : public QAccessibleWidget {
public:
    ColorListAccessible(QAbstractItemView* view, ColorBox* box)
        : QAccessibleWidget{view, QAccessible::List}, box_{box}
    {
    }
    ColorListAccessible(const ColorListAccessible&) = delete;
    ColorListAccessible& operator=(const ColorListAccessible&) = delete;
    ColorListAccessible(ColorListAccessible&&) = delete;
    ColorListAccessible& operator=(ColorListAccessible&&) = delete;

    // The cache owns each entry from its registration on; they go with the list, unless the cache
    // itself is being emptied as the program ends.
    ~ColorListAccessible() override
    {
        if (QCoreApplication::instance() != nullptr) {
            Forget(entries_);
            Forget(retired_);
        }
    }

    // The entries are made anew on their next use. The ones given out until now are no longer
    // in the list and stand nowhere, so that screen readers do not take a new entry for one of
    // them; they stay valid for a while, as a screen reader may still hold them, and go at the
    // next renewal.
    void renewEntries()
    {
        Forget(retired_);
        retired_ = std::exchange(entries_, {});
        for (const QAccessible::Id id : retired_) {
            if (auto* entry = static_cast<ColorEntryAccessible*>(QAccessible::accessibleInterface(id))) {
                entry->retire();
            }
        }
    }

    bool isValid() const override { return QAccessibleWidget::isValid() && !box_.isNull(); }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex cursor = view()->currentIndex();
        return view()->hasFocus() && cursor.isValid() ? child(cursor.row()) : nullptr;
    }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(box_.data());
    }
    int childCount() const override { return box_->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= box_->count()) {
            return nullptr;
        }
        while (static_cast<int>(entries_.size()) <= index) {
            auto* entry = new ColorEntryAccessible{box_.data(), static_cast<int>(entries_.size())};
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            entries_.push_back(QAccessible::registerAccessibleInterface(entry));
        }
        return QAccessible::accessibleInterface(entries_[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            if (QAccessible::accessibleInterface(entries_[index]) == child) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? box_->accessibleName() : QString{};
    }

    // Where the list is shown; the closed box when it is not.
    QRect rect() const override
    {
        if (view()->isVisible()) {
            return QAccessibleWidget::rect();
        }
        return {box_->mapToGlobal(QPoint{0, 0}), box_->size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.disabled = !box_->isEnabled();
        state.invisible = !view()->isVisible();
        state.focusable = true;
        state.focused = view()->hasFocus();
        return state;
    }

    // The entries are chosen, not the list: it offers no action of its own.
    void* interface_cast(QAccessible::InterfaceType /*type*/) override { return nullptr; }

private:
    [[nodiscard]] QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    static void Forget(std::vector<QAccessible::Id>& entries)
    {
        for (const QAccessible::Id id : entries) {
            if (QAccessible::accessibleInterface(id) != nullptr) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
        entries.clear();
    }

    QPointer<ColorBox> box_;
    mutable std::vector<QAccessible::Id> entries_;
    std::vector<QAccessible::Id> retired_;
};

QAccessibleInterface* ColorEntryAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(box_->view());
}

class ColorBoxAccessible : public QAccessibleWidget {
public:
    explicit ColorBoxAccessible(ColorBox* box)
        : QAccessibleWidget{box, QAccessible::ComboBox}, text_{[box] { return SpokenSelection(box); }}
    {
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [box, spoken = std::make_shared<QString>(SpokenSelection(box))] {
                             const QString now = SpokenSelection(box);
                             if (now != *spoken && QAccessible::isActive()) {
                                 QAccessibleTextUpdateEvent update{box, 0, *spoken, now};
                                 QAccessible::updateAccessibility(&update);
                                 // Screen readers speak an entry that takes the focus; the
                                 // selected entry of the closed box has the box's focus.
                                 QAccessibleInterface* self = QAccessible::queryAccessibleInterface(box);
                                 QAccessibleInterface* list = self == nullptr ? nullptr : self->child(0);
                                 QAccessibleInterface* entry =
                                     list == nullptr ? nullptr : list->child(box->currentIndex());
                                 if (entry != nullptr && box->hasFocus() && !box->view()->isVisible()) {
                                     QAccessibleEvent focused{entry, QAccessible::Focus};
                                     QAccessible::updateAccessibility(&focused);
                                 }
                             }
                             *spoken = now;
                         });
        // Once the open list has the focus, Qt tells that focus of the list itself, after that of
        // the entry under its cursor: screen readers speak the last one told, and a list says
        // nothing of its entries. The entry is told again after the list, once Qt is done.
        auto* afterQt = new QTimer{box};
        afterQt->setSingleShot(true);
        afterQt->setInterval(0);
        QObject::connect(afterQt, &QTimer::timeout, box, [box] { TellEntryUnderListCursor(box); });
        // The list is known by its pointer: the focus also moves while the box is being destroyed.
        QObject::connect(qApp, &QApplication::focusChanged, afterQt,
                         [list = QPointer<QWidget>{box->view()}, afterQt](QWidget* /*old*/, QWidget* now) {
                             if (now != nullptr && now == list) {
                                 afterQt->start();
                             }
                         });
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            return SpokenSelection(box());
        }
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return &text_;
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child == QAccessible::queryAccessibleInterface(box()->view()) ? 0 : -1;
    }

    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction()) {
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    [[nodiscard]] ColorBox* box() const { return static_cast<ColorBox*>(widget()); }

    [[nodiscard]] static QString SpokenSelection(const ColorBox* box)
    {
        return box->currentIndex() < 0 ? QString{} : SpokenColorName(box->currentText());
    }

    // The entry under the open list's cursor is told focused as a new object: when it is the
    // entry that held the closed box's focus, screen readers would take it for a focus already
    // spoken.
    static void TellEntryUnderListCursor(ColorBox* box)
    {
        QAbstractItemView* view = box->view();
        const QModelIndex cursor = view->currentIndex();
        if (!QAccessible::isActive() || !view->isVisible() || !view->hasFocus() || !cursor.isValid()) {
            return;
        }
        if (auto* list = dynamic_cast<ColorListAccessible*>(QAccessible::queryAccessibleInterface(view))) {
            list->renewEntries();
        }
        QAccessibleEvent focused{view, QAccessible::Focus};
        focused.setChild(cursor.row());
        QAccessible::updateAccessibility(&focused);
    }

    ReadOnlyText text_;
};

}  // namespace

QAccessibleInterface* MakeColorBoxAccessible(ColorBox* box)
{
    return new ColorBoxAccessible{box};
}

QAccessibleInterface* MakeColorListAccessible(QAbstractItemView* view)
{
    for (QObject* above = view->parent(); above != nullptr; above = above->parent()) {
        if (auto* box = qobject_cast<ColorBox*>(above)) {
            return box->view() == view ? new ColorListAccessible{view, box} : nullptr;
        }
    }
    return nullptr;
}

}  // namespace platform

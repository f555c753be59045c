// The colour list is seen as a combo box with its own name (not its current entry, as Qt's
// combo boxes are) and, in a list, one list item per colour; pressing an item chooses that colour as a
// click in the list would. Entries are named by their colour in words ("rouge"), and the
// identifier the list shows ("clRed") is their help; the box's value and text are the
// selected colour's name. A change of it is told as a change of that text and, while the list
// is closed, as the focus of the entry now selected, which screen readers speak.
#include "accessible_objects.h"
#include "platform/controls/color_box.h"
#include "platform/text/spoken_color_names.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <memory>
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

    // Where the entry stands in the open list; the closed box when the list is not shown.
    QRect rect() const override
    {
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
        QAccessible::State state;
        state.selectable = true;
        state.selected = box_->currentIndex() == row_;
        state.focusable = true;
        // The selected entry of the closed box holds the box's focus.
        state.focused = state.selected && box_->hasFocus() && !box_->view()->isVisible();
        state.disabled = !box_->isEnabled();
        state.invisible = !box_->view()->isVisible();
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
};

// The accessible objects of a colour box's list and entries, made on first use; the cache owns
// each one from its registration on, and they go with the box.
struct ColorBoxParts {
    QAccessible::Id list = 0;
    std::vector<QAccessible::Id> entries;
};

// The list of the entries, the box's one child, as screen readers expect of a combo box: they
// look for the list among the box's descendants, entry by entry when the box has none.
class ColorListAccessible : public QAccessibleInterface {
public:
    ColorListAccessible(ColorBox* box, std::shared_ptr<ColorBoxParts> parts)
        : box_{box}, parts_{std::move(parts)}
    {
    }

    bool isValid() const override { return !box_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_->window()->windowHandle(); }

    QAccessibleInterface* focusChild() const override { return nullptr; }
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
        auto& entries = parts_->entries;
        while (static_cast<int>(entries.size()) <= index) {
            auto* entry = new ColorEntryAccessible{box_.data(), static_cast<int>(entries.size())};
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            entries.push_back(QAccessible::registerAccessibleInterface(entry));
        }
        return QAccessible::accessibleInterface(entries[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& entries = parts_->entries;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (QAccessible::accessibleInterface(entries[index]) == child) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? box_->accessibleName() : QString{};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override
    {
        const QAbstractItemView* list = box_->view();
        if (list->isVisible()) {
            return {list->mapToGlobal(QPoint{0, 0}), list->size()};
        }
        return {box_->mapToGlobal(QPoint{0, 0}), box_->size()};
    }

    QAccessible::Role role() const override { return QAccessible::List; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.disabled = !box_->isEnabled();
        state.invisible = !box_->view()->isVisible();
        return state;
    }

private:
    QPointer<ColorBox> box_;
    std::shared_ptr<ColorBoxParts> parts_;
};

QAccessibleInterface* ColorEntryAccessible::parent() const
{
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(box_.data());
    return box == nullptr ? nullptr : box->child(0);
}

class ColorBoxAccessible : public QAccessibleWidget {
public:
    explicit ColorBoxAccessible(ColorBox* box)
        : QAccessibleWidget{box, QAccessible::ComboBox}, parts_{std::make_shared<ColorBoxParts>()},
          text_{[box] { return SpokenSelection(box); }}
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
        // The list and the entries are the cache's, like every accessible object handed out;
        // they go with the box.
        QObject::connect(box, &QObject::destroyed, [parts = parts_] {
            if (QCoreApplication::instance() == nullptr) {
                return;
            }
            std::vector<QAccessible::Id> ids = parts->entries;
            if (parts->list != 0) {
                ids.push_back(parts->list);
            }
            for (const QAccessible::Id id : ids) {
                if (QAccessible::accessibleInterface(id) != nullptr) {
                    QAccessible::deleteAccessibleInterface(id);
                }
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
        if (index != 0) {
            return nullptr;
        }
        if (parts_->list == 0) {
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            parts_->list = QAccessible::registerAccessibleInterface(new ColorListAccessible{box(), parts_});
        }
        return QAccessible::accessibleInterface(parts_->list);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return parts_->list != 0 && child == QAccessible::accessibleInterface(parts_->list) ? 0 : -1;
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

    std::shared_ptr<ColorBoxParts> parts_;
    ReadOnlyText text_;
};

}  // namespace

QAccessibleInterface* MakeColorBoxAccessible(ColorBox* box)
{
    return new ColorBoxAccessible{box};
}

}  // namespace platform

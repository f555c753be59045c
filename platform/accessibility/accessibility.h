#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;

namespace platform {

class GraphicControl;

// Makes the platform's controls known to Qt's accessibility: containers list their graphic
// controls as accessible objects of their own, track bars tell their value as the window shows
// it, the colour list is named and lets its entries be chosen. Every container, track bar and
// colour box calls it when created; calling it again does nothing.
void InstallAccessibleObjects();

// The accessible object of a graphic control, made on first use. Qt's accessibility cache
// keeps it until the control goes.
QAccessibleInterface* AccessibleObjectOf(GraphicControl* control);

// Tells assistive technology of a change to a graphic control, when it has asked for the
// control before; otherwise there is nobody to tell.
void NotifyAccessibleObject(const GraphicControl* control, QAccessible::Event event);
// The same for a change of the text the control shows, when it has one.
void NotifyAccessibleTextChanged(const GraphicControl* control, const QString& before, const QString& after);

// Drops the accessible object of a graphic control that is going away.
void ForgetAccessibleObject(const GraphicControl* control);

}  // namespace platform

/*
 * Sends a made-up wheel event straight to a widget. sendEvent returns after delivery, so the
 * effect can be checked at once.
 */
#include "wheel.h"

#include <QApplication>
#include <QWheelEvent>

namespace test_support {

void TurnWheel(QWidget& widget, int angle)
{
    const QPointF centre = QRectF{widget.rect()}.center();
    QWheelEvent event(centre, widget.mapToGlobal(centre), QPoint{}, QPoint{0, angle}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace test_support

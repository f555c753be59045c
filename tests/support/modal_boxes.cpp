/*
 * Closes modal widgets that would otherwise hold a test inside their own event loop. A repeating
 * timer still fires in that loop, and each tick deals with at most one widget.
 */
#include "modal_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace test_support {

ModalBoxCloser::ModalBoxCloser(std::chrono::milliseconds interval, Handler onModal)
    : onModal_{std::move(onModal)}
{
    QObject::connect(&poll_, &QTimer::timeout, [this] { closeOpenModal(); });
    poll_.start(interval);
}

void ModalBoxCloser::closeOpenModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    // The handler runs before the closing, while the widget is still open to be read.
    onModal_(modal, box);
    if (box == nullptr) {
        modal->close();
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->done(0);
    }
}

}  // namespace test_support

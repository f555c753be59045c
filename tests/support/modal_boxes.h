#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

class QMessageBox;
class QWidget;

namespace test_support {

// Looks for an open modal widget every `interval`, from inside the event loop the modal widget
// runs, hands it to `onModal` (with the message box it is, or null when it is none) and then
// closes it: a message box with its OK button (done(0) when it has none), anything else with
// close().
class ModalBoxCloser {
public:
    using Handler = std::function<void(QWidget* modal, QMessageBox* box)>;

    ModalBoxCloser(std::chrono::milliseconds interval, Handler onModal);

private:
    void closeOpenModal();

    Handler onModal_;
    QTimer poll_;
};

}  // namespace test_support

#pragma once

#include <QWidget>

#include <memory>
#include <utility>

namespace test_support {

// Shows `window` and waits until the platform has exposed it.
void ShowAndWaitForExposure(QWidget& window);

// Puts a fresh shown 300 x 300 window in `window`, with a control made from `arguments` in it,
// and returns the control, which the window owns.
template <typename Control, typename... Arguments>
Control* ShowInNewWindow(std::unique_ptr<QWidget>& window, Arguments&&... arguments)
{
    window = std::make_unique<QWidget>();
    window->resize(300, 300);
    auto* control = new Control{std::forward<Arguments>(arguments)..., window.get()};
    ShowAndWaitForExposure(*window);
    return control;
}

}  // namespace test_support

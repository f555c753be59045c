#pragma once

// A fresh main window, shown at its design size on the offscreen platform, with the program's
// flight and target zeroed and its controls known to Qt's accessibility, as at start-up.

#include "platform/accessibility/accessibility.h"
#include "platform/painting/scaled_down_painting.h"
#include "platform/text/locale_settings.h"
#include "window/form1.h"
#include "window/program_state.h"

#include <QImage>
#include <QTest>

#include <memory>

struct ShownWindow {
    std::unique_ptr<TForm1> form;

    ShownWindow()
    {
        Flight = {};
        Target = {};
        platform::ReadLocaleSettings();
        // As the program's start-up does.
        platform::InstallAccessibleObjects();
        platform::ScaledDownPainting::InstallOnce();
        form = std::make_unique<TForm1>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            qFatal("the main window was not exposed");
        }
    }

    TForm1* operator->() const { return form.get(); }

    // What the window shows now, child controls included, in window coordinates.
    [[nodiscard]] QImage screen() const
    {
        return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

/*
 * Shows modal message boxes and turns exceptions into them: a handler wrapped by Guarded passes
 * what it throws to ShowException, which finishes the text and shows it through ShowMessage.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace platform {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

}  // namespace

void ShowMessage(const QString& text, const QString& caption, MessageIcon icon)
{
    QMessageBox box{ToQt(icon), caption, text, QMessageBox::Ok};
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowException(const std::exception& error)
{
    QString text = QString::fromUtf8(error.what());
    // An empty text becomes a lone full stop.
    if (!text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    ShowMessage(text, QApplication::applicationName(), MessageIcon::Error);
}

std::function<void()> Guarded(std::function<void()> handler)
{
    return [handler = std::move(handler)] {
        try {
            // An empty handler throws std::bad_function_call here, which is shown too; exceptions
            // not derived from std::exception still pass through.
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    };
}

}  // namespace platform

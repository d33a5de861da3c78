#include "app/gui/CommandDispatcher.h"

#include <QLineEdit>

namespace sonvark::app {

CommandDispatcher::CommandDispatcher(QLineEdit& txtAction, QObject* parent)
    : QObject(parent), commandWord_(txtAction) {
    connect(&commandWord_, &QLineEdit::textChanged, this, &CommandDispatcher::dispatch);
}

void CommandDispatcher::bind(const QString& word, std::function<void()> action) {
    actions_[word] = std::move(action);
}

void CommandDispatcher::dispatch(const QString& text) {
    const auto found = actions_.find(text);
    if (found != actions_.end() && found->second) {
        found->second();
    }
    // Emptying the channel dispatches once more; the empty text matches no word, and emptying
    // an empty text changes nothing, so it ends there.
    commandWord_.setText(QString());
}

} // namespace sonvark::app

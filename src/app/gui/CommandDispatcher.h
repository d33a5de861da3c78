#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QLineEdit;

namespace sonvark::app {

// The word the Remove menu writes to remove the selected entry.
inline constexpr const char* kRemoveSelectedWord = "RemoveSelected";

// The main window's command channel: a hidden text box (txtAction) into which the menu window
// writes command words. Every change of its text is compared, whole, exactly and
// case-sensitively, with the bound words; the matching action runs at once, and then the text
// is emptied again (that change matches nothing). A text that matches nothing is just emptied.
class CommandDispatcher : public QObject {
    Q_OBJECT
public:
    // Attaches to the text box; the text box must outlive the dispatcher.
    explicit CommandDispatcher(QLineEdit& txtAction, QObject* parent = nullptr);

    void bind(const QString& word, std::function<void()> action);

private:
    void dispatch(const QString& text);

    QLineEdit& commandWord_;
    std::map<QString, std::function<void()>> actions_;
};

} // namespace sonvark::app

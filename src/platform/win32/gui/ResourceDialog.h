#pragma once

#include "platform/win32/gui/WindowHandle.h"

#include <string>
#include <string_view>
#include <vector>

namespace sonvark::platform::win32 {

// A modal dialog laid out in the program's resources, its controls reached by their numbers.
// A dialog of the program derives from it: it fills the controls as the dialog opens, answers
// OK (closing only when it accepts) and the clicks on its other controls; Cancel and the close
// box close it unchanged. Texts are UTF-8.
class ResourceDialog {
public:
    virtual ~ResourceDialog() = default;

    // Shows the dialog of the resource number over the owner until it is closed.
    void run(int resource, WindowHandle owner);

protected:
    virtual void opened() = 0;
    // OK: true closes the dialog.
    virtual bool accepted() = 0;
    // Any other control's click or change: true when the dialog took care of it.
    virtual bool controlUsed(int id) = 0;
    // A timer of the dialog's went off.
    virtual void timerFired(int /*id*/) {}

    std::string text(int id) const;
    void setText(int id, const std::string& text);
    bool checked(int id) const;
    void setChecked(int id, bool checked);
    void addItems(int id, const std::vector<std::string_view>& items);
    int selection(int id) const;
    void select(int id, int index);
    void setSpinRange(int id, int lowest, int highest);
    int spinPosition(int id) const;
    void setSpinPosition(int id, int position);
    void enable(int id, bool enabled);
    bool enabled(int id) const;
    void focus(int id);
    // A report list's columns, with their titles, as wide as the list shares out.
    void setListColumns(int id, const std::vector<std::string>& titles);
    // Puts the rows of cells into a report list in place of those it had, the first selected.
    void setListRows(int id, const std::vector<std::vector<std::string>>& rows);
    // Makes the report list's columns as wide as their widest cell or title.
    void fitListColumns(int id);
    // A timer that goes off every so many milliseconds until it is stopped or the dialog closes.
    void startTimer(int id, int milliseconds);
    void stopTimer(int id);

private:
    // The system's dialog procedure, which hands the dialog's messages to the functions above.
    friend class ResourceDialogProcedure;
    WindowHandle dialog_ = nullptr;
};

} // namespace sonvark::platform::win32

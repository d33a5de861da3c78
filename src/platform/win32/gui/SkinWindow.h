#pragma once

#include "platform/win32/gui/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonvark::platform::win32 {

// A place on the window in twips, as the window's designer laid it out: 15 twips a pixel at
// 96 dots per inch.
struct TwipsPlace {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What a skinned window tells its owner, in plain terms: the number of the control, the timer
// or the menu entry, and texts in UTF-8.
class SkinWindowEvents {
public:
    virtual ~SkinWindowEvents() = default;

    // A button or image was clicked, a menu entry chosen or a key of the key table pressed.
    virtual void clicked(int id) = 0;
    // A drop-down box's selection changed.
    virtual void selectionChanged(int id) = 0;
    virtual void timerFired(int id) = 0;
    // Files or folders were dropped on the window, their paths in Sonvark's form.
    virtual void filesDropped(const std::vector<std::string>& paths) = 0;
    // The text of a cell of the list, which asks for its rows as it shows them.
    virtual std::string cellText(int row, int column) = 0;
    // Delete was pressed on the list.
    virtual void deleteKeyOnList() = 0;
    // The list's menu was asked for, by a right-click on a row or by the menu key (or
    // Shift+F10) on the selected one: the row, which the list now selects.
    virtual void menuAskedOnList(int row) = 0;
    // The window is about to close: the last moment to clean up.
    virtual void closing() = 0;
};

// How the window looks: its caption and size, the pictures (resource numbers) of its skin and
// icon, the skin's see-through key colour (0xRRGGBB) and the sizes of the captions' faces in
// skin pixels.
struct SkinLook {
    std::string caption;
    int widthTwips = 0;
    int heightTwips = 0;
    int backgroundPicture = 0;
    int iconPicture = 0;
    std::uint32_t colourKey = 0;
    int headingPixels = 12;
    int captionPixels = 11;
};

// A column of the list: its title, its width in twips (0: the rest of the list's width) and
// whether its cells are paths, shown with the system's separators.
struct ListColumn {
    std::string title;
    int widthTwips = 0;
    bool paths = false;
};

// The skinned main window of the system, with the system's own controls laid on the skin's
// picture at the screen's density: image buttons that light up under the mouse and mark the
// keyboard's focus, captions drawn on the skin, a report list that asks for its rows, drop-down
// boxes, edit boxes, push buttons and a progress bar. The window is dragged by its skin, its key
// colour is see-through, files may be dropped on it, and it follows a change of density. Each
// control is known by the number it is made with; every text is UTF-8, and each named control
// carries its name for screen readers. Controls are made in the order Tab follows.
class SkinWindow {
public:
    explicit SkinWindow(SkinWindowEvents& events);
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // Makes the window, not yet shown; false when the system refused it.
    bool create(const SkinLook& look);
    // Centres the window on the screen that holds the mouse and shows it.
    void show();
    WindowHandle handle() const;
    // Runs the program's messages until the window is gone; the program's exit status.
    int runMessageLoop();

    // ---- Controls ----

    // An image of the skin: the skin under it, its lit picture under the mouse, and a dotted
    // focus mark in the colour (0xRRGGBB) while the keyboard is on it.
    void addImage(int id, const std::string& name, const TwipsPlace& place, int hoverPicture,
                  std::uint32_t focusColour);
    // The image's face: a picture of its own (0: the skin under it) and its lit picture.
    void setImageFace(int id, int picture, int hoverPicture);
    // A caption drawn on the skin in the colour (0xRRGGBB), as wide as its text, in the heading's
    // or the captions' face.
    void addCaption(int id, const std::string& text, bool heading, std::uint32_t colour,
                    int leftTwips, int topTwips, int heightTwips);
    void addList(int id, const std::string& name, const TwipsPlace& place,
                 const std::vector<ListColumn>& columns);
    // A grey text over the list, in the heading's face, shown while the list is empty.
    void addPlaceholder(int id, const TwipsPlace& place);
    void addDropDown(int id, const std::string& name, const TwipsPlace& place);
    void addEdit(int id, const std::string& name, const TwipsPlace& place, bool readOnly);
    void addButton(int id, const std::string& text, const TwipsPlace& place);
    // The progress bar: the skin under it, the band of its share and its text on it.
    void addBar(int id, const std::string& name, const std::string& text, const TwipsPlace& place);
    // The keys ("Ctrl+Shift+O", "F1", "Del") and the numbers their presses click.
    void setKeys(const std::vector<std::pair<std::string, int>>& keys);

    // ---- What the controls show ----

    void setText(int id, const std::string& text);
    // A path, shown with the system's separators.
    void setPathText(int id, const std::string& path);
    std::string text(int id) const;
    void setAccessibleName(int id, const std::string& name);
    void enable(int id, bool enabled);
    void setVisible(int id, bool visible);
    void repaint(int id);
    void addItems(int id, const std::vector<std::string_view>& items);
    int selection(int id) const;
    // Selects the entry when the box has it (-1: none).
    void select(int id, int index);
    void setRowCount(int count);
    // The list's selected row, or -1.
    int selectedRow() const;
    // The share of the bar's band: part of whole.
    void setBarShare(int part, int whole);
    // Whether the text fits the place's width in the bar's face.
    bool textFits(const std::string& text, const TwipsPlace& place) const;

    // ---- Timers, menus and closing ----

    void startTimer(int id, int milliseconds);
    void stopTimer(int id);
    // A menu of the entries (number, text) under the control.
    void popUpMenu(int belowId, const std::vector<std::pair<int, std::string>>& entries);
    // A menu of the entries where the list's menu was last asked for: at the mouse, or on the
    // selected row for a key.
    void popUpListMenu(const std::vector<std::pair<int, std::string>>& entries);
    // Closes the window as its close box does.
    void close();

private:
    class Native;
    std::unique_ptr<Native> native_;
};

} // namespace sonvark::platform::win32

/*
 * Builds and runs the program's main window: a skinned window whose controls are placed in twips
 * on a background picture and placed again whenever the screen's density changes. SkinWindow
 * forwards each call to its Native object, which owns the window, fonts, brush, accelerator table,
 * decoded pictures and the records of its controls. Native's window procedure turns system
 * messages into SkinWindowEvents calls: clicks, selections, timers, dropped files, the list's menu
 * and closing. It also paints the owner-drawn images, captions and bar itself. create comes first,
 * then the controls and keys, then show and runMessageLoop; the list's rows are fetched on demand
 * through cellText.
 */
#include "platform/win32/gui/SkinWindow.h"

#include "platform/win32/WideText.h"
#include "platform/win32/gui/SkinPicture.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace sonvark::platform::win32 {

namespace {

// The window class is registered under this name, and the main window is created from it.
constexpr const wchar_t* kWindowClass = L"SonvarkMainWindow";
// 15 twips make one pixel at 96 dots per inch, so dividing a place in twips by 15 gives a pixel of
// the background picture at its own size.
constexpr int kTwipsPerSkinPixel = 15;

// Turns 0x00RRGGBB into the system's COLORREF: 0x00112233 becomes RGB(0x11, 0x22, 0x33).
COLORREF fromRgb(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

RECT rectOf(const TwipsPlace& place) {
    return {place.left, place.top, place.right, place.bottom};
}

// Gives the control the name a screen reader says, through the system's accessibility
// annotations; the control's label before it in the tab order names it too.
void nameForScreenReaders(HWND control, const std::string& name) {
    // When the service cannot be created, the control is left without the annotation.
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    const std::wstring text = wide(name);
    // The name is set on the control's own client object.
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, text.c_str());
    services->Release();
}

// A key of the key table ("Ctrl+Shift+O", "F1") as an accelerator.
bool readKey(const std::string& keys, ACCEL& accel) {
    std::string text = keys;
    accel.fVirt = FVIRTKEY;
    // The modifiers may come in any order; each prefix found is removed until none is left, so
    // "Shift+Ctrl+O" leaves "O" with both flags set.
    for (;;) {
        if (text.rfind("Ctrl+", 0) == 0) {
            accel.fVirt |= FCONTROL;
            text.erase(0, 5);
        } else if (text.rfind("Shift+", 0) == 0) {
            accel.fVirt |= FSHIFT;
            text.erase(0, 6);
        } else if (text.rfind("Alt+", 0) == 0) {
            accel.fVirt |= FALT;
            text.erase(0, 4);
        } else {
            break;
        }
    }
    // A single capital letter is its own virtual-key code; "F5" becomes VK_F1 + 4.
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        accel.key = static_cast<WORD>(text[0]);
    } else if (text.size() >= 2 && text[0] == 'F') {
        accel.key = static_cast<WORD>(VK_F1 + std::stoi(text.substr(1)) - 1);
    } else if (text == "Return" || text == "Enter") {
        accel.key = VK_RETURN;
    } else if (text == "Del") {
        accel.key = VK_DELETE;
    } else {
        // Any other text is not a key this reader knows; setKeys leaves it out of the table.
        return false;
    }
    return true;
}

// The density of the window's screen: the window's own where the system tells it (Windows 10
// and later), otherwise the system's.
UINT screenDpi(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // The function is looked up by name once, so the program still runs where user32 does not have
    // it.
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (window != nullptr && dpiForWindow != nullptr) {
        if (const UINT dpi = dpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    // Falls back to the horizontal density of the screen's device context.
    HDC screen = GetDC(nullptr);
    const UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::wstring windowText(HWND control) {
    // Room for the text and its terminating zero, then cut to the characters actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

// Holds everything behind SkinWindow: the window, its density, fonts, the controls with their
// places in twips, the images, captions, list state and timers. Its window procedure is where the
// window's system messages are handled.
class SkinWindow::Native {
public:
    // Chooses which font a control gets when made, and again after a change of density.
    enum class Face { Normal, Heading, Caption };

    // A control with its place in twips and its face, for a change of density.
    struct Placed {
        HWND control;
        RECT twips;
        Face face;
    };

    // skinPart is in the background picture's own pixels; picture 0 means the skin itself shows,
    // and hover is the resource number of the lit picture.
    struct Image {
        RECT skinPart;
        int picture = 0;
        int hover = 0;
        std::uint32_t focusColour = 0;
    };

    // heading picks the heading font over the caption font; colour is 0x00RRGGBB.
    struct Caption {
        bool heading = false;
        std::uint32_t colour = 0;
    };

    explicit Native(SkinWindowEvents& events) : events_(events) {}

    // Frees the fonts, brush and accelerator table that this object made.
    ~Native() {
        for (HFONT font : {font_, headingFont_, captionFont_, barFont_}) {
            if (font != nullptr) {
                DeleteObject(font);
            }
        }
        if (listBrush_ != nullptr) {
            DeleteObject(listBrush_);
        }
        if (accelerators_ != nullptr) {
            DestroyAcceleratorTable(accelerators_);
        }
    }

    // Skin pixels to screen pixels: 100 at 144 dots per inch become 150.
    int scaled(int skinPixels) const { return MulDiv(skinPixels, static_cast<int>(dpi_), 96); }

    // As designed, a place in twips becomes pixels at the screen's density: 15 twips a pixel at
    // 96 dots per inch, so that every control lies on its pixel of the background picture.
    RECT pixels(const RECT& twips) const {
        const int dpi = static_cast<int>(dpi_);
        // For example, 1500 twips are 100 pixels at 96 dots per inch and 150 at 144.
        return {MulDiv(twips.left, dpi, 1440), MulDiv(twips.top, dpi, 1440),
                MulDiv(twips.right, dpi, 1440), MulDiv(twips.bottom, dpi, 1440)};
    }

    // Each resource is decoded on first use and kept; nodes of a std::map do not move, so the
    // returned reference stays valid while Native lives.
    const SkinPicture& picture(int resource) {
        auto found = pictures_.find(resource);
        if (found == pictures_.end()) {
            found = pictures_.emplace(resource, SkinPicture(resource)).first;
        }
        return found->second;
    }

    HWND control(int id) const { return GetDlgItem(window_, id); }

    // Registers the class, decodes the background and the icon, and creates the window so that its
    // client area matches the skin at the screen's density. It then makes the window layered with
    // the key colour see-through and makes the fonts and the placeholder's brush; false when the
    // window cannot be made.
    bool create(const SkinLook& look) {
        look_ = look;
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        // The background is decoded before the window exists, so it is ready for the first
        // painting.
        background_ = SkinPicture(look.backgroundPicture);
        // This picture lives only long enough to make the class's icon.
        const SkinPicture icon(look.iconPicture);
        windowClass.hIcon = icon.makeIcon();
        RegisterClassExW(&windowClass);

        // The system's density is used until the window exists and can report its own.
        dpi_ = screenDpi(nullptr);

        const DWORD style =
            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
        const DWORD exStyle = WS_EX_LAYERED | WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT;
        // The skin's size in pixels is grown by the frame and caption, so that the client area,
        // not the outer window, matches the skin.
        RECT outer = pixels({0, 0, look.widthTwips, look.heightTwips});
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        const std::wstring caption = wide(look.caption);
        // this goes in as the creation parameter, which the window procedure stores on
        // WM_NCCREATE.
        window_ = CreateWindowExW(exStyle, kWindowClass, caption.c_str(), style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, instance, this);
        if (window_ == nullptr) {
            return false;
        }
        // Made on a screen of another density than the system's, the window takes that screen's.
        if (const UINT own = screenDpi(window_); own != dpi_) {
            dpi_ = own;
            outer = pixels({0, 0, look.widthTwips, look.heightTwips});
            AdjustWindowRectEx(&outer, style, FALSE, exStyle);
            SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                         SWP_NOMOVE | SWP_NOZORDER);
        }
        // The skin's key colour is see-through, as the old window's shape was.
        SetLayeredWindowAttributes(window_, fromRgb(look.colourKey), 0, LWA_COLORKEY);
        // The fonts are made once the final density is known.
        makeFonts();
        // The brush paints the placeholder's background in the window colour of the list.
        listBrush_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        return true;
    }

    void show() {
        // Centred on the screen that holds the mouse.
        RECT placed{};
        // The window keeps its size and is centred on the work area of the monitor under the
        // mouse, or the primary monitor when none holds it.
        GetWindowRect(window_, &placed);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        POINT pointer{};
        GetCursorPos(&pointer);
        GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcWork;
        // For example, a window 400 wide in a work area 1920 wide starting at 0 goes to x 760.
        SetWindowPos(window_, nullptr,
                     area.left + (area.right - area.left - (placed.right - placed.left)) / 2,
                     area.top + (area.bottom - area.top - (placed.bottom - placed.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        // SW_SHOWDEFAULT follows the way the program was started.
        ShowWindow(window_, SW_SHOWDEFAULT);
        UpdateWindow(window_);
    }

    int runMessageLoop() {
        MSG message{};
        // GetMessageW returns 0 on WM_QUIT and -1 on an error; either ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Keys of the commands first, then Tab between the controls.
            if (TranslateAcceleratorW(window_, accelerators_, &message) ||
                IsDialogMessageW(window_, &message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The exit code is the wParam of WM_QUIT, which is 0 when it comes from WM_DESTROY's
        // PostQuitMessage.
        return static_cast<int>(message.wParam);
    }

    HWND makeControl(const wchar_t* kind, const std::wstring& text, DWORD style, const RECT& twips,
                     int id, const std::string* accessibleName, DWORD exStyle = 0,
                     Face face = Face::Normal) {
        // The control is made at its twip place converted to pixels; its id goes in the menu
        // parameter, as child windows take it.
        const RECT place = pixels(twips);
        HWND made = CreateWindowExW(
            exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
            place.left, place.top, place.right - place.left, place.bottom - place.top, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        // Each control gets the font of its face, and placed_ records it so applyDpi can place it
        // and give it a font again.
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(face)), TRUE);
        placed_.push_back({made, twips, face});
        if (accessibleName != nullptr) {
            // Only controls given a name get the annotation; buttons and captions pass none and
            // are read by their text.
            nameForScreenReaders(made, *accessibleName);
        }
        return made;
    }

    HFONT fontOf(Face face) const {
        switch (face) {
        case Face::Heading:
            return headingFont_;
        case Face::Caption:
            return captionFont_;
        case Face::Normal:
            break;
        }
        return font_;
    }

    // The window's faces at the screen's density.
    void makeFonts() {
        // The old fonts are deleted before new ones replace them.
        for (HFONT font : {font_, headingFont_, captionFont_, barFont_}) {
            if (font != nullptr) {
                DeleteObject(font);
            }
        }
        const auto face = [this](int pixels, int weight) {
            // A negative height asks for the character height: 12 skin pixels at 144 dots per inch
            // become -18.
            return CreateFontW(-scaled(pixels), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Tahoma");
        };
        font_ = face(12, FW_NORMAL);
        headingFont_ = face(look_.headingPixels, FW_BOLD);
        captionFont_ = face(look_.captionPixels, FW_NORMAL);
        barFont_ = face(10, FW_BOLD);
    }

    // The window moved to a screen of another density: every control goes back onto its pixel
    // of the background picture at the new density, in faces of the new size.
    void applyDpi(UINT dpi, const RECT& suggested) {
        dpi_ = dpi;
        // The fonts are remade before the loop, so each control gets one of the new size.
        makeFonts();
        for (const Placed& entry : placed_) {
            const RECT place = pixels(entry.twips);
            SetWindowPos(entry.control, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
            // FALSE asks for no redraw per control; the whole window is invalidated at the end.
            SendMessageW(entry.control, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(entry.face)),
                         FALSE);
        }
        // The list's columns have widths in twips too and are sized again at the new density.
        if (list_ != nullptr) {
            sizeColumns();
        }
        // The window takes the rectangle the system suggests for the new density.
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window_, nullptr, TRUE);
    }

    // The columns with a width take it at the screen's density; the last one without takes the
    // rest of the list's width, so that no scroll bar is needed while names fit.
    void sizeColumns() {
        for (size_t i = 0; i < columns_.size(); ++i) {
            // A width in twips becomes pixels: 1440 twips at 144 dots per inch become 144 pixels;
            // a width of 0 fits contents and header.
            ListView_SetColumnWidth(
                list_, static_cast<int>(i),
                columns_[i].widthTwips != 0
                    ? MulDiv(columns_[i].widthTwips, static_cast<int>(dpi_), 1440)
                    : LVSCW_AUTOSIZE_USEHEADER);
        }
    }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
        // WM_NCCREATE is among the first messages a window gets; the Native pointer from
        // CreateWindowExW is stored here, and window_ is set this early so handle can use it for
        // the creation messages that follow.
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* self = static_cast<Native*>(creation->lpCreateParams);
            self->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages before WM_NCCREATE find nothing stored and get the default handling.
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return self->handle(message, wParam, lParam);
    }

    // The images light up under the mouse: each tells the window as the mouse comes and goes.
    static LRESULT CALLBACK imageProcedure(HWND image, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR selfData) {
        (void)id;
        auto* self = reinterpret_cast<Native*>(selfData);
        // On the first move over a new image, the previous hot image repaints unlit and the new
        // one lit; TrackMouseEvent asks for the WM_MOUSELEAVE, since each request covers one
        // leave.
        if (message == WM_MOUSEMOVE && self->hot_ != image) {
            const HWND previous = std::exchange(self->hot_, image);
            if (previous != nullptr) {
                InvalidateRect(previous, nullptr, FALSE);
            }
            InvalidateRect(image, nullptr, FALSE);
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, image, 0};
            TrackMouseEvent(&track);
        } else if (message == WM_MOUSELEAVE && self->hot_ == image) {
            self->hot_ = nullptr;
            InvalidateRect(image, nullptr, FALSE);
        }
        // Every message still goes on to the button's own handling.
        return DefSubclassProc(image, message, wParam, lParam);
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_ERASEBKGND:
            // The background is painted while erasing, and 1 says it is done; WM_PAINT then only
            // validates, since the controls paint themselves.
            paintBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window_, &paint);
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_NCHITTEST: {
            // The skin drags the window, as the title bar does.
            const LRESULT hit = DefWindowProcW(window_, message, wParam, lParam);
            // Only clicks on the skin itself become a drag; the frame and its buttons keep their
            // own hit results.
            return hit == HTCLIENT ? HTCAPTION : hit;
        }
        case WM_CTLCOLORSTATIC: {
            const auto label = reinterpret_cast<HWND>(lParam);
            const auto target = reinterpret_cast<HDC>(wParam);
            // Only the placeholder is coloured here: grey text on the window colour, over the
            // brush made in create.
            if (label == placeholder_) {
                SetTextColor(target, RGB(128, 128, 128));
                SetBkColor(target, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(listBrush_);
            }
            break;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The owner-drawn controls are told apart by handle: the bar, a caption, otherwise an
            // image.
            if (item.hwndItem == bar_) {
                drawBar(item);
            } else if (captions_.count(item.hwndItem) != 0) {
                drawCaption(item);
            } else {
                drawImage(item);
            }
            return TRUE;
        }
        case WM_NOTIFY: {
            auto& header = *reinterpret_cast<NMHDR*>(lParam);
            if (header.hwndFrom == list_) {
                listNotification(header);
            }
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            // A menu entry or a key has no control; a control tells its click or its new
            // selection.
            if (lParam == 0 || code == BN_CLICKED) {
                events_.clicked(id);
            } else if (code == CBN_SELCHANGE) {
                events_.selectionChanged(id);
            }
            return 0;
        }
        case WM_TIMER:
            events_.timerFired(static_cast<int>(wParam));
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == list_) {
                listMenu(lParam);
                return 0;
            }
            break;
        case WM_DPICHANGED:
            // The new density is in HIWORD(wParam), and lParam points to the window rectangle the
            // system suggests.
            applyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DROPFILES:
            dropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CLOSE:
            // The timers stop before closing is reported and the window destroyed, so no WM_TIMER
            // reaches the events afterwards.
            for (const int timer : timers_) {
                KillTimer(window_, static_cast<UINT_PTR>(timer));
            }
            timers_.clear();
            events_.closing();
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            // Destroying the main window ends the message loop.
            PostQuitMessage(0);
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }

    void paintBackground(HDC target) {
        RECT client{};
        GetClientRect(window_, &client);
        // Without a background picture the client area takes the button-face colour.
        if (background_.empty()) {
            FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
            return;
        }
        // The picture at its own pixels, as the Qt window draws it: the client area shows its
        // top left part.
        const RECT place{0, 0, scaled(background_.width()), scaled(background_.height())};
        background_.draw(target, place, background_.whole());
    }

    // An image shows the skin under it, its lit picture under the mouse, and a focus mark when
    // the keyboard is on it; an image with a picture of its own shows that instead of the skin.
    void drawImage(const DRAWITEMSTRUCT& item) {
        const auto found = images_.find(item.hwndItem);
        if (found == images_.end()) {
            return;
        }
        const Image& image = found->second;
        // A disabled image never shows as lit, even under the mouse.
        const bool hot = hot_ == item.hwndItem && (item.itemState & ODS_DISABLED) == 0;
        const RECT& area = item.rcItem;
        if (hot) {
            const SkinPicture& lit = picture(image.hover);
            // The lit picture is drawn at its own scaled size from the image's top left over the
            // skin part, so a smaller lit picture leaves the skin showing around it.
            background_.draw(item.hDC, area, image.skinPart);
            RECT litArea = area;
            litArea.right = area.left + scaled(lit.width());
            litArea.bottom = area.top + scaled(lit.height());
            lit.draw(item.hDC, litArea, lit.whole());
        } else if (image.picture != 0) {
            const SkinPicture& own = picture(image.picture);
            own.draw(item.hDC, area, own.whole());
        } else {
            background_.draw(item.hDC, area, image.skinPart);
        }
        // The dotted focus frame lies one pixel inside the image's edge, with a hollow brush so
        // the picture stays visible.
        if ((item.itemState & ODS_FOCUS) != 0) {
            HPEN pen = CreatePen(PS_DOT, 1, fromRgb(image.focusColour));
            HGDIOBJ previousPen = SelectObject(item.hDC, pen);
            HGDIOBJ previousBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
            Rectangle(item.hDC, area.left + 1, area.top + 1, area.right - 1, area.bottom - 1);
            SelectObject(item.hDC, previousBrush);
            SelectObject(item.hDC, previousPen);
            DeleteObject(pen);
        }
    }

    // A caption of the skin: the skin under it and its text in the skin's font and colour.
    void drawCaption(const DRAWITEMSTRUCT& item) {
        // Only labels recorded in captions_ reach this function, so the lookup finds an entry.
        const Caption& caption = captions_.at(item.hwndItem);
        const RECT& area = item.rcItem;
        RECT onWindow = area;
        // The label's rectangle in window pixels is taken back to picture pixels: at 144 dots per
        // inch a label at x 300 cuts the skin at x 200.
        MapWindowPoints(item.hwndItem, window_, reinterpret_cast<POINT*>(&onWindow), 2);
        const RECT skinPart{MulDiv(onWindow.left, 96, static_cast<int>(dpi_)),
                            MulDiv(onWindow.top, 96, static_cast<int>(dpi_)),
                            MulDiv(onWindow.right, 96, static_cast<int>(dpi_)),
                            MulDiv(onWindow.bottom, 96, static_cast<int>(dpi_))};
        background_.draw(item.hDC, area, skinPart);
        const std::wstring text = windowText(item.hwndItem);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, fromRgb(caption.colour));
        HGDIOBJ previous = SelectObject(item.hDC, caption.heading ? headingFont_ : captionFont_);
        RECT textArea = area;
        // The text sits at the bottom left of the label on one line, with "&" shown as it is.
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(item.hDC, previous);
    }

    // The bar: the skin under it, the band of the run's share, and the reading on it.
    void drawBar(const DRAWITEMSTRUCT& item) {
        const RECT& area = item.rcItem;
        // The skin part was fixed by addBar from the bar's place in twips.
        background_.draw(item.hDC, area, barSkinPart_);
        RECT band = area;
        // The band covers the share of the width: part 30 of 120 in a bar 200 pixels wide ends 50
        // pixels in; barWhole_ is kept at least 1, so the division cannot be by zero.
        band.right =
            area.left + static_cast<int>(std::lround(static_cast<double>(barPart_) *
                                                     (area.right - area.left) / barWhole_));
        // The band is a vertical gradient between the colours of its two corners.
        TRIVERTEX corners[2] = {{band.left, band.top, 0x9c00, 0xd400, 0xff00, 0},
                                {band.right, band.bottom, 0x1a00, 0x5f00, 0xb400, 0}};
        GRADIENT_RECT span{0, 1};
        GradientFill(item.hDC, corners, 2, &span, 1, GRADIENT_FILL_RECT_V);
        const std::wstring text = windowText(bar_);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, RGB(0x1c, 0x26, 0x34));
        HGDIOBJ previous = SelectObject(item.hDC, barFont_);
        RECT textArea = area;
        // The reading is centred on the bar in the bar's own bold font.
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(item.hDC, previous);
    }

    // The list asks for the text of the rows it shows.
    void listNotification(NMHDR& header) {
        if (header.code == LVN_GETDISPINFOW) {
            auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
            LVITEMW& item = info.item;
            // Requests not for text, or for a row or column beyond those known, are left
            // unanswered.
            if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || item.iItem >= rowCount_ ||
                item.iSubItem < 0 || item.iSubItem >= static_cast<int>(columns_.size())) {
                return;
            }
            const std::string cell = events_.cellText(item.iItem, item.iSubItem);
            // Path columns are shown with the system's backslashes, the others as plain text;
            // lstrcpynW cuts the text to the list's buffer.
            const std::wstring text =
                columns_[static_cast<size_t>(item.iSubItem)].paths ? shownPath(cell) : wide(cell);
            lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
        } else if (header.code == LVN_KEYDOWN) {
            const auto& key = reinterpret_cast<NMLVKEYDOWN&>(header);
            // Delete on the list goes to the events directly; it is not an accelerator command.
            if (key.wVKey == VK_DELETE) {
                events_.deleteKeyOnList();
            }
        }
    }

    // A right-click names the row under the mouse, which is selected; the menu key and
    // Shift+F10 (a point of -1, -1) name the selected row, and the menu goes onto it.
    void listMenu(LPARAM at) {
        int row = -1;
        POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        // The point (-1, -1) is the keyboard's request for the menu.
        if (point.x == -1 && point.y == -1) {
            row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
            RECT place{};
            if (row < 0 || !ListView_GetItemRect(list_, row, &place, LVIR_LABEL)) {
                return;
            }
            // The menu opens below the row's label, set in by half the row's height.
            point = {place.left + (place.bottom - place.top) / 2, place.bottom};
            ClientToScreen(list_, &point);
        } else {
            LVHITTESTINFO hit{};
            hit.pt = point;
            ScreenToClient(list_, &hit.pt);
            // A right-click away from any row shows no menu.
            row = ListView_HitTest(list_, &hit);
            if (row < 0) {
                return;
            }
            // The row is selected and focused first, so the menu applies to the row shown as
            // selected.
            ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        }
        // popUpListMenu opens the menu at this point.
        listMenuPoint_ = point;
        events_.menuAskedOnList(row);
    }

    void dropFiles(HDROP drop) {
        std::vector<std::string> dropped;
        // The first call gives the number of dropped files.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // Each name is measured first, then copied into room for it and its zero.
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            dropped.push_back(sonvarkPath(name));
        }
        // The drop is released before the events are told; the paths they get are already in
        // Sonvark's form.
        DragFinish(drop);
        events_.filesDropped(dropped);
    }

    // Receives every user action; being a reference, it must outlive this object.
    SkinWindowEvents& events_;
    // Where the list's menu was last asked for, on the screen.
    POINT listMenuPoint_{};
    SkinLook look_;
    // decoder_ comes before background_ and pictures_, so GDI+ is running before any picture is
    // decoded, and the pictures are destroyed before GDI+ shuts down.
    PictureDecoder decoder_;
    HWND window_ = nullptr;
    HACCEL accelerators_ = nullptr;
    // 96 until create reads the screen's density.
    UINT dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT headingFont_ = nullptr;
    HFONT captionFont_ = nullptr;
    HFONT barFont_ = nullptr;
    HBRUSH listBrush_ = nullptr;
    HWND list_ = nullptr;
    std::vector<ListColumn> columns_;
    // The count the list was last given; requests for rows beyond it are ignored.
    int rowCount_ = 0;
    HWND placeholder_ = nullptr;
    HWND bar_ = nullptr;
    RECT barSkinPart_{};
    int barPart_ = 0;
    // At least 1, as setBarShare keeps it, since drawBar divides by it.
    int barWhole_ = 1;
    // Every control made through makeControl, with the twips it is placed from.
    std::vector<Placed> placed_;
    std::map<HWND, Image> images_;
    std::map<HWND, Caption> captions_;
    // The image under the mouse, which shows its lit picture.
    HWND hot_ = nullptr;
    // The timers running, so WM_CLOSE can stop them all.
    std::set<int> timers_;

    SkinPicture background_;
    // Decoded pictures by resource number, filled by picture().
    std::map<int, SkinPicture> pictures_;
};

SkinWindow::SkinWindow(SkinWindowEvents& events) : native_(std::make_unique<Native>(events)) {}

SkinWindow::~SkinWindow() = default;

bool SkinWindow::create(const SkinLook& look) {
    return native_->create(look);
}

void SkinWindow::show() {
    native_->show();
}

WindowHandle SkinWindow::handle() const {
    // Null until create has made the window.
    return reinterpret_cast<WindowHandle>(native_->window_);
}

int SkinWindow::runMessageLoop() {
    return native_->runMessageLoop();
}

void SkinWindow::addImage(int id, const std::string& name, const TwipsPlace& place,
                          int hoverPicture, std::uint32_t focusColour) {
    // An image is an owner-drawn button, so it takes the focus by Tab and reports BN_CLICKED as a
    // click.
    HWND image = native_->makeControl(L"BUTTON", wide(name), BS_OWNERDRAW | WS_TABSTOP,
                                      rectOf(place), id, &name);
    // The subclass gives each image the mouse tracking of imageProcedure, with Native as its data.
    SetWindowSubclass(image, Native::imageProcedure, 1, reinterpret_cast<DWORD_PTR>(native_.get()));
    // The skin is cut where the image lies at 1x: its place rounded to whole pixels, as the
    // image itself is placed, so that the picture lines up with the background around it.
    const auto skinPixel = [](int twips) {
        // Rounds to the nearest skin pixel: 1507 twips give (1507 + 7) / 15 = 100, and 1508 give
        // 101.
        return (twips + kTwipsPerSkinPixel / 2) / kTwipsPerSkinPixel;
    };
    Native::Image& entry = native_->images_[image];
    entry.skinPart = {skinPixel(place.left), skinPixel(place.top), skinPixel(place.right),
                      skinPixel(place.bottom)};
    entry.hover = hoverPicture;
    entry.focusColour = focusColour;
    (void)native_->picture(hoverPicture);
}

void SkinWindow::setImageFace(int id, int picture, int hoverPicture) {
    const HWND image = native_->control(id);
    // The id must be that of an image made by addImage; std::map::at throws for any other control.
    Native::Image& entry = native_->images_.at(image);
    // A non-zero picture is shown in place of the skin part while the image is not lit.
    entry.picture = picture;
    entry.hover = hoverPicture;
    InvalidateRect(image, nullptr, FALSE);
}

// A caption of the skin, as a label just before its control: the eye reads it over the
// control, and a screen reader names the control by it.
void SkinWindow::addCaption(int id, const std::string& text, bool heading, std::uint32_t colour,
                            int leftTwips, int topTwips, int heightTwips) {
    Native& n = *native_;
    // As wide as its text, so that it never lies over the control beside it.
    const std::wstring wideText = wide(text);
    // The text is measured in the caption's own font on the window's device context.
    HDC screen = GetDC(n.window_);
    HGDIOBJ previous = SelectObject(screen, heading ? n.headingFont_ : n.captionFont_);
    SIZE extent{};
    GetTextExtentPoint32W(screen, wideText.c_str(), static_cast<int>(wideText.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(n.window_, screen);
    // Pixels back to twips, with 2 pixels spare: 98 pixels at 96 dots per inch give 1500 twips.
    const int width = MulDiv(extent.cx + 2, 1440, static_cast<int>(n.dpi_));
    const RECT place{leftTwips, topTwips, leftTwips + width, topTwips + heightTwips};
    // Made through makeControl like the other controls, so a change of density moves it and renews
    // its font.
    HWND label = n.makeControl(L"STATIC", wideText, SS_OWNERDRAW, place, id, nullptr, 0,
                               heading ? Native::Face::Heading : Native::Face::Caption);
    n.captions_[label] = {heading, colour};
}

void SkinWindow::addList(int id, const std::string& name, const TwipsPlace& place,
                         const std::vector<ListColumn>& columns) {
    Native& n = *native_;
    // LVS_OWNERDATA: the list keeps no rows of its own and asks for each cell through
    // LVN_GETDISPINFOW, up to the count setRowCount gives.
    n.list_ =
        n.makeControl(WC_LISTVIEWW, L"",
                      LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_TABSTOP,
                      rectOf(place), id, &name, WS_EX_CLIENTEDGE);
    // Double buffering stops the list from flickering as its rows are drawn again.
    ListView_SetExtendedListViewStyle(n.list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // The columns are kept for the cell requests and for sizeColumns after a change of density.
    n.columns_ = columns;
    // Each column is made as wide as the first, then sized.
    const int firstWidth =
        columns.empty() ? 0 : MulDiv(columns.front().widthTwips, static_cast<int>(n.dpi_), 1440);
    for (size_t i = 0; i < columns.size(); ++i) {
        std::wstring title = wide(columns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = firstWidth;
        column.pszText = title.data();
        ListView_InsertColumn(n.list_, static_cast<int>(i), &column);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        // Columns without a width are fitted to their contents and header at once.
        if (columns[i].widthTwips == 0) {
            ListView_SetColumnWidth(n.list_, static_cast<int>(i), LVSCW_AUTOSIZE_USEHEADER);
        }
    }
}

void SkinWindow::addPlaceholder(int id, const TwipsPlace& place) {
    Native& n = *native_;
    // The placeholder uses the heading font, its text centred both ways.
    n.placeholder_ = n.makeControl(L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE, rectOf(place), id,
                                   nullptr, 0, Native::Face::Heading);
    // Raised to the top of its siblings, so it is drawn over any control it overlaps.
    SetWindowPos(n.placeholder_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SkinWindow::addDropDown(int id, const std::string& name, const TwipsPlace& place) {
    // A drop-down list: only its entries can be chosen, and a new choice arrives as
    // selectionChanged.
    native_->makeControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                         rectOf(place), id, &name);
}

void SkinWindow::addEdit(int id, const std::string& name, const TwipsPlace& place, bool readOnly) {
    native_->makeControl(L"EDIT", L"",
                         ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER | (readOnly ? ES_READONLY : 0),
                         rectOf(place), id, &name);
}

void SkinWindow::addButton(int id, const std::string& text, const TwipsPlace& place) {
    native_->makeControl(L"BUTTON", wide(text), BS_PUSHBUTTON | WS_TABSTOP, rectOf(place), id,
                         nullptr);
}

void SkinWindow::addBar(int id, const std::string& name, const std::string& text,
                        const TwipsPlace& place) {
    Native& n = *native_;
    n.bar_ = n.makeControl(L"STATIC", wide(text), SS_OWNERDRAW, rectOf(place), id, &name);
    // The skin under the bar, its place cut down to whole pixels.
    n.barSkinPart_ = {place.left / kTwipsPerSkinPixel, place.top / kTwipsPerSkinPixel,
                      place.right / kTwipsPerSkinPixel, place.bottom / kTwipsPerSkinPixel};
}

void SkinWindow::setKeys(const std::vector<std::pair<std::string, int>>& keys) {
    std::vector<ACCEL> table;
    for (const auto& [text, id] : keys) {
        ACCEL accel{};
        // Keys the reader cannot read are left out of the table.
        if (readKey(text, accel)) {
            accel.cmd = static_cast<WORD>(id);
            table.push_back(accel);
        }
    }
    // A table set before is replaced, not added to.
    if (native_->accelerators_ != nullptr) {
        DestroyAcceleratorTable(native_->accelerators_);
    }
    // Takes effect at once: runMessageLoop reads accelerators_ for every message.
    native_->accelerators_ = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

void SkinWindow::setText(int id, const std::string& text) {
    SetWindowTextW(native_->control(id), wide(text).c_str());
}

void SkinWindow::setPathText(int id, const std::string& path) {
    // A path is shown with the system's backslashes.
    SetWindowTextW(native_->control(id), shownPath(path).c_str());
}

std::string SkinWindow::text(int id) const {
    return utf8(windowText(native_->control(id)));
}

void SkinWindow::setAccessibleName(int id, const std::string& name) {
    nameForScreenReaders(native_->control(id), name);
}

void SkinWindow::enable(int id, bool enabled) {
    EnableWindow(native_->control(id), enabled);
}

void SkinWindow::setVisible(int id, bool visible) {
    ShowWindow(native_->control(id), visible ? SW_SHOW : SW_HIDE);
}

void SkinWindow::repaint(int id) {
    // Redraws an owner-drawn control after its state has changed.
    InvalidateRect(native_->control(id), nullptr, FALSE);
}

void SkinWindow::addItems(int id, const std::vector<std::string_view>& items) {
    HWND box = native_->control(id);
    for (const std::string_view item : items) {
        const std::wstring text = wide(item);
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

int SkinWindow::selection(int id) const {
    return static_cast<int>(SendMessageW(native_->control(id), CB_GETCURSEL, 0, 0));
}

void SkinWindow::select(int id, int index) {
    HWND box = native_->control(id);
    // -1 clears the selection; indexes beyond the entries are ignored.
    if (index >= -1 && index < static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0))) {
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void SkinWindow::setRowCount(int count) {
    native_->rowCount_ = count;
    // LVSICF_NOSCROLL keeps the list's scroll position while the count changes.
    ListView_SetItemCountEx(native_->list_, count, LVSICF_NOSCROLL);
    // The visible rows are invalidated, so they ask again for their text.
    InvalidateRect(native_->list_, nullptr, FALSE);
}

int SkinWindow::selectedRow() const {
    // -1 when no row is selected.
    return ListView_GetNextItem(native_->list_, -1, LVNI_SELECTED);
}

void SkinWindow::setBarShare(int part, int whole) {
    native_->barPart_ = part;
    // A whole of 0 or less becomes 1, so drawBar never divides by zero.
    native_->barWhole_ = std::max(1, whole);
    InvalidateRect(native_->bar_, nullptr, FALSE);
}

bool SkinWindow::textFits(const std::string& text, const TwipsPlace& place) const {
    const Native& n = *native_;
    // The text is measured in the bar's font on the bar's own device context.
    HDC target = GetDC(n.bar_);
    HGDIOBJ previous = SelectObject(target, n.barFont_);
    const std::wstring wideText = wide(text);
    SIZE size{};
    GetTextExtentPoint32W(target, wideText.c_str(), static_cast<int>(wideText.size()), &size);
    SelectObject(target, previous);
    ReleaseDC(n.bar_, target);
    // The place is converted at the current density, so the same text may fit on one screen and
    // not on another.
    const RECT shown = n.pixels(rectOf(place));
    return size.cx <= shown.right - shown.left;
}

void SkinWindow::startTimer(int id, int milliseconds) {
    // Recorded so WM_CLOSE can stop it.
    native_->timers_.insert(id);
    SetTimer(native_->window_, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), nullptr);
}

void SkinWindow::stopTimer(int id) {
    native_->timers_.erase(id);
    KillTimer(native_->window_, static_cast<UINT_PTR>(id));
}

namespace {

// A menu of the entries (number, text) at the point of the screen; the chosen entry comes to the
// window as a command.
void popUpMenuAt(HWND window, const std::vector<std::pair<int, std::string>>& entries, POINT at) {
    HMENU menu = CreatePopupMenu();
    for (const auto& [id, text] : entries) {
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), wide(text).c_str());
    }
    // Returns once the user chooses or dismisses the menu; a chosen entry comes to the window as
    // WM_COMMAND with lParam 0, which handle reports as a click.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window, nullptr);
    DestroyMenu(menu);
}

} // namespace

void SkinWindow::popUpMenu(int belowId, const std::vector<std::pair<int, std::string>>& entries) {
    RECT below{};
    GetWindowRect(native_->control(belowId), &below);
    // The menu opens at the control's bottom left, in screen coordinates.
    popUpMenuAt(native_->window_, entries, {below.left, below.bottom});
}

void SkinWindow::popUpListMenu(const std::vector<std::pair<int, std::string>>& entries) {
    // Opens at the point the last request for the list's menu found.
    popUpMenuAt(native_->window_, entries, native_->listMenuPoint_);
}

void SkinWindow::close() {
    // Posted, so the window closes after the current message through WM_CLOSE, which stops the
    // timers and tells the events first.
    PostMessageW(native_->window_, WM_CLOSE, 0, 0);
}

} // namespace sonvark::platform::win32

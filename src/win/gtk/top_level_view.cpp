/*
 * Mirrors one top-level model window as a GTK window and carries the operator's input on it back
 * to the model. The constructor builds window, input shield (an event box) and a GtkFixed holding
 * one ControlView per supported child; Apply and ControlChanged then follow the model's changes,
 * while the signal handlers hand clicks, keys, focus moves, closes and iconify requests to the
 * model through DeliverToModel. focusWidgets_ maps GTK widgets back to control handles, so that a
 * focus move GTK makes on its own can be reported. Work done inside a MirrorScope is the view
 * copying the model, and OnSetFocus ignores it. The window is placed once, at its first show, and
 * again at its map when its frame had to be guessed.
 */
#include "win/gtk/top_level_view.h"

#include "win/gtk/control_factory.h"
#include "win/gtk/dialog_font.h"
#include "win/gtk/holder_input.h"
#include "win/gtk/icon_pixbuf.h"
#include "win/gtk/key_routing.h"
#include "win/gtk/label_text.h"
#include "win/gtk/mirror_scope.h"
#include "win/gtk/model_input.h"
#include "win/gtk/view_registry.h"
#include "win/gtk/window_manager_hints.h"
#include "win/gtk/window_placement.h"
#include "win/input.h"
#include "win/window_api.h"

namespace win::gtk {

TopLevelView::TopLevelView(HWND handle, const Window& model)
    : handle_(handle),
      base_(MeasureBaseUnits(model.Font())),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      inputShield_(gtk_event_box_new()),
      fixed_(gtk_fixed_new()),
      systemMenu_(handle) {
    // The view's own reference keeps window_ a valid pointer until the destructor has destroyed it
    // and drops the reference last.
    g_object_ref(window_);
    RegisterTopLevelView(handle_, this);

    GtkWindow* window = Gtk();
    gtk_window_set_resizable(window, FALSE);
    // Null when the model has no owner or the owner has no top-level view; SetOwnerHints then gets
    // no parent window.
    TopLevelView* owner = FindTopLevelView(model.Owner());
    SetOwnerHints(window, owner != nullptr ? owner->Gtk() : nullptr, model);
    gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_STRUCTURE_MASK);

    // Only the size is mapped, from the origin: a rect {10, 20, 210, 120} in dialog units becomes
    // a 200 by 100 unit client area, converted with this window's base units.
    const RECT rect = model.RectDialogUnits();
    const RECT client =
        MapDialogRect(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, base_);
    gtk_widget_set_size_request(fixed_, client.right, client.bottom);
    // A window that the model disables (the owner of an open modal dialog or box) takes no
    // input but keeps its look, as on Windows: instead of greying it out, the shield's input
    // window is raised above the controls and takes every click and scroll.
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(inputShield_), FALSE);
    // The shield needs these events to catch the clicks and scrolls that it takes from a disabled
    // window.
    gtk_widget_add_events(inputShield_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                            GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    gtk_container_add(GTK_CONTAINER(inputShield_), fixed_);
    gtk_container_add(GTK_CONTAINER(window_), inputShield_);
    gtk_widget_show(fixed_);
    gtk_widget_show(inputShield_);

    // Group boxes first, so they are drawn below the controls they enclose.
    std::vector<HWND> children = model.Children();
    // The first pass adds only group boxes and the second everything else, so every child is added
    // once; children with no model are skipped.
    for (bool groupBoxes : {true, false}) {
        for (HWND child : children) {
            const Window* control = FindWindow(child);
            if (control == nullptr) {
                continue;
            }
            const bool groupBox =
                control->Class() == WindowClass::Button && control->Kind() == ButtonKind::GroupBox;
            if (groupBox == groupBoxes) {
                AddControl(child);
            }
        }
    }

    signals_.Connect(window_, "delete-event", Callback(&TopLevelView::OnDelete), this);
    signals_.Connect(window_, "key-press-event", Callback(&TopLevelView::OnKeyPress), this);
    signals_.Connect(window_, "key-release-event", Callback(&TopLevelView::OnKeyRelease), this);
    signals_.Connect(window_, "focus-in-event", Callback(&TopLevelView::OnFocusIn), this);
    signals_.Connect(window_, "focus-out-event", Callback(&TopLevelView::OnFocusOut), this);
    signals_.Connect(window_, "map-event", Callback(&TopLevelView::OnMap), this);
    signals_.Connect(window_, "button-press-event", Callback(&TopLevelView::OnButtonPress), this);
    signals_.Connect(window_, "window-state-event", Callback(&TopLevelView::OnWindowState), this);
    // set-focus is connected with an extra true flag, unlike the other signals.
    signals_.Connect(window_, "set-focus", Callback(&TopLevelView::OnSetFocus), this, true);
    signals_.Connect(window_, "move-focus", Callback(&TopLevelView::OnMoveFocus), this);
    signals_.Connect(fixed_, "draw", Callback(&TopLevelView::OnDrawBackground), this);

    // Focus set while the initial state is applied comes back as set-focus; the scope keeps
    // OnSetFocus from reporting it to the model.
    MirrorScope mirror;
    // Visible is not applied here: the window stays hidden until the model sends a Visible change,
    // which also places it.
    for (Change change : {Change::Text, Change::Enabled, Change::Icon, Change::Focus}) {
        Apply(model, change);
    }
    MirrorDefaultButton();
}

TopLevelView::~TopLevelView() {
    // Disconnected first: destroying the widgets below can emit signals whose handlers would reach
    // a view being torn down.
    signals_.DisconnectAll();
    // Each control is unregistered before its view goes, so a lookup by handle never finds a
    // destroyed view.
    for (auto& control : controls_) {
        UnregisterView(control->Handle());
    }
    controls_.clear();
    UnregisterView(handle_);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
}

// Nothing is added when the control has no model or CreateControlView has no view for its kind.
void TopLevelView::AddControl(HWND control) {
    const Window* model = FindWindow(control);
    if (model == nullptr) {
        return;
    }
    std::unique_ptr<ControlView> view = CreateControlView(control, *model);
    if (view == nullptr) {
        return;
    }
    PutControl(*view, *model);
    RegisterControlView(control, view.get());
    controls_.push_back(std::move(view));
}

void TopLevelView::PutControl(ControlView& view, const Window& control) {
    // The same base units as the window's client size, so controls line up with the dialog-unit
    // layout.
    view.Place(GTK_FIXED(fixed_), MapDialogRect(control.RectDialogUnits(), base_));
    view.KeepFocusOnArrowKeys();
    // Both widgets are recorded because ControlOfWidget walks up from whatever widget GTK focused,
    // which may be either one.
    focusWidgets_[view.Outer()] = view.Handle();
    focusWidgets_[view.FocusTarget()] = view.Handle();
    MirrorScope mirror;
    view.ApplyAll(control);
}

void TopLevelView::RemoveControl(HWND control) {
    for (auto it = controls_.begin(); it != controls_.end(); ++it) {
        if ((*it)->Handle() == control) {
            UnregisterView(control);
            focusWidgets_.erase((*it)->Outer());
            focusWidgets_.erase((*it)->FocusTarget());
            GtkWidget* outer = (*it)->Outer();
            // The extra reference keeps the outer widget alive across the view's destruction,
            // whatever that releases, so it can still be destroyed and detached from the GtkFixed.
            g_object_ref(outer);
            controls_.erase(it);
            gtk_widget_destroy(outer);
            g_object_unref(outer);
            return;
        }
    }
}

void TopLevelView::Apply(const Window& model, Change change) {
    switch (change) {
        case Change::Text:
            gtk_window_set_title(Gtk(), Utf8(model.Text()).c_str());
            break;
        case Change::Enabled:
            // The owner of a modal dialog or box takes no input meanwhile.
            gtk_event_box_set_above_child(GTK_EVENT_BOX(inputShield_), !model.Enabled());
            if (model.Enabled()) {
                // Re-enabling restores the default button and focus, which a disabled window does
                // not keep in step.
                MirrorDefaultButton();
                MirrorFocus();
            } else {
                keyboardMove_.End();  // the keys go to the window that disables it
            }
            break;
        case Change::Visible:
            if (model.Visible()) {
                // The frame follows from the hints, and the place from the frame.
                gtk_widget_realize(window_);
                SetFrameHints(Gtk(), model);
                Place(model);
                gtk_widget_show(window_);
                // Showing gives a window without a focus widget the first focusable one.
                MirrorFocus();
            } else {
                gtk_widget_hide(window_);
            }
            break;
        case Change::Focus:
            MirrorFocus();
            break;
        case Change::Icon:
            MirrorIcons(model);
            break;
        case Change::Placement:
            // Clearing placed_ lets Place run again under the new rule; a hidden window is placed
            // at its next show.
            placed_ = false;
            if (model.Visible()) {
                Place(model);
            }
            break;
        case Change::Iconic:
            // The resulting window-state event reaches OnWindowState, which sees that the model
            // already agrees and sends nothing.
            if (model.Iconic()) {
                gtk_window_iconify(Gtk());
            } else {
                gtk_window_deiconify(Gtk());
            }
            break;
        default:
            break;
    }
}

void TopLevelView::ControlChanged(Change change) {
    // Enabling or showing a control can change which button may be default and whether the model's
    // focus control can take GTK's focus.
    if (change == Change::Enabled || change == Change::Visible) {
        MirrorDefaultButton();
        MirrorFocus();
    }
}

// Where the model's placement rule says, when the window is first shown. Once: a window the
// operator moved stays where it is, unless the rule changes.
void TopLevelView::Place(const Window& model) {
    if (placed_) {
        return;
    }
    placed_ = true;
    const RECT rect = model.RectDialogUnits();
    const RECT position = MapDialogRect(rect, base_);
    // As in the constructor: only width and height, so the request carries the template position
    // and client size separately.
    const RECT client =
        MapDialogRect(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, base_);
    PlacementRequest request;
    request.rule = model.InitialPlacement();
    request.templatePosition = ScreenPoint{position.left, position.top};
    request.clientWidth = client.right;
    request.clientHeight = client.bottom;
    if (TopLevelView* owner = FindTopLevelView(model.Owner())) {
        const Window* ownerModel = FindWindow(model.Owner());
        request.owner = owner->Gtk();
        // An owner that is hidden or iconic is passed with ownerShown false, so the rule can leave
        // it aside.
        request.ownerShown =
            ownerModel != nullptr && ownerModel->Visible() && !ownerModel->Iconic();
    }
    // PlaceOnScreen returns false when it had no real frame size; OnMap then places the window
    // once more with the frame on the screen.
    frameGuessed_ = !PlaceOnScreen(Gtk(), request);
}

void TopLevelView::MirrorFocus() {
    MirrorScope mirror;
    const Window* model = FindWindow(handle_);
    const HWND focus = model != nullptr ? model->Focus() : nullptr;
    ControlView* view = focus != nullptr ? FindControlView(focus) : nullptr;
    GtkWidget* target = view != nullptr ? view->FocusTarget() : nullptr;
    // A focus control that cannot take focus, is insensitive or hidden, or has no view leaves the
    // GTK window with no focus widget at all.
    if (target == nullptr || !gtk_widget_get_can_focus(target) ||
        !gtk_widget_is_sensitive(target) || !gtk_widget_get_visible(view->Outer())) {
        gtk_window_set_focus(Gtk(), nullptr);
        return;
    }
    // Grabbing only on a difference avoids a needless set-focus emission.
    if (gtk_window_get_focus(Gtk()) != target) {
        gtk_widget_grab_focus(target);
    }
    if (const Window* control = FindWindow(focus)) {
        view->FocusMirrored(*control);
    }
}

void TopLevelView::MirrorDefaultButton() {
    // The first sensitive default button in creation order wins; with none, GTK's default widget
    // is left as it was.
    for (auto& view : controls_) {
        if (view->IsDefaultButton() && gtk_widget_is_sensitive(view->Outer())) {
            gtk_widget_grab_default(view->Outer());
            return;
        }
    }
}

void TopLevelView::MirrorIcons(const Window& model) {
    GList* icons = nullptr;
    // Big icon first, then small; an icon with no pixbuf is left out, and an empty list clears the
    // window's icons.
    for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
        if (GdkPixbuf* pixbuf = PixbufFromIcon(model.Icon(which))) {
            icons = g_list_append(icons, pixbuf);
        }
    }
    gtk_window_set_icon_list(Gtk(), icons);
    // Frees the list and the pixbuf references taken here; gtk_window_set_icon_list holds its own.
    g_list_free_full(icons, g_object_unref);
}

HWND TopLevelView::ControlOfWidget(GtkWidget* widget) const {
    // A label inside a button's outer widget resolves to that button; the walk stops at the
    // window, so widgets outside any control give null.
    for (; widget != nullptr && widget != window_; widget = gtk_widget_get_parent(widget)) {
        if (auto found = focusWidgets_.find(widget); found != focusWidgets_.end()) {
            return found->second;
        }
    }
    return nullptr;
}

gboolean TopLevelView::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // The model decides (SC_CLOSE); the window goes only when the model destroys it.
    const HWND handle = static_cast<TopLevelView*>(self)->Handle();
    DeliverToModel([&] { input::CloseBox(handle); });
    // TRUE stops GTK from destroying the window itself.
    return TRUE;
}

gboolean TopLevelView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* view = static_cast<TopLevelView*>(self);
    const HWND handle = view->Handle();
    const Window* model = FindWindow(handle);
    if (model == nullptr) {
        return FALSE;
    }
    // While a keyboard move runs it takes every key, before the enabled check and the model's
    // routing.
    if (view->keyboardMove_.Active()) {
        view->keyboardMove_.OnKey(event);
        return TRUE;
    }
    if (!model->Enabled()) {
        // No key reaches a disabled window's controls: it goes to the window that holds it.
        PassKeyToHolder(handle, event);
        return TRUE;
    }
    const Window* focus = FindWindow(model->Focus());
    // Group boxes are buttons by class but take no focus, so they do not count as a focused button
    // for routing.
    const bool focusOnButton = focus != nullptr && focus->Class() == WindowClass::Button &&
                               focus->Kind() != ButtonKind::GroupBox;
    const auto route =
        RouteKey(event->keyval, static_cast<GdkModifierType>(event->state), focusOnButton);
    if (!route) {
        // Keys RouteKey does not claim stay with GTK, which gives them to the focused widget.
        return FALSE;
    }
    if (route->target == KeyRoute::Target::SystemMenu) {
        if (model->HasSystemMenu()) {
            view->systemMenu_.PopUp(*model, view->fixed_, reinterpret_cast<GdkEvent*>(event),
                                    false);
        }
        return TRUE;
    }
    const input::Key key = route->key;
    DeliverToModel([&] { input::PressKey(handle, key); });
    return TRUE;
}

gboolean TopLevelView::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self) {
    const HWND handle = static_cast<TopLevelView*>(self)->Handle();
    const Window* model = FindWindow(handle);
    // Releases matter only for a disabled window, whose presses went to its holder; the holder
    // must see the release too.
    if (model == nullptr || model->Enabled()) {
        return FALSE;
    }
    PassKeyToHolder(handle, event);
    return TRUE;
}

gboolean TopLevelView::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
    const HWND handle = static_cast<TopLevelView*>(self)->Handle();
    const Window* model = FindWindow(handle);
    // Returns FALSE in every case, so GTK's own focus handling still runs.
    if (model != nullptr && !model->Enabled()) {
        BringHolderForward(handle);
    }
    return FALSE;
}

gboolean TopLevelView::OnMap(GtkWidget*, GdkEvent*, gpointer self) {
    auto* view = static_cast<TopLevelView*>(self);
    if (!view->frameGuessed_) {
        return FALSE;
    }
    // Cleared first, so a later map does not place the window again.
    view->frameGuessed_ = false;
    if (const Window* model = FindWindow(view->Handle())) {
        view->placed_ = false;
        view->Place(*model);
    }
    return FALSE;
}

gboolean TopLevelView::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<TopLevelView*>(self)->keyboardMove_.End();
    return FALSE;
}

gboolean TopLevelView::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* view = static_cast<TopLevelView*>(self);
    // Any click ends a keyboard move, as on Windows.
    view->keyboardMove_.End();
    // Double and triple clicks come as other event types and pass on to GTK.
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) {
        return FALSE;
    }
    const Window* model = FindWindow(view->Handle());
    if (model != nullptr && model->HasSystemMenu() && model->Enabled()) {
        view->systemMenu_.PopUp(*model, view->fixed_, reinterpret_cast<GdkEvent*>(event), true);
    }
    // A secondary click is consumed even when no menu opens, such as on a disabled window.
    return TRUE;
}

gboolean TopLevelView::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) == 0) {
        return FALSE;
    }
    const HWND handle = static_cast<TopLevelView*>(self)->Handle();
    const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    const Window* model = FindWindow(handle);
    // Our own iconify and deiconify come back here too; they agree with the model already.
    if (model != nullptr && model->Iconic() != iconified) {
        DeliverToModel(
            [&] { input::ChooseSystemMenuItem(handle, iconified ? SC_MINIMIZE : SC_RESTORE); });
    }
    return FALSE;
}

void TopLevelView::OnMoveFocus(GtkWindow* window, GtkDirectionType, gpointer) {
    // The arrow keys that no control took: a dialog moves its focus on Tab and Shift+Tab only
    // (the dialog manager's), never to whatever lies next to the control on the screen.
    g_signal_stop_emission_by_name(window, "move-focus");
}

void TopLevelView::OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer self) {
    // A null widget means GTK cleared its focus, which the model is not told of.
    if (MirrorScope::Active() || widget == nullptr) {
        return;
    }
    auto* view = static_cast<TopLevelView*>(self);
    const HWND handle = view->Handle();
    const HWND control = view->ControlOfWidget(widget);
    const Window* model = FindWindow(handle);
    if (control == nullptr || model == nullptr || model->Focus() == control) {
        return;
    }
    // A click moved GTK's focus: the model moves its own, or refuses and GTK follows it back.
    DeliverToModel([&] {
        input::SetFocus(control);
        if (TopLevelView* still = FindTopLevelView(handle)) {
            still->MirrorFocus();
        }
    });
}

gboolean TopLevelView::OnDrawBackground(GtkWidget*, cairo_t*, gpointer self) {
    // Windows paints the dialog, then its controls: the dialog's WM_PAINT handler runs first.
    const HWND handle = static_cast<TopLevelView*>(self)->Handle();
    DeliverToModel([&] { UpdateWindow(handle); });
    // FALSE lets GTK go on to draw the controls over what the model painted.
    return FALSE;
}

}  // namespace win::gtk

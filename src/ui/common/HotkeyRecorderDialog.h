#pragma once

#include "DialogFrame.h"

#include "model/Field.h"
#include "model/hotkey/Hotkey.h"

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

namespace quillet {

class HotkeyRecorder;
class RoundedSurface;

// The panel in which the user records a keyboard shortcut: the title, a card with the
// recorder, the hint and the buttons "Cancel" and "Confirm". Each combination the recorder
// reports replaces the recorded hotkey, except one whose key is Enter or numpad Enter.
// "Confirm" closes the dialog with the recorded hotkey (an invalid result when there is
// none), "Cancel" with an invalid result.
class HotkeyRecorderDialog : public DialogFrame {
public:
    explicit HotkeyRecorderDialog(QWidget *parent = nullptr);

    const Opt<Hotkey> &recordedHotkey() const { return m_recorded; }

    QLabel *titleLabel() const { return m_title; }
    RoundedSurface *recorderCard() const { return m_card; }
    HotkeyRecorder *recorder() const { return m_recorder; }
    QLabel *hintLabel() const { return m_hint; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    // The hint as rich text, "Confirm" in weight 700.
    static QString hintText();

private:
    void onRecorded(const Hotkey &hotkey);

    QLabel *m_title;
    RoundedSurface *m_card;
    HotkeyRecorder *m_recorder;
    QLabel *m_hint;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    Opt<Hotkey> m_recorded;
};

// Opens the recorder dialog over the window of `context` (or, without one, the window of
// the app's messenger) and answers the recorded hotkey; none when the dialog was
// cancelled or dismissed, when "Confirm" was pressed before anything was recorded, and
// when there is no window to open it in.
QCoro::Task<Opt<Hotkey>> showHotkeyRecorder(QWidget *context);

} // namespace quillet

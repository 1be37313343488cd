/*
 * Turns key events into hotkeys and draws them as key caps. A key press first meets event(), which
 * claims it before shortcuts and focus moves can, and then keyPressEvent, which either shows the
 * modifiers held so far or emits hotkeyRecorded. The recorder does not keep what it reports:
 * m_shown changes only through setShownHotkey, so the receiver of the signal has to hand the
 * hotkey back for it to appear. Whenever m_held is empty, the caps show m_shown.
 */
#include "HotkeyRecorder.h"

#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillet {

namespace {

// An empty result means that the key is no modifier by its Qt code, so its press may complete a
// combination.
std::optional<HotkeyModifier> modifierOfKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
        return HotkeyModifier::shift;
    case Qt::Key_Control:
        return HotkeyModifier::control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return HotkeyModifier::alt;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return HotkeyModifier::meta;
    default:
        return std::nullopt;
    }
}

const PhysicalKeyInfo *physicalKeyOf(const QKeyEvent &event) {
    // On X11 the native scan code is the X keycode, which names the key's place.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (const PhysicalKeyInfo *key = physicalKeyByX11Keycode(event.nativeScanCode())) return key;
    // Reached on other platforms and for keycodes the table lacks. The keypad flag is passed along
    // because Qt gives a digit the same key code on the keypad and in the main block.
    return physicalKeyByQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
}

// A key's name as keyboards of the user's language print it on the cap ("Strg" in German).
QString shownKeyCap(const QString &cap) {
    // The macro only marks the texts for the translators; the lookup happens at the match below. A
    // cap that is not listed, such as a letter, is shown as it is.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("KeyCaps", "Ctrl"),      QT_TRANSLATE_NOOP("KeyCaps", "Shift"),
        QT_TRANSLATE_NOOP("KeyCaps", "Alt"),       QT_TRANSLATE_NOOP("KeyCaps", "Caps Lock"),
        QT_TRANSLATE_NOOP("KeyCaps", "Super"),     QT_TRANSLATE_NOOP("KeyCaps", "Del"),
        QT_TRANSLATE_NOOP("KeyCaps", "Ins"),       QT_TRANSLATE_NOOP("KeyCaps", "Home"),
        QT_TRANSLATE_NOOP("KeyCaps", "End"),       QT_TRANSLATE_NOOP("KeyCaps", "PgUp"),
        QT_TRANSLATE_NOOP("KeyCaps", "PgDn"),      QT_TRANSLATE_NOOP("KeyCaps", "Esc"),
        QT_TRANSLATE_NOOP("KeyCaps", "Enter"),     QT_TRANSLATE_NOOP("KeyCaps", "Space"),
        QT_TRANSLATE_NOOP("KeyCaps", "Backspace"), QT_TRANSLATE_NOOP("KeyCaps", "Tab"),
        QT_TRANSLATE_NOOP("KeyCaps", "PrtSc"),     QT_TRANSLATE_NOOP("KeyCaps", "ScrLk"),
        QT_TRANSLATE_NOOP("KeyCaps", "Pause"),     QT_TRANSLATE_NOOP("KeyCaps", "Num Lock"),
        QT_TRANSLATE_NOOP("KeyCaps", "Menu"),      QT_TRANSLATE_NOOP("KeyCaps", "Num Enter"),
    };
    for (const char *name : names)
        if (cap == QLatin1String(name)) return QCoreApplication::translate("KeyCaps", name);
    return cap;
}

} // namespace

KeyCapsView::KeyCapsView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("keyCaps"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void KeyCapsView::setKeys(const QStringList &keys) {
    QStringList shown;
    for (const QString &key : keys) shown << shownKeyCap(key);
    // m_keys holds the translated texts, so the comparison is made with those, and keys() returns
    // what is drawn, not the names passed in.
    if (shown == m_keys) return;
    m_keys = shown;
    // The size hint follows the caps, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void KeyCapsView::setHotkey(const Opt<Hotkey> &hotkey) { setKeys(hotkey ? hotkeyKeyCaps(*hotkey) : QStringList()); }

int KeyCapsView::capWidth(const QString &key) const {
    // A cap is at least as wide as it is high: a text 9 wide needs 29 and gets 30, one 25 wide
    // gets 45.
    return std::max(kCapHeight, fontMetrics().horizontalAdvance(key) + 2 * kCapPadding);
}

QSize KeyCapsView::sizeHint() const {
    int width = 0;
    for (const QString &key : m_keys) width += capWidth(key);
    if (m_keys.size() > 1) width += kCapGap * int(m_keys.size() - 1);
    // The 2 extra pixels hold the darker edge that paintEvent draws below the face.
    return QSize(width, kCapHeight + 2);
}

void KeyCapsView::paintEvent(QPaintEvent *) {
    if (m_keys.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize total = sizeHint();
    qreal x = (width() - total.width()) / 2.0;
    // Centres the cap together with its lower edge: in a height of 32 the face starts at 0 and the
    // edge ends at the bottom.
    const qreal y = (height() - kCapHeight) / 2.0 - 1;
    const QColor face = palette().color(QPalette::Base);
    const QColor edge = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::Text);
    for (const QString &key : m_keys) {
        const qreal w = capWidth(key);
        // The half-pixel inset lets the 1-pixel outline fall on whole pixels instead of blurring
        // over two.
        const QRectF cap(x + 0.5, y + 0.5, w - 1, kCapHeight - 1);
        // A raised cap: a darker lower edge under the face.
        painter.setPen(Qt::NoPen);
        painter.setBrush(edge);
        painter.drawRoundedRect(cap.translated(0, 2), kCapRadius, kCapRadius);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(face);
        painter.drawRoundedRect(cap, kCapRadius, kCapRadius);
        painter.setPen(text);
        painter.drawText(cap, Qt::AlignCenter, key);
        x += w + kCapGap;
    }
}

HotkeyRecorder::HotkeyRecorder(QWidget *parent) : QWidget(parent), m_caps(new KeyCapsView(this)) {
    setObjectName(QStringLiteral("hotkeyRecorder"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_caps, 0, Qt::AlignCenter);
}

void HotkeyRecorder::setShownHotkey(const Opt<Hotkey> &hotkey) {
    m_shown = hotkey;
    // While modifiers are held their caps stay on show; showHeld brings up the new hotkey once
    // they are released.
    if (m_held.isEmpty()) m_caps->setHotkey(m_shown);
}

QStringList HotkeyRecorder::shownKeyCaps() const { return m_caps->keys(); }

bool HotkeyRecorder::isLeftAlone(const QKeyEvent &event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Escape && mods == Qt::NoModifier) return true;
    if (event.key() == Qt::Key_Tab && mods == Qt::NoModifier) return true;
    // Qt reports Shift+Tab as a key of its own, Backtab.
    if (event.key() == Qt::Key_Backtab && (mods == Qt::ShiftModifier || mods == Qt::NoModifier)) return true;
    return false;
}

bool HotkeyRecorder::event(QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Application shortcuts do not fire while a hotkey is typed here.
        if (!isLeftAlone(*static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt deliver the keys as an ordinary key press instead of
            // firing the shortcut.
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab with modifiers is a combination like any other, not a focus move.
        if (!isLeftAlone(*key)) {
            // Called directly because QWidget::event would use some Tab presses to move the focus
            // before keyPressEvent saw them.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void HotkeyRecorder::showHeld(const QList<HotkeyModifier> &held) {
    m_held = normalizedModifiers(held);
    if (m_held.isEmpty()) {
        m_caps->setHotkey(m_shown);
        return;
    }
    QStringList caps;
    for (HotkeyModifier m : m_held) caps << hotkeyModifierLabel(m);
    m_caps->setKeys(caps);
}

void HotkeyRecorder::keyPressEvent(QKeyEvent *event) {
    if (isLeftAlone(*event)) {
        event->ignore();
        return;
    }
    event->accept();
    QList<HotkeyModifier> held = hotkeyModifiersFromQt(event->modifiers());
    if (const std::optional<HotkeyModifier> own = modifierOfKey(event->key())) {
        // The modifier flags of a modifier's own press may or may not include it.
        if (!held.contains(*own)) held << *own;
        showHeld(held);
        return;
    }
    if (event->isAutoRepeat()) return;
    const PhysicalKeyInfo *key = physicalKeyOf(*event);
    // A key can be a modifier by its place although the keyboard layout gives it another meaning,
    // so the usage code is checked as well. A key that neither lookup knows is dropped.
    if (!key || isModifierKey(key->usageCode)) return;
    // Must be emptied before the signal goes out: a slot that calls setShownHotkey changes the
    // caps only while nothing is held.
    m_held.clear();
    Hotkey hotkey{newHotkeyIdentifier(), PhysicalKey{key->usageCode}, held, HotkeyScope::system};
    m_caps->setHotkey(m_shown);
    Q_EMIT hotkeyRecorded(hotkey);
}

void HotkeyRecorder::keyReleaseEvent(QKeyEvent *event) {
    event->accept();
    // After a recording nothing counts as held, so letting go of Ctrl and Shift after Ctrl+Shift+A
    // leaves the caps alone.
    if (m_held.isEmpty()) return;
    QList<HotkeyModifier> held = hotkeyModifiersFromQt(event->modifiers());
    // The flags of a release may still include the key being released, so it is taken out by hand.
    if (const std::optional<HotkeyModifier> own = modifierOfKey(event->key())) held.removeAll(*own);
    showHeld(held);
}

void HotkeyRecorder::focusOutEvent(QFocusEvent *event) {
    // Once the focus is gone, the releases of held keys go elsewhere, and their caps would
    // otherwise stay.
    showHeld({});
    QWidget::focusOutEvent(event);
    update();
}

void HotkeyRecorder::paintEvent(QPaintEvent *) {
    if (!hasFocus()) return;
    // The focus ring says where typing goes.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide reaches 1 pixel to either side of its line, so the inset of 1 keeps the ring
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

} // namespace quillet
